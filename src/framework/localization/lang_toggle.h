#pragma once

#include "framework/values/language.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace platform {
class Toggle;
}

namespace framework {

// One toggle of the language list: turning it on switches to `lang`. A toggle for a language
// the project does not offer hides itself.
class LangToggle : public platform::Component {
  RC_COMPONENT(LangToggle)
 public:
  Language lang = Language::None;

  // The toggle's change handler; only turning on does something.
  void OnValueChanged(bool enabled);
  platform::Toggle* toggle() const { return toggle_.Get(); }

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Handle<platform::Toggle> toggle_;
  int listener_ = 0;
  bool started_ = false;
};

}  // namespace framework
