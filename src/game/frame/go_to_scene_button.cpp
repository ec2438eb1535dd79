#include "game/frame/go_to_scene_button.h"

#include "framework/scenes/scene_loader_base.h"

namespace game {

void GoToSceneButton::Fields(platform::FieldVisitor& f) {
  ButtonClickHandler::Fields(f);
  f.Field("target", target);
  f.Field("safeTarget", safeTarget);
  f.Field("resetGameMode", resetGameMode);
}

void GoToSceneButton::OnButtonClick() {
  if (resetGameMode) {
    // The analytics game mode goes back to 0 here once analytics keeps one.
  }
  const std::string scene = safeTarget.empty() ? SceneName(target) : safeTarget;
  framework::SceneLoaderBase::SwitchToScene(scene);
}

}  // namespace game
