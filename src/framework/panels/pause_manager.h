#pragma once

#include "framework/runtime/delegate.h"

namespace framework {

// The framework's global pause. Pausing freezes the time scale at 0 (defended against other
// code on every fixed step), pauses sound at the listener and tells the listeners. A pause the
// player asked for is not undone by the application coming back from the background.
class PauseManager {
 public:
  using Listener = Delegate<void(bool)>;

  static bool IsPaused();
  static bool allowAppPause();
  // The player's pause.
  static void SetPause(bool pause);
  static void TogglePause();
  static void ApplyPauseState(bool newState);
  static void SubscribeOnPause(Listener listener);
  static void UnsubscribeOnPause(const Listener& listener);
  // Start-up hook, run once after the first scene has loaded.
  static void StaticAwake();
  // From the application's pause and resume.
  static void OnApplicationPause(bool appPause);
};

}  // namespace framework
