#include "framework/panels/tween_pause.h"

#include <gtest/gtest.h>

#include "framework/panels/panels_fixture.h"
#include "framework/panels/pause_manager.h"
#include "platform/motion/tween.h"

namespace framework {
namespace {

using platform::Ease;
using platform::Tween;
using platform::Tweens;

class TweenPauseTest : public PanelsTest {
 protected:
  void SetUp() override {
    PauseManager::StaticAwake();
    TweenPause::StaticAwake();
    TweenPause::StaticAwake();  // a second install must not pause twice over
  }
  Tween Value(float* v) {
    return Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 100, 100.f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);  // real time, so only the tween pause can hold it
  }
};

TEST_F(TweenPauseTest, ResumePlaysOnlyTheTweensThePauseStopped) {
  float running = 0, held = 0;
  Tween a = Value(&running);
  Tween b = Value(&held);
  b.Pause();
  engine.RunFrames(2);

  PauseManager::SetPause(true);
  EXPECT_FALSE(a.IsPlaying());
  const float frozen = running;
  engine.RunFrames(5);
  EXPECT_EQ(running, frozen);

  PauseManager::SetPause(false);
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_FALSE(b.IsPlaying());  // paused by its owner before the pause: stays so
  engine.RunFrames(3);
  EXPECT_GT(running, frozen);
  EXPECT_EQ(held, 0.f);

  // The list is forgotten: a tween paused by hand later is not woken by the next resume.
  PauseManager::SetPause(true);
  PauseManager::SetPause(false);
  a.Pause();
  PauseManager::SetPause(true);
  PauseManager::SetPause(false);
  EXPECT_FALSE(a.IsPlaying());
}

TEST_F(TweenPauseTest, TweenKilledDuringThePauseIsSkippedOnResume) {
  float v = 0;
  Tween a = Value(&v);
  PauseManager::SetPause(true);
  a.Kill();
  engine.RunFrame();
  PauseManager::SetPause(false);
  engine.RunFrame();
  EXPECT_FALSE(a.IsActive());
  EXPECT_EQ(v, 0.f);
}

}  // namespace
}  // namespace framework
