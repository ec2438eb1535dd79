#include "game/game_runtime.h"

#include "game/frame/demo_screen.h"
#include "game/frame/placeholder_screen.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"

namespace game {

void RegisterGameComponents() {
  platform::ComponentRegistry::Register<PlaceholderScreen>();
  platform::ComponentRegistry::Register<DemoScreen>();
}

void InstallGameHooks(platform::Engine&) {}

}  // namespace game
