#include "framework/panels/pause_manager.h"

#include <string>

#include "framework/ads/ads_interop.h"
#include "framework/panels/application_event_agent.h"
#include "framework/runtime/awake_static.h"
#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/safe_event.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace framework {

namespace {
struct PauseState {
  bool pauseState = false;
  bool allowAppPause = true;
  SafeEvent<void(bool)> pauseEvent;
  platform::RoutineHandle guard;
};
PauseState& S() {
  return platform::Statics<PauseState>();
}

// Fixed steps only run once something has put the time scale above 0, so this overrules any
// code that un-freezes time during a pause one step later.
platform::Routine TimeScaleGuard() {
  while (true) {
    co_yield platform::WaitForFixedUpdate{};
    if (!PauseManager::IsPaused()) co_return;
    platform::Time::SetTimeScale(0.f);
  }
}
}  // namespace

bool PauseManager::IsPaused() {
  return S().pauseState;
}
bool PauseManager::allowAppPause() {
  return S().allowAppPause;
}

void PauseManager::SetPause(bool pause) {
  auto& s = S();
  if (pause == s.allowAppPause) {
    // The player's pause locks out the application's own pause and resume.
    s.allowAppPause = !pause;
    KRYDebugExtensions::Log(KRYDebug::SceneLoader,
                            std::string("App pause ") + (pause ? "locked" : "unlocked"));
  }
  ApplyPauseState(pause);
}

void PauseManager::TogglePause() {
  SetPause(!IsPaused());
}

void PauseManager::ApplyPauseState(bool newState) {
  auto& s = S();
  if (newState == s.pauseState) return;
  s.pauseState = newState;
  platform::Time::SetTimeScale(newState ? 0.f : 1.f);
  platform::AudioListener::SetPause(newState);
  // A guard from an earlier pause that has not seen a step since keeps serving this one.
  if (newState && !s.guard.IsRunning()) s.guard = CoroutineHandler::Start(TimeScaleGuard(), false);
  s.pauseEvent.Invoke(newState);
}

void PauseManager::SubscribeOnPause(Listener listener) {
  S().pauseEvent += std::move(listener);
}
void PauseManager::UnsubscribeOnPause(const Listener& listener) {
  S().pauseEvent -= listener;
}

void PauseManager::StaticAwake() {
  AwakeStatic::Done<PauseManager>(nullptr);
  ApplicationEventAgent::SubscribeOnPause(&PauseManager::OnApplicationPause);
}

void PauseManager::OnApplicationPause(bool appPause) {
  if (!S().allowAppPause || AdsInterop::isFullscreenAdVisible()) return;
  KRYDebugExtensions::Log(KRYDebug::SceneLoader, std::string("Application pause changed to ") +
                                                     (appPause ? "true" : "false"));
  ApplyPauseState(appPause);
}

}  // namespace framework
