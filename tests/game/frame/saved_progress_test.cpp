/*
 * Checks how money, the day number and the sound settings are kept in the preferences and read
 * back within their bounds. Each test makes its own engine, and its preferences persist only when
 * Options is given a folder. A restart is played by destroying one engine and booting another on
 * the same folder. Bad values are planted straight in PlayerPrefs, then the loaded result is
 * compared and, where it matters, the captured warnings are counted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/audio/audio_controller_base.h"
#include "framework/framework_runtime.h"
#include "game/audio/audio_controller.h"
#include "game/frame/game_settings.h"
#include "game/frame/levels_controller.h"
#include "game/frame/money_controller.h"
#include "game/game_runtime.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace game {
namespace {

using platform::LogLevel;
using platform::PlayerPrefs;

// The folder is also the switch: without one, preferences are not persistent and a test leaves no
// progress behind for the next.
platform::EngineOptions Options(const std::string& data_dir = {}) {
  platform::EngineOptions o;
  o.assets_root = RC_FIXTURES_DIR "/../../assets";
  o.scenes_root = RC_FIXTURES_DIR "/loader_scenes";
  o.persistent_prefs = !data_dir.empty();
  o.data_dir = data_dir;
  o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
  return o;
}

// Boots the game's hooks into the small "Level" scene, as the application starts.
void BootGame(platform::Engine& engine) {
  // Component types and hooks are in place before Boot, so they are ready when the scene comes up.
  framework::RegisterFrameworkComponents();
  RegisterGameComponents();
  framework::InstallFrameworkHooks(engine);
  InstallGameHooks(engine);
  engine.Boot("Level");
  // The wait is limited to 300 frames, five seconds of simulated time, so a scene that does not
  // load cannot hang the test.
  for (int i = 0; i < 300 && platform::SceneManager::GetActiveScene().name() != "Level"; ++i)
    engine.RunFrame();
}

// The goal is 35: a day's sum of 35 fails and 36 succeeds. EndDay then adds the 36 to both the
// bank and the total.
TEST(MoneyControllerTest, DayAndPurchaseRules) {
  platform::Engine engine(Options());
  MoneyController::LevelMoney(35);
  MoneyController::AddDayMoney(35);
  EXPECT_FALSE(MoneyController::IsDaySuccessful()) << "exactly the target is not enough";
  MoneyController::AddDayMoney(1);
  EXPECT_TRUE(MoneyController::IsDaySuccessful());
  MoneyController::EndDay();
  EXPECT_EQ(MoneyController::BankMoney(), 36);
  EXPECT_EQ(MoneyController::TotalMoney(), 36);

  EXPECT_FALSE(MoneyController::BuyUpgrade(37));
  EXPECT_EQ(MoneyController::BankMoney(), 36) << "a refused purchase changes nothing";
  // A price equal to the whole bank is accepted, unlike a day's sum that only equals its goal.
  EXPECT_TRUE(MoneyController::BuyUpgrade(36));
  EXPECT_EQ(MoneyController::BankMoney(), 0);
  EXPECT_EQ(MoneyController::TotalMoney(), 36) << "spending keeps the total";

  // The reset clears the day's goal together with the day's sum.
  MoneyController::ResetDayMoney();
  EXPECT_EQ(MoneyController::DayMoney(), 0);
  EXPECT_EQ(MoneyController::LevelMoney(), 0);
}

TEST(MoneyControllerTest, ADaysMoneySurvivesARestart) {
  // mkdtemp replaces the six X's in place, so it needs the string's own buffer, and `dir` then
  // holds the real folder name.
  std::string dir = testing::TempDir() + "money_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  {
    // The inner block destroys this engine before the next one opens the same folder.
    platform::Engine engine(Options(dir));
    BootGame(engine);
    MoneyController::AddDayMoney(50);
    MoneyController::EndDayAndSave();
    engine.RunFrame();  // the save asked for runs at the next frame
  }
  {
    platform::Engine engine(Options(dir));
    // Read before BootGame on purpose: making the engine does not load the money, booting the game
    // does.
    EXPECT_EQ(MoneyController::BankMoney(), 0) << "a new context starts empty";
    BootGame(engine);
    EXPECT_EQ(MoneyController::BankMoney(), 50);
    EXPECT_EQ(MoneyController::TotalMoney(), 50);
  }
  std::filesystem::remove_all(dir);
}

TEST(MoneyControllerTest, BadStoredMoneyIsReportedAndKeepsTheOtherValue) {
  platform::Engine engine(Options());
  platform::LogCapture log;
  // The two values are checked apart: -20 is raised to the lower bound 0, while the valid 300 is
  // kept.
  PlayerPrefs::SetInt(MoneyController::bank_money_key, -20);
  PlayerPrefs::SetInt(MoneyController::total_money_key, 300);
  MoneyController::LoadMoney();
  EXPECT_EQ(MoneyController::BankMoney(), 0);
  EXPECT_EQ(MoneyController::TotalMoney(), 300);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'BANK_MONEY' is -20, outside 0..1000000000"), 1);

  // A string where a number belongs reads as 0 and again leaves the total alone.
  PlayerPrefs::SetString(MoneyController::bank_money_key, "lots");
  MoneyController::LoadMoney();
  EXPECT_EQ(MoneyController::BankMoney(), 0);
  EXPECT_EQ(MoneyController::TotalMoney(), 300);
  EXPECT_EQ(PlayerPrefs::GetString(MoneyController::bank_money_key), "lots")
      << "the bad value stays in the store until the next save of money";
}

TEST(MoneyControllerTest, StoredMoneyIsHeldToItsBoundsAndSumsStopThere) {
  platform::Engine engine(Options());
  platform::LogCapture log;
  // 2^31 - 1 in the bank overflowed on the next coin.
  PlayerPrefs::SetInt(MoneyController::bank_money_key, 2147483647);
  PlayerPrefs::SetInt(MoneyController::total_money_key, 999999990);
  MoneyController::LoadMoney();
  // The bank is cut to the upper bound, while the total, ten below it, passes unchanged and
  // without a warning.
  EXPECT_EQ(MoneyController::BankMoney(), 1000000000);
  EXPECT_EQ(MoneyController::TotalMoney(), 999999990);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'BANK_MONEY' is 2147483647"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "TOTAL_MONEY"), 0);

  MoneyController::ResetDayMoney();
  MoneyController::AddDayMoney(60);
  // 60 plus 2147483647 does not fit in an int, so the sum has to be limited without first being
  // computed as one.
  MoneyController::AddDayMoney(2147483647);
  EXPECT_EQ(MoneyController::DayMoney(), 1000000000);
  MoneyController::EndDay();
  EXPECT_EQ(MoneyController::BankMoney(), 1000000000);
  // 999999990 plus the day's 1000000000 would be 1999999990, so the total is held at the bound as
  // well.
  EXPECT_EQ(MoneyController::TotalMoney(), 1000000000);
  EXPECT_TRUE(MoneyController::BuyUpgrade(1000000000));
  EXPECT_EQ(MoneyController::BankMoney(), 0);
}

TEST(LevelsControllerTest, TheLastDayIsTheBoundAndWinningItStaysThere) {
  platform::Engine engine(Options());
  platform::LogCapture log;
  // Stored before the controller is created, because it reads the day at that moment.
  PlayerPrefs::SetInt("CURRENT_LEVEL", 100000);
  auto* levels = platform::GameObject::Create("Days")->AddComponent<LevelsController>();
  EXPECT_EQ(levels->current_level, 100000);
  EXPECT_TRUE(log.entries().empty());
  // A goal that had wrapped round to a negative number would fail here.
  EXPECT_GT(levels->GetCurrentLevelParams().target_sum, 1000000000) << "a goal that fits";
  levels->IncreaseLevel();
  // Winning day 100000 stores 100000 again and not 100001.
  EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_LEVEL"), 100000);
}

TEST(LevelsControllerTest, StoredDayIndexIsReadWhenCreatedWhateverItsType) {
  platform::Engine engine(Options());
  platform::LogCapture log;
  const struct {
    // Each case brings its own setter because the stored types differ: nothing, an int, a string
    // or a float.
    std::function<void()> store;
    int expected;
    const char* warning;  // part of the expected warning, or null
  } cases[] = {
      {[] {}, 0, nullptr},
      {[] { PlayerPrefs::SetInt("CURRENT_LEVEL", 9); }, 9, nullptr},
      {[] { PlayerPrefs::SetString("CURRENT_LEVEL", "12"); }, 12, "instead of a number"},
      {[] { PlayerPrefs::SetString("CURRENT_LEVEL", "day five"); }, 0, "instead of a number"},
      {[] { PlayerPrefs::SetFloat("CURRENT_LEVEL", 4.5f); }, 4, "not a whole number"},
      {[] { PlayerPrefs::SetInt("CURRENT_LEVEL", -3); }, 0, "outside 0..100000"},
      // Past the bound the day's goal overflows: held to the last day there is.
      {[] { PlayerPrefs::SetInt("CURRENT_LEVEL", 1000000000); }, 100000, "'CURRENT_LEVEL' is"},
      {[] { PlayerPrefs::SetInt("CURRENT_LEVEL", 2147483647); }, 100000, "'CURRENT_LEVEL' is"},
  };
  for (const auto& c : cases) {
    // Clearing the store and the log keeps one case's value and warnings out of the next.
    PlayerPrefs::DeleteAll();
    log.Clear();
    c.store();
    auto* go = platform::GameObject::Create("Days");
    auto* levels = go->AddComponent<LevelsController>();
    EXPECT_EQ(levels->current_level, c.expected);
    EXPECT_EQ(LevelsController::Instance(), levels);
    if (c.warning) {
      EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.expected;
    }
    // The controller must be gone at once: while it lives it stays the registered one, and the
    // next case's controller would not read its value.
    engine.DestroyImmediate(go);
  }
}

TEST(LevelsControllerTest, OnlyTheFirstLiveControllerRegistersAndWinningStoresTheDay) {
  platform::Engine engine(Options());
  auto* first = platform::GameObject::Create("A")->AddComponent<LevelsController>();
  // Stored only after the first controller has read its 0, so the store and that controller now
  // differ.
  PlayerPrefs::SetInt("CURRENT_LEVEL", 4);
  auto* second = platform::GameObject::Create("B")->AddComponent<LevelsController>();
  EXPECT_EQ(LevelsController::Instance(), first);
  EXPECT_EQ(second->current_level, 0) << "an unregistered controller does not read";
  first->IncreaseLevel();
  // Counts on from the controller's own 0, so the stored 4 is overwritten with 1.
  EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_LEVEL"), 1);
  first->ResetLevels();
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_LEVEL", -1), 0);
}

TEST(LevelsControllerTest, DayParametersFollowTheDayNumber) {
  platform::Engine engine(Options());
  auto* levels = platform::GameObject::Create("Days")->AddComponent<LevelsController>();
  // In these rows the spawn times fall by 0.2 a day until each reaches its floor: 4 and 10 from
  // day 20, and 15 for the extra time from day 35. On day 29 the extra time is 22 - 29 * 0.2 =
  // 16.2. The goal grows by 10 a day up to day 8, 35 + 80 = 115, and faster after that.
  const struct {
    int day;
    float min, max, extra;
    int target;
  } cases[] = {{0, 8, 14, 22, 35},      {1, 7.8f, 13.8f, 21.8f, 45},   {2, 7.6f, 13.6f, 21.6f, 55},
               {5, 7, 13, 21, 85},      {8, 6.4f, 12.4f, 20.4f, 115},  {9, 6.2f, 12.2f, 20.2f, 134},
               {10, 6, 12, 20, 145},    {19, 4.2f, 10.2f, 18.2f, 263}, {20, 4, 10, 18, 275},
               {29, 4, 10, 16.2f, 412}, {35, 4, 10, 15, 490},          {40, 4, 10, 15, 595}};
  for (const auto& c : cases) {
    // Setting the field is enough, since the parameters are worked out from it and not from the
    // stored day.
    levels->current_level = c.day;
    const Level l = levels->GetCurrentLevelParams();
    // Steps of 0.2 are not exact in floating point, so the times are compared with a tolerance.
    EXPECT_NEAR(l.min_customer_spawn_time, c.min, 1e-4) << c.day;
    EXPECT_NEAR(l.max_customer_spawn_time, c.max, 1e-4) << c.day;
    EXPECT_NEAR(l.extra_cutomer_spawn_time, c.extra, 1e-4) << c.day;
    EXPECT_EQ(l.target_sum, c.target) << c.day;
  }
}

TEST(GameSettingsTest, OneSwitchForSoundAndMusicAndListenersOnTheRightGroup) {
  platform::Engine engine(Options());
  // One call on the music switch is expected to mute the effects and the voice group too, and
  // EnableSounds below turns the music back on.
  GameSettings::EnableMusic(false);
  EXPECT_FALSE(GameSettings::IsSoundsEnabled()) << "music off silences effects too";
  EXPECT_TRUE(AudioController::GetGroup(StreamGroup::VOICE).IsMuted());
  EXPECT_EQ(PlayerPrefs::GetInt("krygroupmutedVOICE", 0), 1) << "the switch is stored";
  GameSettings::EnableSounds(true);
  EXPECT_TRUE(GameSettings::IsMusicEnabled());
  // The defaults given to these reads are the opposite of what is expected, so a key that was not
  // stored fails the check.
  EXPECT_EQ(PlayerPrefs::GetInt("krygroupmutedMUSIC", 1), 0);
  GameSettings::EnableVibro(false);
  EXPECT_FALSE(GameSettings::IsVibroEnabled());
  EXPECT_EQ(PlayerPrefs::GetInt("vibroEnabled", 1), 0);

  int heard = 0;
  // Kept in a variable so that the same listener can be handed to both subscribe and unsubscribe.
  const GameSettings::FloatListener listener = [&heard](float) { ++heard; };
  GameSettings::SubscribeOnSoundsVolumeChanged(listener);
  GameSettings::SetMusicVol(0.3f);
  EXPECT_EQ(heard, 0) << "the music group has its own listeners";
  GameSettings::SetSoundsVol(0.4f);
  EXPECT_EQ(heard, 1);
  GameSettings::UnsubscribeOnSoundsVolumeChanged(listener);
  // The volume still changes after the listener is removed, but the count stays at 1.
  GameSettings::SetSoundsVol(0.6f);
  EXPECT_EQ(heard, 1);
  EXPECT_FLOAT_EQ(GameSettings::GetSoundsVol(), 0.6f);
  EXPECT_FLOAT_EQ(GameSettings::GetMusicVol(), 0.3f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("krygroupvolumeMUSIC", 1), 0.3f) << "volumes are stored";
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("krygroupvolumeFX", 1), 0.6f);
}

}  // namespace
}  // namespace game
