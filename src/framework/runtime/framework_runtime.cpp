#include "framework/runtime/framework_runtime.h"

#include "framework/panels/pause_manager.h"
#include "framework/runtime/debug_menu.h"
#include "framework/runtime/kry_settings.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/core/engine.h"
#include "platform/input/colliders.h"
#include "platform/ui/canvas.h"

namespace framework {

void RegisterFrameworkComponents() {
  platform::RegisterInputComponents();
  platform::RegisterUiComponents();
}

void InstallFrameworkHooks(platform::Engine& engine) {
  engine.AddBeforeSceneLoadHook([] {
    KRYSettings::Init();
    DebugMenu::RegisterFrameworkEntries();
    // Made on the main thread before any service thread can queue work.
    NextFrameCall::CheckAgent();
  });
  // The order matters: the loader starts the move to the first scene, then the pause manager
  // starts listening to the application.
  engine.AddAfterSceneLoadHook([] { SceneLoaderBase::StaticAwake(); });
  engine.AddAfterSceneLoadHook([] { PauseManager::StaticAwake(); });
}

}  // namespace framework
