#include "game/map_menu/menu_buttons.h"

#include "game/frame/button_controller.h"
#include "game/frame/scene_loader.h"
#include "game/map_menu/map_controller.h"
#include "game/map_menu/menu_controller.h"
#include "platform/core/scene.h"

namespace game {

namespace {

// On the start menu Play opens the cafe's door, and the menu goes on when Tumbo is in.
void Play(ButtonController&) {
  if (platform::SceneManager::GetActiveScene().name() == "StartMenu") {
    if (MenuController* menu = MenuController::Instance()) {
      menu->OpenDoor();
      return;
    }
  }
  SceneLoader::SwitchToScene(MapController::NeedShowCutscene() ? Scenes::Map : Scenes::PlayGround);
}

}  // namespace

void RegisterMenuButtons() {
  ButtonController::SetAction(Button::Play, Play);
}

}  // namespace game
