#include "game/game_runtime.h"

#include "game/frame/placeholder_screen.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"

namespace game {

void RegisterGameComponents() {
  platform::ComponentRegistry::Register<PlaceholderScreen>();
}

void InstallGameHooks(platform::Engine&) {}

}  // namespace game
