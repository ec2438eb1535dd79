#pragma once

namespace framework {

// The start-up movie: before the first scene loads, plays the settings' splash_video_path full
// screen when the path is set. Where the platform cannot play it, one warning and start-up goes
// on.
class SplashMovie {
 public:
  static void Play();
};

}  // namespace framework
