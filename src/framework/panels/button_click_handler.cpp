/*
 * Ties a button's click event to the subclass's OnButtonClick from Awake until OnDestroy, using
 * the button on the same object.
 */
#include "framework/panels/button_click_handler.h"

#include "framework/panels/rect_transform_utils.h"
#include "platform/motion/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace framework {

void UseUnscaledAnimatorTime(platform::GameObject* go) {
  // Buttons animate while the game is paused (the pause panel's own buttons, for one).
  if (!go) return;
  if (auto* animator = go->GetComponent<platform::Animator>())
    animator->updateMode = platform::Animator::UpdateMode::UnscaledTime;
}

void ButtonClickHandler::Fields(platform::FieldVisitor& f) {
  f.Field("center_pivot", center_pivot);
}

void ButtonClickHandler::Awake() {
  rectTransform = gameObject()->GetComponent<platform::RectTransform>();
  button = gameObject()->GetComponent<platform::Button>();
  if (button) {
    // The button may outlive this handler.
    platform::Handle<ButtonClickHandler> self(this);
    // The returned id is kept because OnDestroy needs it to remove exactly this subscription; 0
    // stands for none.
    listener_ = button->onClick.AddListener([self] {
      if (ButtonClickHandler* h = self.Get()) h->OnButtonClick();
    });
  }
  UseUnscaledAnimatorTime(gameObject());
  // The flag is read once here, so setting center_pivot after Awake has no effect.
  if (center_pivot) RectTransformUtils::CenterPivot(rectTransform.Get());
}

void ButtonClickHandler::OnDestroy() {
  // The button is tested again because it may have been destroyed before this handler.
  if (button && listener_) button->onClick.RemoveListener(listener_);
  listener_ = 0;
}

}  // namespace framework
