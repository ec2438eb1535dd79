#pragma once

#include <functional>
#include <optional>

#include "framework/ads/ads_manager.h"
#include "framework/runtime/delegate.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/frame/scenes.h"

namespace game {

// The game's front to the framework's scene loader, addressed by the game's scene list.
class SceneLoader : public framework::SceneLoaderBase {
 public:
  using OnSceneLoadedDelegate = framework::Delegate<void(Scenes from, Scenes to)>;
  using SceneLoaderBase::SimulateTransition;
  using SceneLoaderBase::SwitchToScene;

  static Handler SwitchToScene(Scenes target_scene, float fade_duration = -1);
  static Handler SwitchToScene(Scenes target_scene, float fade_duration,
                               platform::LoadSceneMode scene_load_mode);
  static Handler SwitchToScene(
      Scenes target_scene, framework::TransitionMethod transition_type, float fade_duration = -1,
      platform::LoadSceneMode scene_load_mode = platform::LoadSceneMode::Single);
  // With show_ads, the covered screen asks the advertising layer for an interstitial.
  static Handler SimulateTransition(std::function<void()> on_screen_obscured, bool show_ads = true,
                                    float override_duration = -1);
  static Scenes GetCurrentScene();
  // Until the next fade: the banner's position (undefined: the scene's), and shown or hidden
  // when `visible` has a value.
  static void OverrideBannerSettings(
      std::optional<bool> visible = std::nullopt,
      framework::BannerPosition pos = framework::BannerPosition::Undefined);

  // The first subscription hooks the engine's active-scene notification; the last removal
  // unhooks it.
  static void SubscribeOnSceneLoaded(OnSceneLoadedDelegate listener);
  static void UnsubscribeOnSceneLoaded(const OnSceneLoadedDelegate& listener);
};

}  // namespace game
