/*
 * Fakes a download by letting a clock run. Start makes the loadable and ties it to the target
 * scene; its routine then stamps the start time and yields frame by frame until progress reaches
 * 1.
 */
#include "game/frame/demo_download.h"

#include <algorithm>

#include "framework/scenes/loadable.h"
#include "platform/core/time.h"

namespace game {

// Progress follows the real clock, so it also runs while the game is paused.
class DemoDownloadLoadable : public framework::LoadableObject {
 public:
  DemoDownloadLoadable(float seconds, int64_t bytes)
      : LoadableObject("demo-download"), seconds_(seconds) {
    content_length = bytes;
  }
  float progress() const override {
    // A negative start means the routine has not begun, so progress stays 0.
    if (start_ < 0) return 0;
    const double t = platform::Time::realtimeSinceStartupAsDouble() - start_;
    // With 1.5 seconds configured, 0.75 elapsed gives 0.5; later times are held at 1, which ends
    // the routine's loop.
    return static_cast<float>(std::clamp(t / seconds_, 0.0, 1.0));
  }
  platform::Routine GetInstruction() override {
    start_ = platform::Time::realtimeSinceStartupAsDouble();
    while (progress() < 1)
      co_yield platform::NextFrame{};
  }

 private:
  float seconds_;
  double start_ = -1;
};

void DemoDownload::Fields(platform::FieldVisitor& f) {
  f.Field("target_scene", target_scene);
  f.Field("seconds", seconds);
  f.Field("bytes", bytes);
}

void DemoDownload::Start() {
  loadable_ = std::make_shared<DemoDownloadLoadable>(seconds, bytes);
  loadable_->SetNecessaryFor({target_scene});
}

}  // namespace game
