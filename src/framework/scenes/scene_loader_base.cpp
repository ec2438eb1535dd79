#include "framework/scenes/scene_loader_base.h"

#include "framework/runtime/awake_static.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/kry_settings.h"
#include "framework/runtime/service_container.h"
#include "platform/core/engine.h"

namespace framework {

namespace {
struct LoaderState {
  std::shared_ptr<platform::AsyncOperation> operation;
};
LoaderState& S() {
  return platform::Statics<LoaderState>();
}
}  // namespace

bool SceneLoaderBase::IsLoadingLevel() {
  auto& op = S().operation;
  return op && !op->isDone;
}

void SceneLoaderBase::SwitchToScene(std::string_view scene) {
  if (IsLoadingLevel()) {
    KRYDebugExtensions::Warning(
        KRYDebug::SceneLoader,
        "A transition is running already; ignored the switch to " + std::string(scene));
    return;
  }
  std::string target(scene);
  if (!platform::SceneManager::IsSceneInBuild(target)) {
    const std::string& first = KRYSettings::settings().first_scene_name;
    KRYDebugExtensions::Error(
        KRYDebug::SceneLoader,
        "Scene " + target + " is not part of the application; going to " + first);
    target = first;
  }
  KRYDebugExtensions::Log(KRYDebug::SceneLoader, "Switch to scene " + target);
  S().operation = platform::SceneManager::LoadSceneAsync(target);
  if (S().operation)
    S().operation->completed = [](platform::AsyncOperation&) {
      ServiceContainer::CheckEventSystem();
    };
}

void SceneLoaderBase::StaticAwake() {
  AwakeStatic::Done<SceneLoaderBase>(nullptr);
  SwitchToScene(KRYSettings::settings().first_scene_name);
}

}  // namespace framework
