/*
 * Drives the game's own scenes on a simulated clock and checks where taps, the back key and stored
 * preferences lead. Most tests seed PlayerPrefs in the callback given to Start, which runs before
 * the engine boots, then tap objects by name and wait in ShownAfter until the next scene is active
 * and its loading has ended. Results are read from the active scene, the preferences, captured log
 * lines and the scene's singletons. The last two tests build an engine of their own: one checks
 * the mapping between scene names and enum members, the other the order of component starts within
 * one frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/framework_runtime.h"
#include "framework/panels/pause_manager.h"
#include "framework/rateme/parental_gate.h"
#include "framework/runtime/kry_debug.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/frame/input_manager.h"
#include "game/frame/money_controller.h"
#include "game/frame/scene_loader.h"
#include "game/frame/scenes.h"
#include "game/game_runtime.h"
#include "game/game_screens_test.h"
#include "game/round/playground_controller.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/upgrades.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/input/colliders.h"
#include "platform/motion/motion_components.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/text.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogLevel;
using platform::PlayerPrefs;

using ScreensTest = GameScreensTest;

// Nothing is seeded, so Play leads through the map here, while the tests that store Intro as 0 go
// straight to the cafe.
TEST_F(ScreensTest, PlayOnAFreshInstallOpensTheDoorAndGoesToTheMapIntroduction) {
  Start();
  Tap("PlayButton");
  ASSERT_TRUE(InputManager::Instance());
  EXPECT_TRUE(InputManager::Instance()->IsListenerLocked()) << "no second tap during the door";
  EXPECT_EQ(Active(), "StartMenu");
  ASSERT_TRUE(ShownAfter("Map"));
  EXPECT_FALSE(InputManager::Instance()->IsListenerLocked()) << "the map's dispatcher is new";
  // The placeholder map goes on by itself.
  ASSERT_TRUE(ShownAfter("PlayGround", 8));
  // The default of 1 makes a missing key and a stored 1 look alike; a stored 0 would fail.
  EXPECT_EQ(PlayerPrefs::GetInt("Intro", 1), 1) << "the introduction ends with the first day";
}

TEST_F(ScreensTest, TheQuitQuestionKeepsTouchesFromTheButtonsBehindIt) {
  Start();
  platform::Input::PressKey(platform::KeyCode::Escape);
  engine.RunFor(0.8);
  Tap("PlayButton");
  EXPECT_FALSE(InputManager::Instance()->IsListenerLocked()) << "the door stayed shut";
  EXPECT_EQ(log.Count(LogLevel::Warning, "Click sound"), 0);
  // A tap that got through would still show StartMenu at first, while the door moves, so the scene
  // is checked only after three more seconds.
  engine.RunFor(3);
  EXPECT_EQ(Active(), "StartMenu");
}

TEST_F(ScreensTest, PlayWithNoCutsceneDueGoesStraightToTheCafeAndMenuComesBack) {
  Start([] { PlayerPrefs::SetInt("Intro", 0); });
  Tap("PlayButton");
  ASSERT_TRUE(ShownAfter("PlayGround"));
  Tap("CatalogButton");
  Tap("CatalogTick");  // the day is running: the book asks first
  ASSERT_TRUE(ShownAfter("Catalog"));
  Tap("PlayButton");
  ASSERT_TRUE(ShownAfter("PlayGround"));
  Tap("MenuButton");
  Tap("MenuTick");
  ASSERT_TRUE(ShownAfter("StartMenu"));
}

TEST_F(ScreensTest, AMoveDueAfterTheSeventhDayPlaysOnTheMapAndGoesOnToTheCafe) {
  // Intro is 0, so the introduction cannot be what brings up the map; the stored level 7 is.
  Start([] {
    PlayerPrefs::SetInt("Intro", 0);
    PlayerPrefs::SetInt("CURRENT_LEVEL", 7);
  });
  Tap("PlayButton");
  ASSERT_TRUE(ShownAfter("Map"));
  // The map goes on without a tap, and it gets 15 seconds instead of the default 10 to play
  // through.
  ASSERT_TRUE(ShownAfter("PlayGround", 15));
  Tap("MenuButton");
  Tap("MenuTick");
  ASSERT_TRUE(ShownAfter("StartMenu"));
}

TEST_F(ScreensTest, CatalogWritesEveryLevelAndShowsTheBankTheCafeOnlyReads) {
  // Only the bank and the chairs are stored. The other levels stay absent, so a key found later
  // must have been written by a screen.
  Start([] {
    PlayerPrefs::SetInt("Intro", 0);
    PlayerPrefs::SetInt("BANK_MONEY", 140);
    PlayerPrefs::SetInt("CHAIR_LEVEL", 2);
  });
  // Switched on before the cafe loads, because the line counted below is logged while the scene
  // starts.
  framework::KRYDebugExtensions::SetEnabled(framework::KRYDebug::Game, true);
  framework::SceneLoaderBase::SwitchToScene("PlayGround");
  ASSERT_TRUE(ShownAfter("PlayGround"));
  EXPECT_FALSE(PlayerPrefs::HasKey("TABLE_LEVEL"));
  ASSERT_TRUE(Upgrades::Instance());
  EXPECT_EQ(Upgrades::Instance()->ChairLevel(), 2);
  // The absent table level reads as 0 and the stored chair level as 2, and reading them has
  // created no key.
  EXPECT_EQ(log.Count(LogLevel::Info, "Cafe day 1: target 35, bank 140; tables 0, chairs 2"), 1);

  framework::SceneLoaderBase::SwitchToScene("Catalog");
  ASSERT_TRUE(ShownAfter("Catalog"));
  for (const char* key : {"TABLE_LEVEL", "CHAIR_LEVEL", "ROLLERS_LEVEL", "CHEFS_LEVEL",
                          "ENTERTAINMENT_LEVEL", "DECORATIONS_LEVEL"})
    EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
  // This level was not seeded, so the 1 is the catalog's own starting value.
  EXPECT_EQ(PlayerPrefs::GetInt("ROLLERS_LEVEL"), 1);
  EXPECT_EQ(CatalogContrloller::Instance()->bank_money_text->text, "$ 140");
}

TEST_F(ScreensTest, LeavingTheCafeStoresTheMoney) {
  Start([] { PlayerPrefs::SetInt("Intro", 0); });
  Tap("PlayButton");
  ASSERT_TRUE(ShownAfter("PlayGround"));
  MoneyController::AddDayMoney(60);
  MoneyController::EndDay();  // without storing
  // EndDay alone leaves the 60 in memory; the key appears once the cafe is left.
  EXPECT_FALSE(PlayerPrefs::HasKey("BANK_MONEY"));
  Tap("MenuButton");
  Tap("MenuTick");
  ASSERT_TRUE(ShownAfter("StartMenu"));
  EXPECT_EQ(PlayerPrefs::GetInt("BANK_MONEY"), 60);
  EXPECT_EQ(PlayerPrefs::GetInt("TOTAL_MONEY"), 60);
}

// The back key with the grown-ups' gate open closes the gate and nothing under it: no pause,
// no quit question, no screen left. The next press reaches the screen again.
TEST_F(ScreensTest, TheBackKeyOverTheGateClosesOnlyTheGate) {
  Start([] { PlayerPrefs::SetInt("Intro", 0); });
  // Looks the panel up again at each call, since the scene changes between passes.
  auto quit_asked = [] { return GameObject::Find("WarningPanel") != nullptr; };
  // StartMenu comes first because Start has already opened it, so the first pass needs no switch.
  // PlayGround must stay last: the press after the loop expects the cafe.
  for (const char* screen : {"StartMenu", "Map", "Catalog", "PlayGround"}) {
    if (Active() != screen) {
      framework::SceneLoaderBase::SwitchToScene(screen);
      ASSERT_TRUE(ShownAfter(screen)) << screen;
    }
    // Collecting the answers in a vector shows that the gate answers exactly once, with false. The
    // callback holds a reference to this local, so the gate has to be gone before the pass ends.
    std::vector<bool> answers;
    ASSERT_TRUE(framework::ParentalGate::Ask([&](bool passed) { answers.push_back(passed); }));
    engine.RunFor(0.5);
    platform::Input::PressKey(platform::KeyCode::Escape);
    engine.RunFor(1);
    EXPECT_EQ(answers, std::vector<bool>{false}) << screen;
    EXPECT_EQ(framework::ParentalGate::Current(), nullptr) << screen;
    EXPECT_FALSE(framework::PauseManager::IsPaused()) << screen;
    EXPECT_FALSE(quit_asked()) << screen;
    EXPECT_EQ(Active(), screen);
  }
  // In the cafe, the next back key pauses as before.
  platform::Input::PressKey(platform::KeyCode::Escape);
  engine.RunFor(1);
  EXPECT_TRUE(framework::PauseManager::IsPaused());
}

// The loader is addressed by these exact names; a framework scene is no member.
TEST(SceneList, MembersAreTheirScenesNamesAndOtherNamesAreNone) {
  const struct {
    const char* name;
    Scenes scene;
  } members[] = {{"StartMenu", Scenes::StartMenu},
                 {"Map", Scenes::Map},
                 {"PlayGround", Scenes::PlayGround},
                 {"Catalog", Scenes::Catalog},
                 {"RateMeScene", Scenes::RateMeScene},
                 {"HomeADSBox", Scenes::HomeADSBox},
                 {"game", Scenes::game}};
  for (const auto& m : members) {
    EXPECT_STREQ(SceneName(m.scene), m.name);
    EXPECT_EQ(ParseScene(m.name), m.scene) << m.name;
  }
  EXPECT_EQ(ParseScene("playground"), Scenes::PlayGround) << "parsed ignoring case";
  // A name has to match as a whole: a known name with a digit added gives None, and a bare number
  // is not taken as an enum value.
  for (const char* other : {"InitScene", "", "Playground2", "3"})
    EXPECT_EQ(ParseScene(other), Scenes::None) << other;

  platform::EngineOptions o;
  o.persistent_prefs = false;
  platform::Engine engine(std::move(o));
  // With a framework scene booted, the loader reports None rather than one of the game's members.
  engine.Boot("InitScene");
  EXPECT_EQ(SceneLoader::GetCurrentScene(), Scenes::None);
}

// The cafe's Init reads the levels even when its Start comes before the catalog's.
TEST(ScreenStartOrder, CatalogLevelsAreLoadedBeforeTheCafeInit) {
  platform::EngineOptions o;
  o.persistent_prefs = false;
  platform::Engine engine(std::move(o));
  platform::LogCapture log;
  framework::KRYDebugExtensions::SetEnabled(framework::KRYDebug::Game, true);
  PlayerPrefs::SetInt("ROLLERS_LEVEL", 3);
  // Created before the shop so that its Start comes first; the other order would not test the
  // rule.
  GameObject::Create("Cafe")->AddComponent<PlaygroundController>();
  GameObject* shop = GameObject::Create("Shop");
  shop->AddComponent<CatalogContrloller>();
  shop->AddComponent<Upgrades>();
  engine.RunFrame();
  // The stored 3 shows up in the line only if the levels were read before the cafe used them, all
  // within one frame.
  EXPECT_EQ(log.Count(LogLevel::Info, "skates 3"), 1);
}

}  // namespace
}  // namespace game
