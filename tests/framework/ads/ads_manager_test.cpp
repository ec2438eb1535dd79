#include "framework/ads/ads_manager.h"

#include <gtest/gtest.h>

#include "framework/ads/ads_interop.h"
#include "framework/runtime/runtime_fixture.h"

namespace framework {
namespace {

using AdsManagerTest = RuntimeTest;

// Whoever waits for an interstitial goes on: a refused one is "closed" on the next frame, once,
// and leaves no full-screen ad marked visible. A shown one, or one already on screen, is not
// closed by the request.
TEST_F(AdsManagerTest, ARefusedInterstitialClosesOnTheNextFrameOnly) {
  int closed = 0;
  AdsManager::OnInterstitialClosed() += [&closed] { ++closed; };
  const struct {
    const char* what;
    bool ready, on_screen;
    bool shown;
    int closed_after;
  } cases[] = {{"none ready", false, false, false, 1},
               {"one ready", true, false, true, 0},
               {"one on screen", false, true, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    closed = 0;
    AdsManager::SetInterstitialProviderForTests([&c] { return c.ready; });
    AdsInterop::SetFullscreenAdVisible(c.on_screen);
    EXPECT_EQ(AdsManager::ShowInterstitial(false), c.shown);
    EXPECT_EQ(closed, 0) << "never within the request";
    engine.RunFrame();
    EXPECT_EQ(closed, c.closed_after);
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(closed, c.closed_after) << "and only once";
    if (!c.shown) {
      EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
    }
    AdsInterop::SetFullscreenAdVisible(false);
  }
}

}  // namespace
}  // namespace framework
