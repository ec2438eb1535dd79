/*
 * Turns a click into a scene switch, choosing the scene by name or by enum value.
 */
#include "game/frame/go_to_scene_button.h"

#include "framework/analytics/analytics_manager.h"
#include "framework/scenes/scene_loader_base.h"

namespace game {

void GoToSceneButton::Fields(platform::FieldVisitor& f) {
  ButtonClickHandler::Fields(f);
  f.Field("target", target);
  f.Field("safeTarget", safeTarget);
  f.Field("resetGameMode", resetGameMode);
}

void GoToSceneButton::OnButtonClick() {
  // The mode is cleared before the switch is requested, so the reset precedes any loading.
  if (resetGameMode) framework::AnalyticsManager::game_mode() = 0;
  const std::string scene = safeTarget.empty() ? SceneName(target) : safeTarget;
  framework::SceneLoaderBase::SwitchToScene(scene);
}

}  // namespace game
