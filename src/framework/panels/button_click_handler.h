#pragma once

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace platform {
class Button;
class RectTransform;
}  // namespace platform

namespace framework {

// Lets the animator on a control's object run on real time, so the control still animates
// while the game is paused.
void UseUnscaledAnimatorTime(platform::GameObject* go);

// The base of components that give a UI button its action: OnButtonClick runs on every click.
class ButtonClickHandler : public platform::Component {
 public:
  bool center_pivot = true;  // scale and turn the button about its middle
  platform::Handle<platform::Button> button;
  platform::Handle<platform::RectTransform> rectTransform;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  // Subclasses that set up more call this first.
  void Awake() override;
  void OnDestroy() override;
  virtual void OnButtonClick() = 0;

 private:
  int listener_ = 0;
};

}  // namespace framework
