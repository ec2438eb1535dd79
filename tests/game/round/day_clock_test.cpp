/*
 * Checks the clock that times a cafe day and turns its two hands, and the tip a guest leaves. The
 * first clock tests drive the clock directly: Init sets the day's length from a failure count,
 * then RunFrame advances game time before Process moves the timer. The later ones store the count,
 * create the clock and then the playground controller, and let engine frames do the rest. Tips
 * need no engine and are checked from a table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/round/playground_controller.h"
#include "game/round/time_controller.h"
#include "game/round/tips.h"
#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"

namespace game {
namespace {

using platform::GameObject;

// The same angle, whole turns apart.
::testing::AssertionResult SameAngle(float actual, float expected) {
  // std::remainder measures to the nearest whole turn, so -540 against -180 leaves 0, and a hair
  // under 360 degrees apart still counts as equal.
  const float d = std::remainder(actual - expected, 360.f);
  if (std::fabs(d) < 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not " << expected << " (mod 360)";
}

class DayClockTest : public ::testing::Test {
 protected:
  // The hands are attached before the caller runs Init, which turns them. A second call points
  // minutes and hours at the newer clock's hands.
  TimeController* MakeClock() {
    GameObject* clock = GameObject::Create("Clock");
    minutes = GameObject::Create("Minutes", clock);
    hours = GameObject::Create("Hours", clock);
    auto* t = clock->AddComponent<TimeController>();
    t->minutes_arrow = minutes;
    t->hours_arrow = hours;
    return t;
  }
  float MinutesAngle() const { return minutes->transform().localEulerAngles().z; }
  float HoursAngle() const { return hours->transform().localEulerAngles().z; }

  // Quarter-second frames: long enough to overshoot the end of the day.
  platform::Engine engine{platform::test::FixtureOptions(0.25)};
  platform::LogCapture log;
  GameObject* minutes = nullptr;
  GameObject* hours = nullptr;
};

TEST_F(DayClockTest, EachFailureAddsAQuarterMinuteAndTheHandsGoRoundOnce) {
  TimeController* clock = MakeClock();
  for (int failures : {0, 1, 2}) {
    // Init on a used clock must work out the day afresh: 120, 135, then 150 s. If the extra time
    // piled up, the third pass would give 165.
    clock->Init(failures);
    EXPECT_FLOAT_EQ(clock->round_time, 120.f + 15.f * failures);
    EXPECT_FLOAT_EQ(clock->time_for_hour, clock->round_time / 12);
    EXPECT_TRUE(SameAngle(HoursAngle(), 90.f));
  }
  // The two-failure day: 150 s of frames, then it stays over at its end.
  int frames = 0;
  // The cap makes a clock that never ends fail the count below instead of hanging the test.
  while (!clock->IsDayOver() && frames < 1000) {
    engine.RunFrame();
    clock->Process();
    ++frames;
  }
  // 150 s / 0.25 s = 600; a quarter is exact in binary, so no rounding shifts the count.
  EXPECT_EQ(frames, 600);
  EXPECT_FLOAT_EQ(clock->timer, 150.f);
  // Compared without SameAngle: -270 and 90 point the same way, and just the unwrapped value
  // proves the full turn.
  EXPECT_NEAR(HoursAngle(), 90.f - 360.f, 1e-3f);
  EXPECT_TRUE(SameAngle(MinutesAngle(), 0.f));
  engine.RunFrame();
  clock->Process();
  EXPECT_FLOAT_EQ(clock->timer, 150.f);
  EXPECT_TRUE(clock->IsDayOver());
}

TEST_F(DayClockTest, HandsTurnClockwiseOncePerHourAndOncePerDay) {
  TimeController* clock = MakeClock();
  clock->Init(0);  // 10 s a clock hour
  struct Case {
    float timer, minutes, hours;
  } cases[] = {{5, -180, 75}, {15, -180, 45}, {60, 0, -90}, {117.5f, -270, -262.5f}};
  for (const Case& c : cases) {
    clock->timer = c.timer;
    clock->UpdateArrows();
    EXPECT_TRUE(SameAngle(MinutesAngle(), c.minutes)) << "at " << c.timer << " s";
    EXPECT_NEAR(HoursAngle(), c.hours, 1e-3f) << "at " << c.timer << " s";
  }
}

TEST_F(DayClockTest, LongFrameClampsTheTimerInTheSameFrame) {
  TimeController* clock = MakeClock();
  clock->Init(0);
  // One frame would carry this to 120.15, past the end.
  clock->timer = 119.9f;
  engine.RunFrame();
  clock->Process();
  EXPECT_TRUE(clock->IsDayOver());
  EXPECT_FLOAT_EQ(clock->timer, 120.f);
  // Lengthening the day later keeps the time gone by but not the end.
  clock->IncreaseRoundTime(1);
  EXPECT_FLOAT_EQ(clock->round_time, 135.f);
  EXPECT_FLOAT_EQ(clock->timer, 120.f);
}

TEST_F(DayClockTest, InitRestoresTheTimeScaleAndADamagedCountMeansNoFailure) {
  TimeController* clock = MakeClock();
  platform::Time::SetTimeScale(0.f);
  clock->Init(-3);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
  EXPECT_FLOAT_EQ(clock->round_time, 120.f);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "-3 failures"), 1);
  EXPECT_EQ(TimeController::Instance(), clock);
  MakeClock();
  EXPECT_EQ(TimeController::Instance(), clock) << "a later clock does not replace a live one";
}

TEST_F(DayClockTest, TheCafeStartsTheClockWithTheStoredFailures) {
  platform::PlayerPrefs::SetInt("FAILED_TIMES_FOR_ROUND", 2);
  TimeController* clock = MakeClock();
  auto* round = GameObject::Create("PlayGround")->AddComponent<PlaygroundController>();
  for (int i = 0; i < 40 && !round->IsGameReady(); ++i)
    engine.RunFrame();
  ASSERT_TRUE(round->IsGameReady());
  EXPECT_EQ(round->failed_times_for_round, 2);
  EXPECT_FLOAT_EQ(clock->round_time, 150.f);
  const float at_start = clock->timer;
  EXPECT_LE(at_start, 0.25f) << "the clock stands still behind the start panel";
  // Nothing here calls Process: the engine's frames move the clock, 4 * 0.25 = 1 s.
  engine.RunFrames(4);
  EXPECT_NEAR(clock->timer - at_start, 1.f, 1e-5f);
}

// The bound gives 120 + 15 * 100 = 1620 s.
TEST_F(DayClockTest, AStoredFailureCountPastItsBoundGivesAClockOfAtMost100Failures) {
  // 10^6 failures made a day of 15 million seconds.
  const struct {
    int stored, used;
    float round_time;
  } cases[] = {{1000000, 100, 1620.f}, {2147483647, 100, 1620.f}, {-5, 0, 120.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case must count its own warning, not those of earlier cases.
    log.Clear();
    platform::PlayerPrefs::SetInt("FAILED_TIMES_FOR_ROUND", c.stored);
    TimeController* clock = MakeClock();
    auto* go = GameObject::Create("PlayGround");
    auto* round = go->AddComponent<PlaygroundController>();
    for (int i = 0; i < 40 && !round->IsGameReady(); ++i)
      engine.RunFrame();
    ASSERT_TRUE(round->IsGameReady());
    EXPECT_EQ(round->failed_times_for_round, c.used);
    EXPECT_FLOAT_EQ(clock->round_time, c.round_time);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "'FAILED_TIMES_FOR_ROUND' is"), 1);
    engine.DestroyImmediate(go);
    // The clock must go too: while it lives it stays the Instance, and the next case's clock would
    // not take its place.
    engine.DestroyImmediate(clock->gameObject());
  }
}

// The rows fit floor(0.5 * price * (patience + 0.2) + 0.1 * price * chairs + 2 * decorations +
// 0.5). For 25, 0.5, 2, 3 that is 8.75 + 5 + 6 + 0.5 = 20.25, so 20.
TEST(Tips, FollowThePriceThePatienceAndTheUpgrades) {
  struct Case {
    int money;
    float patients;
    int chairs, decorations;
    int tips;
  } cases[] = {
      {10, 1, 0, 0, 6},    {10, 0, 0, 0, 1},     {10, 1, 3, 6, 21},
      {10, 0, 1, 0, 2},  // even with no patience left: a tenth of the price per chair level
      {0, 1, 3, 6, 12},    {25, 0.5f, 2, 3, 20},  // 20.25
      {7, 0.3f, 0, 0, 2},                         // 1.75 + 0.5 = 2.25
      {5, 0.5f, 0, 0, 2},                         // 1.75 + 0.5
      {10, 0.3f, 0, 0, 3},                        // 2.5: the half goes up
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CalculateTips(c.money, c.patients, c.chairs, c.decorations), c.tips)
        << c.money << " at patience " << c.patients << ", chairs " << c.chairs << ", decorations "
        << c.decorations;
  }
}

}  // namespace
}  // namespace game
