#pragma once

#include "framework/panels/button_click_handler.h"

namespace game {

// Opens the rate-me dialogue as an overlay and then hides itself; gone for good once the
// player has answered the dialogue enough.
class OpenRateMeButton : public framework::ButtonClickHandler {
  RC_COMPONENT(OpenRateMeButton)

 protected:
  void Awake() override;
  void OnButtonClick() override;
};

}  // namespace game
