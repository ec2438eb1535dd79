/*
 * Checks when a screen's rate button opens the rating overlay and when it hides itself. Each test
 * sets the network state, makes a button by hand and clicks it through its onClick event, then
 * reads the state of RateMeModule and whether the button is still active.
 */
#include "game/frame/open_rate_me_button.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/framework_runtime.h"
#include "framework/rateme/rate_me_module.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

using framework::RateMeModule;

class OpenRateMeButtonTest : public ::testing::Test {
 protected:
  // Every test starts on Android and online; a test that needs to be offline changes that before
  // it makes its button.
  OpenRateMeButtonTest() {
    framework::RegisterFrameworkComponents();
    engine.app().platform = platform::RuntimePlatform::Android;
    Online(true);
    engine.RunFrame();  // past the first moment of the game
  }
  // Static, because it is called to initialize the engine member, before the constructor's body
  // runs.
  static platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.assets_root = RC_FIXTURES_DIR "/../../assets";
    o.persistent_prefs = false;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }
  static void Online(bool online) {
    platform::Application::ForceInternetReachability(
        online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
               : platform::NetworkReachability::NotReachable);
  }
  // A screen's rate button, as a scene file would make it.
  static platform::GameObject* MakeButton() {
    auto* go = platform::GameObject::Create("RateButton");
    go->AddComponent<platform::RectTransform>();
    go->AddComponent<platform::Button>();
    go->AddComponent<OpenRateMeButton>();
    return go;
  }
  static void Click(platform::GameObject* go) {
    go->GetComponent<platform::Button>()->onClick.Invoke();
  }

  platform::Engine engine{Options()};
  platform::LogCapture log;
};

TEST_F(OpenRateMeButtonTest, OnlineItOpensTheOverlayAndGoes) {
  platform::GameObject* button = MakeButton();
  ASSERT_TRUE(button->activeSelf());
  Click(button);
  EXPECT_EQ(RateMeModule::dialogState(), RateMeModule::DialogState::ShowPrefabOnly);
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(OpenRateMeButtonTest, OfflineItOpensNothingAndStillGoes) {
  // Replaces the online state set by the fixture.
  Online(false);
  platform::GameObject* button = MakeButton();
  Click(button);
  EXPECT_FALSE(RateMeModule::IsVisible());
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(OpenRateMeButtonTest, AfterAPositiveRatingTheNextScreensButtonStaysHidden) {
  Click(MakeButton());
  RateMeModule::OnRateStarClicked(true, 0);
  // 70 frames of 1/60 s are about 1.17 s.
  for (int i = 0; i < 70; ++i)  // the automatic review after a second
    engine.RunFrame();
  EXPECT_EQ(RateMeModule::countOfPositiveReview(), 1);
  // This is a second, new button: it hides without a click, as the positive review is already
  // counted.
  EXPECT_FALSE(MakeButton()->activeSelf());
}

}  // namespace
}  // namespace game
