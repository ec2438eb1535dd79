#pragma once

#include <string>

#include "framework/panels/button_click_handler.h"
#include "game/frame/scenes.h"

namespace game {

// Goes to a scene when clicked; a non-empty safeTarget names the scene instead of target.
class GoToSceneButton : public framework::ButtonClickHandler {
  RC_COMPONENT(GoToSceneButton)
 public:
  Scenes target = Scenes::None;
  std::string safeTarget;
  bool resetGameMode = false;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnButtonClick() override;
};

}  // namespace game
