/*
 * Checks in which scenes the small banner may show, where it sits, and how a request overrides the
 * scene's rule for a while.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ads/ads_manager.h"
#include "game/frame/scenes.h"
#include "game/frame/small_banner_lifecycle.h"
#include "platform/core/engine.h"

namespace game {
namespace {

TEST(SmallBannerLifecycleTest, TheBannerStaysOffTheMapTheCatalogTheAdBoxAndTheStartScene) {
  platform::EngineOptions o;
  o.persistent_prefs = false;
  platform::Engine engine(std::move(o));
  SmallBannerLifecycle rules;
  struct Case {
    const char* scene;
    bool visible;
  };
  for (const Case c :
       {Case{"StartMenu", true}, Case{"Map", false}, Case{"Catalog", false},
        Case{"HomeADSBox", false}, Case{"PlayGround", false}, Case{"InitScene", false}}) {
    EXPECT_EQ(rules.IsVisible(c.scene), c.visible) << c.scene;
    // Asked for hidden scenes too, so the position must not depend on visibility.
    EXPECT_EQ(rules.GetPosition(c.scene), framework::BannerPosition::BottomCenter) << c.scene;
  }
  // A show on request wins over the scene's rule until the next fade.
  rules.visibleByAPI = 1;
  // The table shows Map hidden by its own rule, so only the request can make this true.
  EXPECT_TRUE(rules.IsVisible("Map"));
  rules.OnScreenBeganToGetDark();
  EXPECT_FALSE(rules.IsVisible("Map"));
}

}  // namespace
}  // namespace game
