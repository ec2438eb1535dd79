/*
 * Connects the game to the engine at start-up. One entry point registers the component types and
 * the button actions; the other installs hooks that run before scene loading, so that money,
 * diagnostics entries, banner rules and assists are set up by then. The diagnostics menu's reset
 * action is here too, and reaches across money, levels, upgrades, the tutorial and the map: it
 * deletes their stored values and then has the loaded copies read again.
 */
#include "game/game_runtime.h"

#include <string>
#include <vector>

#include "framework/runtime/debug_menu.h"
#include "game/frame/assist_controls.h"
#include "game/frame/assists.h"
#include "game/frame/button_controller.h"
#include "game/frame/debug_entries.h"
#include "game/frame/go_to_scene_button.h"
#include "game/frame/input_manager.h"
#include "game/frame/levels_controller.h"
#include "game/frame/small_banner_lifecycle.h"
#include "game/frame/money_controller.h"
#include "game/frame/open_rate_me_button.h"
#include "game/frame/scene_offers.h"
#include "game/frame/switch_back_to_scene.h"
#include "game/map_menu/debug_menu_trigger.h"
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
#include "game/round/walkway_graph.h"
#include "game/round/ways.h"
#include "game/upgrades/bookmark.h"
#include "game/upgrades/catalog_buttons.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/catalog_item.h"
#include "game/upgrades/catalog_tutorial.h"
#include "game/upgrades/finger_tip.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/scene_file.h"

namespace game {

// A new component type needs its own line here before a scene file can name it. Some headers
// declare more than one component, as the map's does with its touch area, and each of them is
// registered separately.
void RegisterGameComponents() {
  platform::ComponentRegistry::Register<GoToSceneButton>();
  platform::ComponentRegistry::Register<OpenRateMeButton>();
  platform::ComponentRegistry::Register<SwitchBackToScene>();
  platform::ComponentRegistry::Register<LevelsController>();
  platform::ComponentRegistry::Register<InputManager>();
  platform::ComponentRegistry::Register<TouchBlocker>();
  platform::ComponentRegistry::Register<ButtonController>();
  platform::ComponentRegistry::Register<PlaygroundController>();
  platform::ComponentRegistry::Register<FinalScreen>();
  platform::ComponentRegistry::Register<MapController>();
  platform::ComponentRegistry::Register<MapControllerTouch>();
  platform::ComponentRegistry::Register<MenuController>();
  platform::ComponentRegistry::Register<DebugMenuTrigger>();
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
  // Registering ButtonController makes the button type known but gives its kinds no action. These
  // calls fill that in; Play, for one, gets its function from RegisterMenuButtons.
  RegisterMenuButtons();
  RegisterCatalogButtons();
}

namespace {
// Everything the game stores about the player's progress (the settings, such as the language
// and the sound switches, stay).
void ResetProgress() {
  // Keys are collected first and deleted in one pass at the end. The last one is a literal, so it
  // has to be spelled exactly as the code that stores the value spells it.
  std::vector<std::string> keys = {
      LevelsController::level_save_key, MoneyController::bank_money_key,
      MoneyController::total_money_key, CatalogTutorial::tutorial_key,
      MapController::intro_key,         MapController::outro_key,
      "FAILED_TIMES_FOR_ROUND"};
  // The default-made enum value only selects the EnumNames overload. Walking the names gives one
  // save key per listed upgrade type, so a type added to that list is reset without a change here.
  for (const auto& n : EnumNames(CatalogUpgradeType{}))
    keys.push_back(CatalogContrloller::GetSaveKey(static_cast<CatalogUpgradeType>(n.value)));
  // The move cutscenes store one value per day, with the day's number at the end of the key, such
  // as Skip_level_8. Matching the prefix finds them without knowing which days have been reached.
  const std::string skip = MapController::skip_level_key;
  for (const auto& [key, value] : platform::Engine::Current().prefs().values())
    if (key.starts_with(skip)) keys.push_back(key);
  // Deleting waits until the loop over the stored values has ended, because removing entries from
  // a store while walking it can break the walk.
  for (const std::string& key : keys)
    platform::PlayerPrefs::DeleteKey(key);
  // Clearing the preferences does not change what was loaded earlier, so the values in memory are
  // read again. Levels and catalog are refreshed only when one is live. A map on screen keeps the
  // intro and outro flags it took in Init, while its static queries see the cleared values at
  // once.
  MoneyController::LoadMoney();
  if (LevelsController* levels = LevelsController::Instance()) levels->Init();
  if (CatalogContrloller* catalog = CatalogContrloller::Instance()) catalog->LoadUpgrades();
}

// The game's entries of the diagnostics menu, each folder's own.
void RegisterGameDebugEntries() {
  RegisterFrameDebugEntries();
  CatalogContrloller::RegisterDebugEntries();
  WalkwayGraph::RegisterDebugEntries();
  // The action is a plain function with no object behind it, so the entry stays valid when a scene
  // and its controllers go away.
  framework::DebugMenu::RegisterAction("Progress", "Reset progress", &ResetProgress,
                                       /*confirm=*/true);
}
}  // namespace

// The offers are registered during this call; the rest waits in hooks until the engine is about to
// load a scene.
void InstallGameHooks(platform::Engine& engine) {
  RegisterGameOffers();
  // The money of the run is read once, before any screen starts.
  engine.AddBeforeSceneLoadHook([] { MoneyController::Init(); });
  engine.AddBeforeSceneLoadHook(&RegisterGameDebugEntries);
  // The game's banner rules are in place before the ads manager is made.
  engine.AddBeforeSceneLoadHook([] { SmallBannerLifecycle::StaticAwake(); });
  // Both calls share one hook, which fixes their order: the assists start before their controls
  // are registered.
  engine.AddBeforeSceneLoadHook([] {
    Assists::Start();
    RegisterAssistControls();
  });
}

}  // namespace game
