/*
 * Checks that routines run through CoroutineHandler live, stop and call back as they should. The
 * tests start small counting routines, step a simulated engine frame by frame at 60 frames per
 * second and compare counters or frame numbers with exact values. The exact values rest on one
 * rule: starting a routine runs it up to its first yield at once, and each later frame resumes it.
 * Time limits are therefore given in frames, so 0.5 s is 30 of them.
 */
#include "framework/runtime/coroutine_handler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "framework/runtime/runtime_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace framework {
namespace {

using platform::GameObject;
using platform::LogLevel;
using platform::Routine;
using platform::RoutineHandle;
using platform::SceneManager;

// Endless on purpose, so it ends only by being stopped or by losing its host. The count rises
// before the yield, so it is already 1 when Start returns.
Routine CountFrames(int* count) {
  while (true) {
    ++*count;
    co_yield nullptr;
  }
}

// The first yield happens inside Start, so a count of 3 ends during the third frame after it.
Routine WaitFrames(int frames) {
  for (int i = 0; i < frames; ++i)
    co_yield nullptr;
}

class CoroutineHandlerTest : public RuntimeTest {
 protected:
  // A single load of another scene: the scene that was active unloads.
  void SwitchScene() {
    // The load is only asked for here; the frame that follows carries it out, so the new scene
    // can't be checked before RunFrame.
    SceneManager::LoadScene("NextScene");
    engine.RunFrame();
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "NextScene");
  }
};

TEST_F(CoroutineHandlerTest, SceneBoundRoutinesDieWithTheirSceneAndPersistentOnesGoOn) {
  int persistent = 0, bound = 0;
  CoroutineHandler::Start(CountFrames(&persistent));
  // Both scene-bound routines of this test add to the same counter, so one comparison after the
  // switch covers the two of them, although a handle is kept for just the first.
  const RoutineHandle on_scene = CoroutineHandler::StartOnScene(CountFrames(&bound));
  CoroutineHandler::ForThisScene* host = CoroutineHandler::coroutinesOnScene();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->gameObject()->name(), "CoroutineOnScene");
  EXPECT_EQ(host->gameObject()->scene(), SceneManager::GetActiveScene());
  EXPECT_EQ(CoroutineHandler::Instance()->gameObject()->name(), "ServiceContainer");
  CoroutineHandler::Start(CountFrames(&bound), true);
  EXPECT_EQ(CoroutineHandler::coroutinesOnScene(), host);  // one host per scene

  SwitchScene();
  EXPECT_EQ(CoroutineHandler::coroutinesOnScene(), nullptr);
  EXPECT_FALSE(on_scene.IsRunning());
  // Read after the switch, so the test doesn't depend on whether the bound routines still got a
  // step in the frame that unloaded their scene.
  const int bound_at_switch = bound;
  engine.RunFrames(3);
  EXPECT_EQ(bound, bound_at_switch);
  // One step in Start, one in the frame of the switch and three in the frames after it make 5.
  EXPECT_EQ(persistent, 5);  // at the start, then one per frame

  // The old host went with its scene, so this start has to make a new one in the scene that is
  // active now.
  CoroutineHandler::StartOnScene(CountFrames(&bound));
  ASSERT_NE(CoroutineHandler::coroutinesOnScene(), nullptr);
  EXPECT_EQ(CoroutineHandler::coroutinesOnScene()->gameObject()->scene().name(), "NextScene");
}

TEST_F(CoroutineHandlerTest, StopAffectsOnlyItsOwnHosts) {
  int a = 0, b = 0, own = 0;
  const RoutineHandle persistent = CoroutineHandler::Start(CountFrames(&a));
  const RoutineHandle bound = CoroutineHandler::StartOnScene(CountFrames(&b));
  // A second host of the same type, made by hand on another object. Its routine must survive Stop,
  // which shows that the type of the host isn't enough for a routine to count as the handler's
  // own.
  auto* other = GameObject::Create("Other")->AddComponent<CoroutineHandler::ForThisScene>();
  const RoutineHandle foreign = other->StartCoroutine(CountFrames(&own));

  // An empty handle is accepted and changes nothing.
  CoroutineHandler::Stop(RoutineHandle());
  CoroutineHandler::Stop(foreign);
  CoroutineHandler::Stop(persistent);
  engine.RunFrame();
  EXPECT_FALSE(persistent.IsRunning());
  EXPECT_TRUE(bound.IsRunning());
  EXPECT_TRUE(foreign.IsRunning());

  CoroutineHandler::Stop(bound);
  EXPECT_FALSE(bound.IsRunning());
}

TEST_F(CoroutineHandlerTest, StopAllOnSceneLeavesPersistentRoutines) {
  int a = 0, b = 0;
  const RoutineHandle persistent = CoroutineHandler::Start(CountFrames(&a));
  const RoutineHandle bound1 = CoroutineHandler::StartOnScene(CountFrames(&b));
  const RoutineHandle bound2 = CoroutineHandler::StartOnScene(CountFrames(&b));
  // No frame is run before the checks, so the handles must report the stop at once.
  CoroutineHandler::StopAllOnScene();
  EXPECT_TRUE(persistent.IsRunning());
  EXPECT_FALSE(bound1.IsRunning());
  EXPECT_FALSE(bound2.IsRunning());
}

TEST_F(CoroutineHandlerTest, WaitCallsBackAfterTheInstructionNeverAtTheStart) {
  int calls = 0;
  CoroutineHandler::Start(platform::WaitForSeconds{0.5}, [&] { ++calls; });
  // At 60 frames per second 0.5 s is reached on frame 30, so 29 frames stay just short of it.
  engine.RunFrames(29);
  EXPECT_EQ(calls, 0);
  engine.RunFrame();  // t = 0.5
  EXPECT_EQ(calls, 1);
  engine.RunFrames(60);
  EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineHandlerTest, RepeatingRealtimeWaitRestartsEachIntervalAndIgnoresTimeScale) {
  std::vector<int64_t> frames;
  // One shared instruction serves all the repeats. Its deadline has to be moved on after each
  // call, or it would count as passed from frame 15 on and the callback would run in every later
  // frame.
  auto wait = std::make_shared<CoroutineHandler::WaitRealtime>(0.25f);
  CoroutineHandler::Start(
      wait, [&] { frames.push_back(platform::Time::frameCount()); }, true, true);
  platform::Time::SetTimeScale(0.f);
  engine.RunFrames(45);
  // 0.25 s is 15 frames, and real time goes on at time scale 0.
  EXPECT_EQ(frames, (std::vector<int64_t>{15, 30, 45}));
}

TEST_F(CoroutineHandlerTest, RepeatingScaledWaitStandsStillWhilePaused) {
  int calls = 0;
  auto wait = std::make_shared<CoroutineHandler::Wait>(
      0.25f, [&] { ++calls; }, true, false);
  CoroutineHandler::Start(CoroutineHandler::Wait::Run(wait));
  engine.RunFrames(15);
  EXPECT_EQ(calls, 1);
  platform::Time::SetTimeScale(0.f);
  engine.RunFrames(60);
  EXPECT_EQ(calls, 1);
  platform::Time::SetTimeScale(1.f);
  // The pause began right after a call, so a whole interval of 15 frames is still to be waited;
  // the 60 paused frames add nothing to it.
  engine.RunFrames(15);
  EXPECT_EQ(calls, 2);
}

TEST_F(CoroutineHandlerTest, ThrowingCallbackIsLoggedAndARepeatingWaitGoesOn) {
  int calls = 0;
  // An empty yield instruction waits one frame, so three frames give three calls, each of which
  // throws and is logged without ending the repetition.
  CoroutineHandler::Start(
      platform::YieldInstruction(nullptr),
      [&] {
        ++calls;
        throw std::runtime_error("tick failed");
      },
      true, true);
  engine.RunFrames(3);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(LogLines(LogLevel::Exception, "CoroutineHandler runtime_error - tick failed"), 3);
}

TEST_F(CoroutineHandlerTest, WaitOnAnotherRoutineAndOnANestedRoutine) {
  int after_handle = 0, after_nested = 0;
  const RoutineHandle three = CoroutineHandler::Start(WaitFrames(3));
  // Started after the routine it waits for, so it comes later in the pass and can see the end of
  // that routine in the same frame.
  CoroutineHandler::Start(three, [&] { ++after_handle; });
  // Repeating on a nested routine: it runs once, then the repeat waits a frame at a time.
  CoroutineHandler::Start(
      WaitFrames(2), [&] { ++after_nested; }, true, true);
  engine.RunFrames(2);
  EXPECT_EQ(after_handle, 0);
  EXPECT_EQ(after_nested, 1);
  engine.RunFrame();  // the awaited routine ends earlier in this frame's pass
  EXPECT_EQ(after_handle, 1);
  engine.RunFrames(5);
  EXPECT_EQ(after_handle, 1);
  // The first call came on frame 2, then one on each of the frames 3 to 8, which makes 7.
  EXPECT_EQ(after_nested, 7);
}

TEST_F(CoroutineHandlerTest, ResettingAWaitStartsItsIntervalAgain) {
  int calls = 0;
  auto realtime = std::make_shared<CoroutineHandler::WaitRealtime>(0.5f);
  // The wait is stepped by hand here instead of being started, so the test can look at its state
  // between two steps. It shares the realtime instruction, so a reset of the wait shows in that
  // object too.
  CoroutineHandler::Wait wait(realtime, [&] { ++calls; });
  EXPECT_TRUE(wait.MoveNext());
  EXPECT_TRUE(wait.callAction);
  engine.RunFrames(30);
  EXPECT_FALSE(realtime->KeepWaiting());
  wait.Reset();
  EXPECT_FALSE(wait.callAction);
  EXPECT_TRUE(realtime->KeepWaiting());
  EXPECT_DOUBLE_EQ(realtime->waitTime, platform::Time::realtimeSinceStartupAsDouble() + 0.5);
  EXPECT_TRUE(wait.MoveNext());  // first step again: waits, no call
  EXPECT_EQ(calls, 0);
  // No frame has passed since the reset, yet this step calls back: MoveNext doesn't check the time
  // itself, the one who drives it must wait between the steps. It returns false because this wait
  // doesn't repeat.
  EXPECT_FALSE(wait.MoveNext());
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace framework
