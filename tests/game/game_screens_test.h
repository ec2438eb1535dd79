#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/framework_runtime.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/game_runtime.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/colliders.h"
#include "platform/motion/motion_components.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace game {

// The game's own scenes and built resources, started as the application starts.
class GameScreensTest : public ::testing::Test {
 protected:
  static platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.assets_root = RC_ASSETS_DIR;
    o.persistent_prefs = false;
    o.seed = 3;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }
  void Start(const std::function<void()>& stored = {}, int width = 1920, int height = 1080) {
    if (stored) stored();
    platform::RegisterRenderComponents();
    platform::RegisterAudioComponents();
    framework::RegisterFrameworkComponents();
    platform::RegisterMotionComponents();
    RegisterGameComponents();
    framework::InstallFrameworkHooks(engine);
    InstallGameHooks(engine);
    platform::Screen::SetSize(width, height);
    engine.Boot("InitScene");
    ASSERT_TRUE(ShownAfter("StartMenu"));
  }
  std::string Active() const { return platform::SceneManager::GetActiveScene().name(); }
  // Runs until `scene` is active and its fade has uncovered it (the fade takes the touches
  // while it covers any part of the screen).
  bool ShownAfter(const std::string& scene, double seconds = 10) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (Active() == scene && !framework::SceneLoaderBase::IsLoadingLevel()) {
        engine.RunFor(0.6);
        return true;
      }
      engine.RunFrame();
    }
    return false;
  }
  // A finger down and up on the centre of the object's collider.
  void Tap(const char* name) {
    platform::GameObject* go = platform::GameObject::Find(name);
    ASSERT_TRUE(go) << name;
    ASSERT_TRUE(platform::Camera::main());
    const auto* collider = go->GetComponent<platform::Collider2D>();
    ASSERT_TRUE(collider) << name;
    const platform::Vec3 p = platform::Camera::main()->WorldToScreenPoint(
        go->transform().TransformPoint({collider->offset.x, collider->offset.y, 0}));
    platform::Input::InjectTouch(1, platform::TouchAction::Down, {p.x, p.y});
    engine.RunFrame();
    platform::Input::InjectTouch(1, platform::TouchAction::Up, {p.x, p.y});
    engine.RunFrame();
  }

  platform::Engine engine{Options()};
  platform::LogCapture log;
};

}  // namespace game
