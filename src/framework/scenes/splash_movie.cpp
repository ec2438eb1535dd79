/*
 * Asks the platform to play the configured start-up video and logs the reason when it refuses; an
 * empty path means there is nothing to play.
 */
#include "framework/scenes/splash_movie.h"

#include <string>

#include "framework/runtime/kry_settings.h"
#include "platform/core/application.h"
#include "platform/core/log.h"

namespace framework {

void SplashMovie::Play() {
  const std::string& path = KRYSettings::settings().splash_video_path;
  if (path.empty()) return;
  std::string why_not;
  if (!platform::Handheld::PlayFullScreenMovie(path, &why_not))
    platform::Log::Warning("Splash movie " + path + " was not played: " + why_not);
}

}  // namespace framework
