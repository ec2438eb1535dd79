#include "game/frame/open_rate_me_button.h"

#include "framework/rateme/rate_me_module.h"

namespace game {

void OpenRateMeButton::Awake() {
  ButtonClickHandler::Awake();
  if (!framework::RateMeModule::IsValidEvaluation()) gameObject()->SetActive(false);
}

void OpenRateMeButton::OnButtonClick() {
  // Offline or too soon the dialogue stays closed, and the button still goes: one offer a screen.
  framework::RateMeModule::ShowDialogue(true, false, false);
  gameObject()->SetActive(false);
}

}  // namespace game
