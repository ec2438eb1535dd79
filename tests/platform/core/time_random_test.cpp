/*
 * Runs a real engine on a simulated clock and checks how frame time turns into game time and fixed
 * steps, then checks the random number ranges and seeding. The static time and random calls read
 * the state of the engine made in each test, so the engine has to exist before them. The range
 * tests need no engine and draw straight from a generator with a fixed seed, which makes every run
 * repeat the same draws.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"

namespace platform {
namespace {

class FixedCounter : public Component {
  RC_COMPONENT(FixedCounter)

 public:
  int steps = 0;
  float delta_in_step = 0;

 protected:
  void FixedUpdate() override {
    ++steps;
    // Inside a fixed step deltaTime reads as the step length, not the frame length, so it is kept
    // here to compare with the frame's value later.
    delta_in_step = Time::deltaTime();
  }
};

TEST(TimeTest, FixedStepsFollowScaledTime) {
  Engine engine(test::FixtureOptions(1.0 / 60.0));
  auto* counter = GameObject::Create("C")->AddComponent<FixedCounter>();
  engine.RunFrames(60);
  // 60 frames of 1/60 s make 1 s of game time, and 1 / 0.02 gives 50 steps.
  EXPECT_EQ(counter->steps, 50);
  EXPECT_EQ(Time::fixedStepCount(), 50);
  EXPECT_FLOAT_EQ(counter->delta_in_step, 0.02f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.f / 60);
  EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-9);

  // Frozen: game time and fixed steps stop, real time goes on.
  Time::SetTimeScale(0);
  engine.RunFrames(60);
  EXPECT_EQ(counter->steps, 50);
  EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-9);
  EXPECT_EQ(Time::deltaTime(), 0.f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.f / 60);
  EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 2.0, 1e-9);
  EXPECT_EQ(Time::frameCount(), 120);

  // Double speed: twice the steps per real second.
  Time::SetTimeScale(2);
  engine.RunFrames(30);
  // 30 frames are 0.5 s of real time, doubled to 1 s of game time: 50 more steps on top of the 50
  // before the freeze.
  EXPECT_EQ(counter->steps, 100);
  EXPECT_NEAR(Time::timeAsDouble(), 2.0, 1e-9);
}

TEST(TimeTest, LongFrameIsCappedForGameTimeOnly) {
  Engine engine(test::FixtureOptions(1.0 / 60.0));
  auto& clock = static_cast<SimulatedClock&>(engine.clock());
  auto* counter = GameObject::Create("C")->AddComponent<FixedCounter>();
  engine.RunFrame();
  clock.Advance(5.0);  // the process was stopped for five seconds
  engine.RunFrame();
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.f / 3);
  EXPECT_NEAR(Time::timeAsDouble(), 1.0 / 60 + 1.0 / 3, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 5.0 + 2.0 / 60, 1e-6);
  // Game time is 1/60 + 1/3 = 0.35 s, and 0.35 / 0.02 = 17.5, so 17 whole steps have run and half
  // a step is left over.
  EXPECT_EQ(counter->steps, 17);
}

TEST(TimeTest, RunForCoversTheGivenClockTime) {
  Engine engine(test::FixtureOptions(0.25));
  engine.RunFor(1.0);
  EXPECT_EQ(Time::frameCount(), 4);
  // 0.01 s is far less than one 0.25 s frame, yet the count still goes from 4 to 5.
  engine.RunFor(0.01);
  EXPECT_EQ(Time::frameCount(), 5) << "at least one frame";
}

struct IntRangeCase {
  int min, max;
  std::set<int> allowed;
};

TEST(RandomTest, IntegerRangesExcludeTheUpperBound) {
  const std::vector<IntRangeCase> cases = {
      {0, 1, {0}}, {3, 6, {3, 4, 5}}, {-2, 1, {-2, -1, 0}},
      {5, 5, {5}}, {6, 3, {6, 5, 4}},  // counting down still leaves out the second bound
  };
  RandomSource rng(7);
  for (const IntRangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
      seen.insert(rng.Range(c.min, c.max));
    EXPECT_EQ(seen, c.allowed);
  }
  for (int i = 0; i < 1000; ++i) {
    // The width of this range does not fit in an int, so a plain max - min would overflow.
    const int v = rng.Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, FloatRangesStayWithinBothBounds) {
  struct Case {
    float min, max;
  };
  RandomSource rng(11);
  for (const Case& c : std::vector<Case>{{0, 1}, {-3, 2}, {2, 2}, {5, 1}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    // Each starts at the opposite end, so the draws themselves have to pull them apart.
    float seen_lo = hi, seen_hi = lo;
    for (int i = 0; i < 5000; ++i) {
      const float v = rng.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seen_lo = std::min(seen_lo, v);
      seen_hi = std::max(seen_hi, v);
    }
    // The whole range is used, not a corner of it.
    EXPECT_LE(seen_lo, lo + (hi - lo) * 0.01f);
    EXPECT_GE(seen_hi, hi - (hi - lo) * 0.01f);
  }
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  auto draw = [](uint64_t seed) {
    EngineOptions options = test::FixtureOptions();
    options.seed = seed;
    // A new engine for each call, so nothing but the seed links two sequences.
    Engine engine(std::move(options));
    std::vector<float> out;
    for (int i = 0; i < 20; ++i)
      out.push_back(i % 2 ? Random::value() : Random::Range(0, 100));
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));

  Engine engine(test::FixtureOptions());
  Random::InitState(9);
  const float first = Random::value();
  // Moves the generator on, so the match below shows that InitState rewinds it.
  Random::value();
  Random::InitState(9);
  EXPECT_EQ(Random::value(), first);
}

}  // namespace
}  // namespace platform
