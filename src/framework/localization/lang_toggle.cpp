#include "framework/localization/lang_toggle.h"

#include "framework/localization/languages.h"
#include "platform/ui/toggle.h"

namespace framework {

void LangToggle::Fields(platform::FieldVisitor& f) {
  f.Field("lang", lang);
}

void LangToggle::Awake() {
  if (!Languages::IsAvailable(lang)) {
    gameObject()->SetActive(false);
    return;
  }
  toggle_ = gameObject()->GetComponent<platform::Toggle>();
  if (!toggle_) return;
  // Set before the handler is attached, so showing the current language switches nothing.
  toggle_->SetIsOn(lang == Languages::GetLanguage());
  platform::Handle<LangToggle> self(this);
  listener_ = toggle_->onValueChanged.AddListener([self](bool on) {
    if (LangToggle* t = self.Get()) t->OnValueChanged(on);
  });
}

void LangToggle::Start() {
  started_ = true;
  // Toggles authored on can turn the current one off while a list wakes (a group keeps only
  // the last one on); the current language is on once they have all woken.
  if (toggle_ && lang == Languages::GetLanguage() && !toggle_->isOn())
    toggle_->SetIsOnWithoutNotify(true);
}

void LangToggle::OnDestroy() {
  if (toggle_ && listener_) toggle_->onValueChanged.RemoveListener(listener_);
  listener_ = 0;
}

void LangToggle::OnValueChanged(bool enabled) {
  // Before the first frame a toggle comes on only because its group settles, never by choice.
  if (enabled && started_) Languages::SetLanguage(lang);
}

}  // namespace framework
