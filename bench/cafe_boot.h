#pragma once

// The game booted in-process as the program boots it (its components, a simulated clock at
// 1/60 s, preferences in memory only, an offscreen renderer that draws nothing unless the
// render system is installed), straight into a first scene.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_runner.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace bench {

// The built assets beside the program: <build>/bench/NAME -> <build>/assets.
inline std::string AssetsRoot() {
  const char* env = std::getenv("ROLLERCAFE_ASSETS");
  if (env && *env) return env;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("assets") : (exe.parent_path().parent_path() / "assets").string();
}

struct BootedGame {
  std::unique_ptr<platform::Renderer> renderer;
  std::unique_ptr<platform::Engine> engine;
};

// `before` runs once the game is installed and before its first frame: stored preferences.
inline BootedGame BootGame(const char* first_scene, const std::function<void()>& before,
                           uint64_t seed = 0, int width = 1920, int height = 1080) {
  BootedGame g;
  platform::EngineOptions o;
  o.assets_root = AssetsRoot();
  o.persistent_prefs = false;
  o.seed = seed;
  g.engine = std::make_unique<platform::Engine>(std::move(o));
  g.engine->log().SetEchoToStderr(false);
  platform::Screen::SetSize(width, height);
  g.renderer = platform::Renderer::CreateOffscreen(width, height);
  platform::Renderer::SetCurrent(g.renderer.get());
  app::InstallGame(*g.engine);
  if (before) before();
  framework::KRYSettings::OverrideFirstScene(first_scene);
  g.engine->Boot("InitScene");
  return g;
}

}  // namespace bench
