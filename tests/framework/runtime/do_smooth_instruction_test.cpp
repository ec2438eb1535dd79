/*
 * Checks the values that a smooth change from one value to another reports over time. The setter
 * passed to each instruction records its values, and the tests compare the whole sequence. At four
 * frames per second the frame time is 0.25 s, which a float holds exactly, so sequences can be
 * compared without a tolerance. The first step is taken while the routine is being started, so a
 * one-second pass takes that step and three frames.
 */
#include "framework/runtime/do_smooth_instruction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/runtime_fixture.h"
#include "platform/core/time.h"

namespace framework {
namespace {

using platform::Vec3;

// Four frames per second: a one-second pass from 0 to 1 moves by exactly 0.25 per step.
class DoSmoothTest : public RuntimeTestAt<4> {
 protected:
  // Without this frame the first step, taken inside Start, would not yet have a frame time of 0.25
  // s to move by.
  void SetUp() override { engine.RunFrame(); }  // the frame time is now 0.25 s

  // Starts the instruction and steps frames until it completes (at most `max_frames`).
  void RunToEnd(const std::shared_ptr<DoSmoothInstruction>& instruction, int max_frames = 40) {
    // Added before the start, because an instruction with duration 0 completes inside Start. The
    // loop below then runs no frame at all.
    instruction->OnComplete([this] { ++completed; });
    CoroutineHandler::Start(DoSmoothInstruction::Run(instruction));
    for (int i = 0; i < max_frames && completed == 0; ++i)
      engine.RunFrame();
  }

  // Filled by the setters of the tests. Neither this nor the counter is cleared by RunToEnd, so a
  // test that runs several instructions must reset both.
  std::vector<float> values;
  int completed = 0;
};

TEST_F(DoSmoothTest, PassesAndLoops) {
  struct Case {
    const char* name;
    float duration;
    std::function<void(DoSmoothInstruction&)> setup;
    std::vector<float> expected;
  };
  // The loop number counts passes, not round trips: 3 with the back-and-forth flag gives 3 passes
  // of 4 values. The start value isn't reported when a pass begins, so a restarted pass opens with
  // 0.25, and a turning point appears once.
  const std::vector<Case> cases = {
      {"duration 0 reports the target at once", 0.f, nullptr, {1}},
      {"no loop", 1.f, nullptr, {0.25f, 0.5f, 0.75f, 1}},
      {"SetLoop(1) is a single pass", 1.f, [](auto& s) { s.SetLoop(1); }, {0.25f, 0.5f, 0.75f, 1}},
      {"SetLoop(0) is a single pass", 1.f, [](auto& s) { s.SetLoop(0); }, {0.25f, 0.5f, 0.75f, 1}},
      {"SetLoop(2) restarts from the start",
       1.f,
       [](auto& s) { s.SetLoop(2); },
       {0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1}},
      {"SetLoop(3, true) goes there, back and there again",
       1.f,
       [](auto& s) { s.SetLoop(3, true); },
       {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1}},
      {"From runs backwards", 1.f, [](auto& s) { s.From(); }, {0.75f, 0.5f, 0.25f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    values.clear();
    // RunToEnd steps frames while this is 0, so a count left from the case before would end the
    // next one after its first step.
    completed = 0;
    auto s = std::make_shared<DoSmoothInstruction>(0.f, 1.f, c.duration,
                                                   [this](float v) { values.push_back(v); });
    if (c.setup) c.setup(*s);
    RunToEnd(s);
    EXPECT_EQ(values, c.expected);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(DoSmoothTest, FirstStepHappensWhenYieldedAndZeroDurationCompletesThen) {
  auto s = std::make_shared<DoSmoothInstruction>(0.f, 1.f, 0.f,
                                                 [this](float v) { values.push_back(v); });
  s->OnComplete([this] { ++completed; });
  CoroutineHandler::Start(DoSmoothInstruction::Run(s));
  // No frame has been run since Start, so both the value and the completion must have come from
  // Start itself.
  EXPECT_EQ(values, (std::vector<float>{1}));
  EXPECT_EQ(completed, 1);
}

TEST_F(DoSmoothTest, EndlessLoopNeverCompletes) {
  auto s = std::make_shared<DoSmoothInstruction>(0.f, 1.f, 1.f,
                                                 [this](float v) { values.push_back(v); });
  s->SetLoop(-1, true);
  RunToEnd(s, 40);
  EXPECT_EQ(completed, 0);
  // One value from the start and one from each of the 40 frames. The frame limit of RunToEnd is
  // what ends this test.
  EXPECT_EQ(values.size(), 41u);
}

TEST_F(DoSmoothTest, VectorFormMovesAlongTheLine) {
  std::vector<Vec3> steps;
  auto s = std::make_shared<DoSmoothInstruction>(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 1.f,
                                                 [&](Vec3 v) { steps.push_back(v); });
  EXPECT_TRUE(s->likeVector);
  // The line from (0, 0, 0) to (3, 4, 0) is 5 long and takes 1 s, so the speed is 5 per second.
  // One step of 0.25 s covers 1.25, which is (0.75, 1, 0).
  EXPECT_FLOAT_EQ(s->multiplier, 5.f);
  RunToEnd(s);
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_FLOAT_EQ(steps[0].x, 0.75f);
  EXPECT_FLOAT_EQ(steps[0].y, 1.f);
  EXPECT_EQ(steps[3], (Vec3{3, 4, 0}));
}

TEST_F(DoSmoothTest, UnscaledTimeMovesWhilePaused) {
  platform::Time::SetTimeScale(0.f);
  // The first step inside Start uses the time of the last frame, so without this frame the paused
  // instruction would still move by 0.25.
  engine.RunFrame();  // a frame with no scaled time
  std::vector<float> scaled;
  auto paused =
      std::make_shared<DoSmoothInstruction>(0.f, 1.f, 1.f, [&](float v) { scaled.push_back(v); });
  CoroutineHandler::Start(DoSmoothInstruction::Run(paused));
  auto unscaled = std::make_shared<DoSmoothInstruction>(0.f, 1.f, 1.f,
                                                        [this](float v) { values.push_back(v); });
  // Must be set before the start, as the first step is already taken there.
  unscaled->SetUnscaleTime(true);
  RunToEnd(unscaled);
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
  // The paused instruction still reports on each step, at the start and in three frames, but stays
  // at 0. It has no completion callback, so it can't end RunToEnd early.
  EXPECT_EQ(scaled, (std::vector<float>(4, 0.f)));
}

TEST_F(DoSmoothTest, OnCompleteAccumulatesInOrder) {
  std::vector<int> order;
  // An empty setter is allowed; the instruction then just runs and completes.
  auto s = std::make_shared<DoSmoothInstruction>(0.f, 1.f, 0.f, nullptr);
  s->OnComplete([&] { order.push_back(1); }).OnComplete([&] { order.push_back(2); });
  CoroutineHandler::Start(DoSmoothInstruction::Run(s));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace framework
