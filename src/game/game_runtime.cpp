#include "game/game_runtime.h"

#include "game/frame/assists.h"
#include "game/frame/button_controller.h"
#include "game/frame/go_to_scene_button.h"
#include "game/frame/input_manager.h"
#include "game/frame/levels_controller.h"
#include "game/frame/money_controller.h"
#include "game/frame/open_rate_me_button.h"
#include "game/frame/scene_offers.h"
#include "game/frame/switch_back_to_scene.h"
#include "game/map_menu/go_to_game_script.h"
#include "game/map_menu/map_controller.h"
#include "game/map_menu/menu_buttons.h"
#include "game/map_menu/menu_controller.h"
#include "game/map_menu/rect_transform_aligner.h"
#include "game/motion/text_mesh_controller.h"
#include "game/motion/text_mesh_key.h"
#include "game/motion/transform_pulsation_effect.h"
#include "game/round/ask_first.h"
#include "game/round/bar_place.h"
#include "game/round/coins.h"
#include "game/round/customer.h"
#include "game/round/customer_ways.h"
#include "game/round/dish.h"
#include "game/round/final_screen.h"
#include "game/round/playground_controller.h"
#include "game/round/table.h"
#include "game/round/time_controller.h"
#include "game/round/waiter.h"
#include "game/round/ways.h"
#include "game/upgrades/bookmark.h"
#include "game/upgrades/catalog_buttons.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/catalog_item.h"
#include "game/upgrades/catalog_tutorial.h"
#include "game/upgrades/finger_tip.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"

namespace game {

void RegisterGameComponents() {
  platform::ComponentRegistry::Register<GoToSceneButton>();
  platform::ComponentRegistry::Register<OpenRateMeButton>();
  platform::ComponentRegistry::Register<SwitchBackToScene>();
  platform::ComponentRegistry::Register<LevelsController>();
  platform::ComponentRegistry::Register<InputManager>();
  platform::ComponentRegistry::Register<ButtonController>();
  platform::ComponentRegistry::Register<PlaygroundController>();
  platform::ComponentRegistry::Register<FinalScreen>();
  platform::ComponentRegistry::Register<MapController>();
  platform::ComponentRegistry::Register<MapControllerTouch>();
  platform::ComponentRegistry::Register<MenuController>();
  platform::ComponentRegistry::Register<GoToGameScript>();
  platform::ComponentRegistry::Register<RectTransformAligner>();
  platform::ComponentRegistry::Register<CatalogContrloller>();
  platform::ComponentRegistry::Register<CatalogItem>();
  platform::ComponentRegistry::Register<CatalogTutorial>();
  platform::ComponentRegistry::Register<Bookmark>();
  platform::ComponentRegistry::Register<FingerTip>();
  platform::ComponentRegistry::Register<Upgrades>();
  platform::ComponentRegistry::Register<TextMeshController>();
  platform::ComponentRegistry::Register<TextMeshKey>();
  platform::ComponentRegistry::Register<TransformPulsationEffect>();
  platform::ComponentRegistry::Register<Ways>();
  platform::ComponentRegistry::Register<CustomerWays>();
  platform::ComponentRegistry::Register<Customer>();
  platform::ComponentRegistry::Register<TimeController>();
  platform::ComponentRegistry::Register<Coins>();
  platform::ComponentRegistry::Register<Dish>();
  platform::ComponentRegistry::Register<BarPlace>();
  platform::ComponentRegistry::Register<Table>();
  platform::ComponentRegistry::Register<Wastebasket>();
  platform::ComponentRegistry::Register<AskFirst>();
  platform::ComponentRegistry::Register<AskFirstTick>();
  platform::ComponentRegistry::Register<Waiter>();
  platform::ComponentRegistry::Register<PlayTimeClock>();
  RegisterMenuButtons();
  RegisterCatalogButtons();
}

void InstallGameHooks(platform::Engine& engine) {
  RegisterGameOffers();
  // The money of the run is read once, before any screen starts.
  engine.AddBeforeSceneLoadHook([] { MoneyController::Init(); });
  engine.AddBeforeSceneLoadHook([] { Assists::Start(); });
}

}  // namespace game
