/*
 * These tests drive the pause through direct calls and simulated application events, then check
 * three effects together: the paused flag, the time scale and the audio listener's pause. A
 * listener installed during set-up records each change it hears in a shared list, so a repeated or
 * swallowed request shows up as an extra or absent entry. The player's pause also locks out
 * application pauses, and a full-screen ad suppresses them. The later cases step the engine until
 * a fixed step has run, because that is when a tampered time scale is frozen again.
 */
#include "framework/panels/pause_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "framework/ads/ads_interop.h"
#include "framework/panels/application_event_agent.h"
#include "framework/panels/panels_fixture.h"
#include "framework/runtime/awake_static.h"
#include "framework/runtime/kry_debug.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/time.h"

namespace framework {
namespace {

using platform::AudioListener;
using platform::LogLevel;
using platform::Time;

class PauseManagerTest : public PanelsTest {
 protected:
  // The log channel has to be on before a test acts, since several tests count its lines. The
  // manager is started before the recorder subscribes, so the recorder is the first listener a
  // test adds.
  void SetUp() override {
    KRYDebugExtensions::SetEnabled(KRYDebug::SceneLoader, true);
    PauseManager::StaticAwake();
    PauseManager::SubscribeOnPause([this](bool paused) { events.push_back(paused); });
  }

  // Frames until one has run a fixed step; false when none came.
  bool RunUntilFixedStep() {
    // A frame need not contain a fixed step, so the count is compared with its value on entry
    // rather than assuming one step per frame. Ten frames bound the wait, which turns a stalled
    // clock into a failed assertion and not an endless loop.
    const auto before = Time::fixedStepCount();
    for (int i = 0; i < 10; ++i) {
      engine.RunFrame();
      if (Time::fixedStepCount() > before) return true;
    }
    return false;
  }

  void ExpectRunning() {
    EXPECT_FALSE(PauseManager::IsPaused());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(AudioListener::pause());
  }
  void ExpectPaused() {
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(AudioListener::pause());
  }

  std::vector<bool> events;
};

TEST_F(PauseManagerTest, PlayerPauseFreezesOnceAndLocksApplicationPause) {
  PauseManager::SetPause(true);
  // The repeat must change nothing: the event list keeps a single true and the lock line is logged
  // once.
  PauseManager::SetPause(true);
  ExpectPaused();
  EXPECT_FALSE(PauseManager::allowAppPause());
  EXPECT_EQ(events, (std::vector<bool>{true}));
  EXPECT_EQ(LogLines(LogLevel::Info, "KRY SceneLoader \u25BA App pause locked"), 1);

  PauseManager::SetPause(false);
  ExpectRunning();
  EXPECT_TRUE(PauseManager::allowAppPause());
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_EQ(LogLines(LogLevel::Info, "KRY SceneLoader \u25BA App pause unlocked"), 1);
}

TEST_F(PauseManagerTest, TogglePauseFlips) {
  PauseManager::TogglePause();
  ExpectPaused();
  PauseManager::TogglePause();
  ExpectRunning();
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

TEST_F(PauseManagerTest, PlayerPauseOutlastsApplicationRoundTrip) {
  PauseManager::SetPause(true);
  engine.SendApplicationPause(true);
  // Returning to the foreground must not lift a pause the player asked for. With the lock held,
  // neither application event is logged or passed to listeners.
  engine.SendApplicationPause(false);
  ExpectPaused();
  EXPECT_EQ(events, (std::vector<bool>{true}));
  EXPECT_EQ(LogLines(LogLevel::Info, "Application pause changed to"), 0);

  PauseManager::SetPause(false);
  ExpectRunning();
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

TEST_F(PauseManagerTest, ApplicationBackgroundPausesAndForegroundResumes) {
  engine.SendApplicationPause(true);
  ExpectPaused();
  // An application pause does not take the lock, otherwise the foreground event that follows could
  // not resume the game.
  EXPECT_TRUE(PauseManager::allowAppPause());
  EXPECT_EQ(events, (std::vector<bool>{true}));
  EXPECT_EQ(LogLines(LogLevel::Info, "KRY SceneLoader \u25BA Application pause changed to true"),
            1);

  engine.SendApplicationPause(false);
  ExpectRunning();
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_EQ(LogLines(LogLevel::Info, "Application pause changed to false"), 1);
}

TEST_F(PauseManagerTest, FullScreenAdOwnsThePause) {
  AdsInterop::SetFullscreenAdVisible(true);
  engine.SendApplicationPause(true);
  ExpectRunning();
  EXPECT_TRUE(events.empty());

  AdsInterop::SetFullscreenAdVisible(false);
  // Once the ad is gone the same event pauses again, so the first one was ignored because of the
  // ad and not lost for good.
  engine.SendApplicationPause(true);
  ExpectPaused();
}

TEST_F(PauseManagerTest, ThrowingListenerIsDroppedWhileOthersStillHear) {
  int thrower_calls = 0;
  PauseManager::SubscribeOnPause([&](bool) {
    ++thrower_calls;
    throw std::runtime_error("listener broke");
  });
  std::vector<bool> later;
  // This listener is added after the throwing one, so it hears the change only if the exception
  // does not cut the round of calls short.
  PauseManager::SubscribeOnPause([&](bool paused) { later.push_back(paused); });

  PauseManager::SetPause(true);
  PauseManager::SetPause(false);
  // The pause call reaches the thrower and drops it, so the resume finds it gone: one call and one
  // logged exception for two changes.
  EXPECT_EQ(thrower_calls, 1);
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_EQ(later, (std::vector<bool>{true, false}));
  EXPECT_EQ(LogLines(LogLevel::Exception, "listener broke"), 1);
}

// However the pause came about, time forced back to 1 is frozen again by the next fixed step,
// and the guard lets go once the pause is over.
TEST_F(PauseManagerTest, TimeScaleForcedWhilePausedIsFrozenAtTheNextFixedStep) {
  struct Case {
    const char* name;
    std::function<void()> pause;
  };
  // Each entry reaches the paused state by another route. An ASSERT inside one of these lambdas
  // leaves only that lambda, and the loop below still runs its own checks.
  const Case cases[] = {
      {"player pause", [] { PauseManager::SetPause(true); }},
      {"application pause", [this] { engine.SendApplicationPause(true); }},
      {"paused again before any step",
       [] {
         PauseManager::SetPause(true);
         PauseManager::SetPause(false);
         PauseManager::SetPause(true);
       }},
      {"paused again after a running step",
       [this] {
         PauseManager::SetPause(true);
         PauseManager::SetPause(false);
         ASSERT_TRUE(RunUntilFixedStep());
         PauseManager::SetPause(true);
       }},
      {"paused across a scene change",
       [this] {
         PauseManager::SetPause(true);
         SceneLoaderBase::SwitchToScene("Empty");
         for (int i = 0; i < 600 && SceneLoaderBase::IsLoadingLevel(); ++i)
           engine.RunFrame();
         ASSERT_FALSE(SceneLoaderBase::IsLoadingLevel());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PauseManager::SetPause(false);
    ASSERT_TRUE(RunUntilFixedStep());  // ends any guard of the previous case
    c.pause();
    engine.RunFrames(3);
    EXPECT_EQ(Time::timeScale(), 0.f);

    // The second round shows that the guard stays armed after it has restored zero once.
    for (int round = 0; round < 2; ++round) {
      Time::SetTimeScale(1.f);
      ASSERT_TRUE(RunUntilFixedStep());
      EXPECT_EQ(Time::timeScale(), 0.f) << "round " << round;
    }

    PauseManager::SetPause(false);
    // Two running steps are awaited because a guard that lingered would pull the scale back to
    // zero on one of them.
    ASSERT_TRUE(RunUntilFixedStep());
    ASSERT_TRUE(RunUntilFixedStep());
    EXPECT_EQ(Time::timeScale(), 1.f);
  }
}

using PauseManagerStartUpTest = PanelsTest;

// It runs on the plain fixture because PauseManagerTest would already have started the manager in
// its set-up. The start-up call leaves by exception before an event agent exists, so the
// background event finds nothing to pause.
TEST_F(PauseManagerStartUpTest, HookSkippedBySettingsLeavesApplicationEventsAlone) {
  AwakeStatic::SetEnabled(false);
  EXPECT_THROW(PauseManager::StaticAwake(), SkipAwakeStatic);
  EXPECT_EQ(ApplicationEventAgent::Instance(), nullptr);
  engine.SendApplicationPause(true);
  EXPECT_FALSE(PauseManager::IsPaused());
}

}  // namespace
}  // namespace framework
