#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/frame/button_controller.h"
#include "game/motion/calm_motion.h"
#include "game/round/ask_first.h"
#include "game/round/playground_controller.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"

namespace game {
namespace {

using platform::GameObject;

// A running day and one of its buttons that asks first.
class AskFirstTest : public ::testing::Test {
 protected:
  static platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.persistent_prefs = false;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }

  AskFirstTest() {
    GameObject::Create("PlayGround")->AddComponent<PlaygroundController>();
    button = GameObject::Create("RestartButton")->AddComponent<ButtonController>();
    ask = button->gameObject()->AddComponent<AskFirst>();
    ask->tick = GameObject::Create("RestartTick");
    engine.RunFrame();
  }

  // The widest turn and the largest scale while the button asks, until it gives up.
  std::pair<float, float> Asking() {
    float turned = 0, grown = 0;
    EXPECT_TRUE(ask->Hold(*button));
    while (ask->IsAsking()) {
      engine.RunFrame();
      const platform::Vec3 angles = button->transform().localEulerAngles();
      turned = std::max(turned, std::abs(std::remainder(angles.z, 360.f)));
      grown = std::max(grown, button->transform().localScale().x);
    }
    return {turned, grown};
  }

  platform::Engine engine{Options()};
  ButtonController* button = nullptr;
  AskFirst* ask = nullptr;
};

// The asking button wobbles and grows; with calm motion it only grows, and stands straight.
// Either way it asks for the same time and comes back to its own size.
TEST_F(AskFirstTest, WithCalmMotionTheAskingButtonGrowsWithoutAWobble) {
  for (const bool calm : {false, true}) {
    platform::PlayerPrefs::SetInt(kCalmMotionPref, calm ? 1 : 0);
    const int64_t start = platform::Time::frameCount();
    const auto [turned, grown] = Asking();
    EXPECT_NEAR(double(platform::Time::frameCount() - start), ask->seconds * 60, 2) << calm;
    if (calm)
      EXPECT_EQ(turned, 0.f);
    else
      EXPECT_GT(turned, 5.f);
    EXPECT_NEAR(grown, ask->grow, 0.01f) << calm;
    EXPECT_EQ(button->transform().localScale().x, 1.f) << calm;
    EXPECT_EQ(button->transform().localEulerAngles().z, 0.f) << calm;
  }
}

}  // namespace
}  // namespace game
