#pragma once

namespace platform {

// The engine's listener: a global pause that every source honours unless told to ignore it,
// and the master volume. The device layer reads these each frame.
class AudioListener {
 public:
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace platform
