#include "game/game_runtime.h"

#include "game/frame/demo_screen.h"
#include "game/frame/demo_walker.h"
#include "game/frame/placeholder_screen.h"
#include "game/motion/text_mesh_controller.h"
#include "game/motion/transform_pulsation_effect.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"

namespace game {

void RegisterGameComponents() {
  platform::ComponentRegistry::Register<PlaceholderScreen>();
  platform::ComponentRegistry::Register<DemoScreen>();
  platform::ComponentRegistry::Register<DemoWalker>();
  platform::ComponentRegistry::Register<TextMeshController>();
  platform::ComponentRegistry::Register<TransformPulsationEffect>();
}

void InstallGameHooks(platform::Engine&) {}

}  // namespace game
