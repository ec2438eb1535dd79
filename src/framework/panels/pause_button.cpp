/*
 * Forwards button clicks to PauseManager as the player's pause, so the toggle follows its state
 * however it last changed.
 */
#include "framework/panels/pause_button.h"

#include "framework/panels/pause_manager.h"

namespace framework {

void PauseButton::Fields(platform::FieldVisitor& f) {
  ButtonClickHandler::Fields(f);
  f.Field("pause", pause);
}

void PauseButton::OnButtonClick() {
  PauseManager::SetPause(pause);
}

void PauseToggleButton::OnButtonClick() {
  PauseManager::TogglePause();
}

}  // namespace framework
