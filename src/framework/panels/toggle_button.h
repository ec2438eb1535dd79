#pragma once

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace platform {
class RectTransform;
class Toggle;
}  // namespace platform

namespace framework {

// The base of components that give a UI switch its action: OnValueChanged runs whenever the
// switch changes, by a click or from code.
class ToggleButton : public platform::Component {
 public:
  platform::Handle<platform::Toggle> toggle;
  platform::Handle<platform::RectTransform> rectTransform;
  bool center_pivot = true;

  // Sets the switch without a click; a change still calls OnValueChanged.
  void SetToggle(bool value);

  void Fields(platform::FieldVisitor& f) override;

 protected:
  // Subclasses that set up more call this first.
  void Awake() override;
  void OnDestroy() override;
  virtual void OnValueChanged(bool val) = 0;

 private:
  int listener_ = 0;
};

}  // namespace framework
