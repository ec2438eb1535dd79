/*
 * Connects a UI Toggle to a subclass's OnValueChanged from Awake until OnDestroy, centring the
 * pivot on request.
 */
#include "framework/panels/toggle_button.h"

#include "framework/panels/button_click_handler.h"
#include "framework/panels/rect_transform_utils.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"

namespace framework {

void ToggleButton::Fields(platform::FieldVisitor& f) {
  f.Field("center_pivot", center_pivot);
}

void ToggleButton::Awake() {
  rectTransform = gameObject()->GetComponent<platform::RectTransform>();
  toggle = gameObject()->GetComponent<platform::Toggle>();
  if (toggle) {
    // The toggle's event may outlive this component, so the listener holds a Handle instead of a
    // raw pointer.
    platform::Handle<ToggleButton> self(this);
    listener_ = toggle->onValueChanged.AddListener([self](bool on) {
      if (ToggleButton* t = self.Get()) t->OnValueChanged(on);
    });
  }
  UseUnscaledAnimatorTime(gameObject());
  if (center_pivot) RectTransformUtils::CenterPivot(rectTransform.Get());
}

void ToggleButton::OnDestroy() {
  // Zero means no listener was added, as when the object has no Toggle.
  if (toggle && listener_) toggle->onValueChanged.RemoveListener(listener_);
  listener_ = 0;
}

void ToggleButton::SetToggle(bool value) {
  if (toggle) toggle->SetIsOn(value);
}

}  // namespace framework
