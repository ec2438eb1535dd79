/*
 * Checks delayed and repeating calls by the frame on which their callbacks run. The fixture gives
 * 60 frames per second, so 0.5 s is 30 frames, and tests of scaled time change the time scale
 * between runs of frames. The later tests cover bad arguments, the loss of scene-bound calls when
 * the scene changes, and completion callbacks on the returned handles.
 */
#include "framework/runtime/delayed_call_handler.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/runtime/catched_exception.h"
#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/runtime_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace framework {
namespace {

using platform::RoutineHandle;
using platform::SceneManager;
using platform::Time;

using DelayedCallTest = RuntimeTest;

TEST_F(DelayedCallTest, InvokeShorterThanAFrameRunsAtTheNextFlushWithoutAHandle) {
  // The delay is judged against the frame time, so one frame has to pass first: 0.01 s is then
  // less than 1/60 s, about 0.0167 s.
  engine.RunFrame();  // the frame time is now 1/60 s
  int calls = 0;
  const RoutineHandle h = DelayedCallHandler::Invoke(
      nullptr, [&] { ++calls; }, 0.01f);
  // Such a short call is queued without a routine, so the caller gets an empty handle and can't
  // stop the call through it.
  EXPECT_FALSE(h);
  EXPECT_EQ(calls, 0);
  engine.RunFrame();
  EXPECT_EQ(calls, 1);
  engine.RunFrames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallTest, InvokeWaitsScaledOrRealTime) {
  std::vector<int64_t> scaled, real;
  DelayedCallHandler::Invoke(
      this, [&] { scaled.push_back(Time::frameCount()); }, 0.5f);
  DelayedCallHandler::Invoke(
      this, [&] { real.push_back(Time::frameCount()); }, 0.5f, true);
  engine.RunFrames(15);
  Time::SetTimeScale(0.f);  // scaled time stands still from here
  engine.RunFrames(30);
  EXPECT_TRUE(scaled.empty());
  EXPECT_EQ(real, (std::vector<int64_t>{30}));
  Time::SetTimeScale(1.f);
  engine.RunFrames(15);
  // The scaled call had used 15 frames before the pause; the 30 paused frames don't count, and the
  // last 15 complete its 30 at frame 60.
  EXPECT_EQ(scaled, (std::vector<int64_t>{60}));
}

TEST_F(DelayedCallTest, InvokeRepeatingFirstCallsAfterOneIntervalThenEveryInterval) {
  std::vector<int64_t> frames;
  const RoutineHandle h = DelayedCallHandler::InvokeRepeating(
      nullptr, [&] { frames.push_back(Time::frameCount()); }, 0.5f);
  engine.RunFrames(90);
  EXPECT_EQ(frames, (std::vector<int64_t>{30, 60, 90}));
  // Without the stop two more calls would follow in the next 60 frames, at 120 and 150.
  DelayedCallHandler::StopDelayedCall(h);
  engine.RunFrames(60);
  EXPECT_EQ(frames.size(), 3u);
}

TEST_F(DelayedCallTest, ArgumentErrors) {
  EXPECT_THROW(DelayedCallHandler::Invoke(nullptr, nullptr, 1.f), ArgumentNullException);
  EXPECT_THROW(DelayedCallHandler::InvokeRepeating(nullptr, nullptr, 1.f), ArgumentNullException);
  // Zero and negative rates are refused with the same message and parameter name.
  for (float rate : {0.f, -1.f}) {
    try {
      DelayedCallHandler::InvokeRepeating(
          nullptr, [] {}, rate);
      // Needed because a call that doesn't throw would otherwise leave the try block unnoticed and
      // the test would pass.
      ADD_FAILURE() << "rate " << rate << " accepted";
    } catch (const ArgumentException& e) {
      EXPECT_EQ(e.paramName(), "repeat_rate");
      EXPECT_NE(std::string(e.what()).find("cannot be zero"), std::string::npos);
    }
  }
  // The same call has been shown to throw at the top of this test, so this block needs no failure
  // line and just reads the parameter name.
  try {
    DelayedCallHandler::Invoke(nullptr, nullptr, 1.f);
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.paramName(), "callback");
  }
}

TEST_F(DelayedCallTest, SceneBoundCallsDieWithTheSceneAndPersistentOnesFire) {
  int bound = 0, repeating = 0, persistent = 0, persistent_scaled = 0;
  DelayedCallHandler::Invoke(
      nullptr, [&] { ++bound; }, 0.5f);
  DelayedCallHandler::InvokeRepeating(
      nullptr, [&] { ++repeating; }, 0.1f);
  DelayedCallHandler::DelayedCall([&] { ++persistent; }, 0.5f);
  DelayedCallHandler::DelayedCallScaled([&] { ++persistent_scaled; }, 0.5f);
  // The fourth argument picks real time and the fifth makes the call outlive the scene. It adds to
  // the same counter as DelayedCall above, hence the expected 2.
  DelayedCallHandler::Invoke(
      nullptr, [&] { ++persistent; }, 0.5f, false, true);

  SceneManager::LoadScene("NextScene");
  // The switch comes before even the 0.1 s repeat, due after 6 frames, can fire; 60 frames are
  // twice what the 0.5 s calls need.
  engine.RunFrames(60);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "NextScene");
  EXPECT_EQ(bound, 0);
  EXPECT_EQ(repeating, 0);
  EXPECT_EQ(persistent, 2);
  EXPECT_EQ(persistent_scaled, 1);
}

TEST_F(DelayedCallTest, OnCompleteRunsAfterTheRoutineAndKillStopsIt) {
  int first = 0, completed = 0;
  const RoutineHandle call = DelayedCallHandler::DelayedCallScaled([&] { ++first; }, 0.25f);
  CoroutineExtensions::OnComplete(call, [&] {
    // Checked inside the callback, since this is where the order counts: the delayed call must
    // already have run when completion is reported.
    EXPECT_EQ(first, 1);
    ++completed;
  });
  engine.RunFrames(20);
  EXPECT_EQ(completed, 1);

  const RoutineHandle killed = DelayedCallHandler::DelayedCallScaled([&] { ++first; }, 0.25f);
  CoroutineExtensions::OnComplete(killed, [&] { ++completed; });
  // Killed before a frame has passed, so its own callback doesn't run, yet its completion callback
  // does. A completion callback is therefore no proof that the delayed work was done.
  CoroutineExtensions::Kill(killed);
  engine.RunFrames(20);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(completed, 2);  // a killed routine has finished too
}

}  // namespace
}  // namespace framework
