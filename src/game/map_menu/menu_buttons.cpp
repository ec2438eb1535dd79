#include "game/map_menu/menu_buttons.h"

#include "game/frame/assists.h"
#include "game/frame/button_controller.h"
#include "game/frame/scene_loader.h"
#include "game/map_menu/map_controller.h"
#include "game/map_menu/menu_controller.h"
#include "platform/core/scene.h"

namespace game {

namespace {

// On the start menu Play opens the cafe's door, and the menu goes on when Tumbo is in.
// At bedtime the day ends as usual and the results panel's way on leads home instead, where
// Tumbo says good night; the menu's Play then waits.
void Play(ButtonController&) {
  const bool on_menu = platform::SceneManager::GetActiveScene().name() == "StartMenu";
  if (Assists::IsBedtime()) {
    MenuController* menu = on_menu ? MenuController::Instance() : nullptr;
    if (menu) {
      Assists::Emit("play_time", "waiting");
      menu->GoodNight();
    } else if (!on_menu) {
      SceneLoader::SwitchToScene(Scenes::StartMenu);
    }
    return;
  }
  if (on_menu) {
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
