#include "game/game_runtime.h"

#include "game/frame/demo_download.h"
#include "game/frame/demo_screen.h"
#include "game/frame/demo_walker.h"
#include "game/frame/go_to_scene_button.h"
#include "game/frame/placeholder_screen.h"
#include "game/frame/scene_offers.h"
#include "game/frame/switch_back_to_scene.h"
#include "game/motion/text_mesh_controller.h"
#include "game/motion/transform_pulsation_effect.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"

namespace game {

void RegisterGameComponents() {
  platform::ComponentRegistry::Register<PlaceholderScreen>();
  platform::ComponentRegistry::Register<DemoScreen>();
  platform::ComponentRegistry::Register<DemoWalker>();
  platform::ComponentRegistry::Register<DemoDownload>();
  platform::ComponentRegistry::Register<GoToSceneButton>();
  platform::ComponentRegistry::Register<SwitchBackToScene>();
  platform::ComponentRegistry::Register<TextMeshController>();
  platform::ComponentRegistry::Register<TransformPulsationEffect>();
}

void InstallGameHooks(platform::Engine&) {
  RegisterGameOffers();
}

}  // namespace game
