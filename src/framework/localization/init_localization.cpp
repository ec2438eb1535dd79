/*
 * Registers a hook that starts the localization manager before the first scene loads, with the
 * flag against double registration kept in the engine's statics.
 */
#include "framework/localization/init_localization.h"

#include <memory>

#include "framework/localization/localization_manager.h"
#include "framework/runtime/awake_static.h"
#include "platform/core/engine.h"

namespace framework {

void InitLocalization::Init() {
  // The class has only static members, so a typed null pointer stands where an instance would go.
  AwakeStatic::Done(static_cast<const InitLocalization*>(nullptr));
  LocalizationManager::Initialize(std::make_shared<LocalizationResources>(), Language::None);
}

namespace {
struct LocalizationHooks {
  bool installed = false;
};
}  // namespace

void InstallLocalizationHooks(platform::Engine& engine) {
  // Once per context, whoever asks: a second storage would reload every clip.
  auto& hooks = engine.statics().Get<LocalizationHooks>();
  if (hooks.installed) return;
  hooks.installed = true;
  engine.AddBeforeSceneLoadHook([] { InitLocalization::Init(); });
}

}  // namespace framework
