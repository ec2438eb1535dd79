#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/framework_runtime.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/motion/motion_components.h"

namespace framework {

// The game's own resources (so the real "FadeScreen" template is exercised) with the small
// scenes of tests/fixtures/loader_scenes: InitScene, StartMenu, Level, Map, Offer.
class ScenesTest : public ::testing::Test {
 protected:
  ScenesTest() {
    RegisterFrameworkComponents();
    platform::RegisterMotionComponents();
  }
  static platform::EngineOptions Options(const char* assets_root = RC_FIXTURES_DIR
                                         "/../../assets") {
    platform::EngineOptions o;
    o.assets_root = assets_root;
    o.scenes_root = RC_FIXTURES_DIR "/loader_scenes";
    o.persistent_prefs = false;
    o.seed = 7;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }

  // Settings as JSON text (missing fields keep their defaults); call before Boot.
  static void UseSettings(std::string json) {
    KRYSettings::UseSettingsText(std::move(json), "test settings");
  }
  // Installs the framework's start-up hooks and loads `first` as the application's first scene.
  void Boot(const std::string& first = "InitScene") {
    InstallFrameworkHooks(engine);
    engine.Boot(first);
  }
  void Frames(int n) { engine.RunFrames(n); }
  void Seconds(double s) { engine.RunFor(s); }
  // Runs frames until `done` holds; false after `max_frames`.
  bool RunUntil(const std::function<bool()>& done, int max_frames = 600) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      engine.RunFrame();
    }
    return done();
  }
  int Frame() { return static_cast<int>(engine.time().frame_count); }
  std::string ActiveScene() const { return platform::SceneManager::GetActiveScene().name(); }
  int LogLines(platform::LogLevel level, std::string_view text) const {
    return log.Count(level, text);
  }

  platform::Engine engine{Options()};
  platform::LogCapture log;
};

}  // namespace framework
