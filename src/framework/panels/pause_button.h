#pragma once

#include "framework/panels/button_click_handler.h"

namespace framework {

// Pauses (or resumes, with `pause` false) the game when clicked.
class PauseButton : public ButtonClickHandler {
  RC_COMPONENT(PauseButton)
 public:
  bool pause = false;
  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnButtonClick() override;
};

// Flips the pause when clicked.
class PauseToggleButton : public ButtonClickHandler {
  RC_COMPONENT(PauseToggleButton)

 protected:
  void OnButtonClick() override;
};

}  // namespace framework
