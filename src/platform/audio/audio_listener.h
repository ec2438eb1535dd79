#pragma once

namespace platform {

// The engine's listener: a global pause that every source honours unless told to ignore it,
// and the master volume (0..1). Both apply to the sound device at once.
class AudioListener {
 public:
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace platform
