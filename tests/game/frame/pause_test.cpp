#include <gtest/gtest.h>

#include "framework/panels/pause_manager.h"
#include "game/round/cafe_fixture.h"
#include "game/round/time_controller.h"

namespace game {
namespace {

using PauseTest = CafeTest;

// The framework's pause stops the day's clock and the cooking where they stood; they go on from
// there after the resume.
TEST_F(PauseTest, TheDayClockAndTheCookingStandStillWhilePaused) {
  auto* clock = platform::GameObject::Create("Clock")->AddComponent<TimeController>();
  Build();  // chef level 1: 6 s an order
  ProbeGuest* guest = Guest("Ann", CustomerState::WAITING_ORDER);
  pc->AddOrder(pc->kitchen().food[0], guest);
  Seconds(2);
  const float before = clock->timer;
  EXPECT_GT(before, 1.9f);

  framework::PauseManager::SetPause(true);
  Seconds(10);
  EXPECT_FLOAT_EQ(clock->timer, before);
  EXPECT_TRUE(pc->kitchen().dishes.empty()) << "the order did not cook on while paused";

  framework::PauseManager::SetPause(false);
  Seconds(3.9);
  EXPECT_TRUE(pc->kitchen().dishes.empty()) << "four seconds of cooking were still to go";
  EXPECT_NEAR(clock->timer, before + 3.9f, 0.05f);
  Seconds(0.2);
  EXPECT_EQ(pc->kitchen().dishes.size(), 1u);
}

}  // namespace
}  // namespace game
