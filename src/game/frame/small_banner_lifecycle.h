#pragma once

#include <set>
#include <string>

#include "framework/ads/banner_lifecycle.h"
#include "game/frame/scenes.h"

namespace game {

// The banner stays off the screens where a child chooses or plays (the map, the catalog, the ad
// box, and the cafe, whose floor takes taps down to the bottom edge) and sits at the bottom
// centre elsewhere.
class SmallBannerLifecycle : public framework::SmallBannerAdLifecycle {
 public:
  SmallBannerLifecycle();
  bool IsVisibleOnScene(const std::string& scene_name) override;

  std::set<std::string> not_allowed_scenes;

  // Start-up hook: replaces the framework's lifecycle, taking over its state.
  static void StaticAwake();
};

}  // namespace game
