#pragma once

namespace framework {

// Holds the tweens still while the framework pause is on: pausing stops every running tween
// and remembers exactly those, so resuming leaves alone the tweens someone else had paused.
class TweenPause {
 public:
  // Start-up hook, run once after the first scene has loaded.
  static void StaticAwake();
  static void OnPause(bool paused);
};

}  // namespace framework
