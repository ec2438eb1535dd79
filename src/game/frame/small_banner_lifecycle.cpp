/*
 * Keeps the small banner off a fixed set of scenes and installs itself as the banner lifecycle at
 * start-up.
 */
#include "game/frame/small_banner_lifecycle.h"

#include "framework/runtime/awake_static.h"

namespace game {

SmallBannerLifecycle::SmallBannerLifecycle()
    : not_allowed_scenes{SceneName(Scenes::HomeADSBox), SceneName(Scenes::Catalog),
                         SceneName(Scenes::Map), SceneName(Scenes::PlayGround)} {}

// Can only narrow the base class's choice: a scene outside the set still needs its consent.
bool SmallBannerLifecycle::IsVisibleOnScene(const std::string& scene_name) {
  return !not_allowed_scenes.contains(scene_name) &&
         SmallBannerAdLifecycle::IsVisibleOnScene(scene_name);
}

void SmallBannerLifecycle::StaticAwake() {
  try {
    // A SkipAwakeStatic thrown here means nothing gets installed.
    framework::AwakeStatic::Done<SmallBannerLifecycle>(nullptr);
  } catch (const framework::SkipAwakeStatic&) {
    return;
  }
  framework::InstallBannerLifecycle<SmallBannerLifecycle>();
}

}  // namespace game
