/*
 * Pauses running tweens on PauseManager's pause event and plays those same tweens on resume, using
 * one list in static state.
 */
#include "framework/panels/tween_pause.h"

#include <vector>

#include "framework/panels/pause_manager.h"
#include "platform/core/engine.h"
#include "platform/motion/tween.h"

namespace framework {
namespace {

struct TweenPauseState {
  bool subscribed = false;
  std::vector<platform::Tween> paused;
};

TweenPauseState& S() {
  return platform::Statics<TweenPauseState>();
}

}  // namespace

void TweenPause::StaticAwake() {
  TweenPauseState& s = S();
  // A second subscription would run OnPause twice for one change.
  if (s.subscribed) return;
  s.subscribed = true;
  PauseManager::SubscribeOnPause(&TweenPause::OnPause);
}

void TweenPause::OnPause(bool paused) {
  TweenPauseState& s = S();
  if (paused) {
    for (platform::Tween& t : platform::Tweens::PauseAll())
      s.paused.push_back(t);
    return;
  }
  for (platform::Tween& t : s.paused)
    t.Play();  // a dead tween ignores it
  // Emptied so that the next resume does not replay tweens from this pause.
  s.paused.clear();
}

}  // namespace framework
