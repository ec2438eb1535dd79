/*
 * Checks how text and sound lookups through LocalizationManager follow the language that Languages
 * holds. The text tests put JSON settings in place, boot through the fixture, run frames until a
 * table is installed, and then compare looked-up strings, announced languages and log lines. The
 * sound tests write a small resources folder, build an engine on it and call Initialize directly,
 * without booting a scene. Settings, storage and the current language are reached through static
 * calls, so order counts: settings and stored preferences come before boot or Initialize, and a
 * listener comes before the change it has to see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/localization/loadable_lang_text.h"
#include "framework/localization/localization_fixture.h"
#include "framework/scenes/scene_loader_base.h"

namespace framework {
namespace {

using platform::LogLevel;
using test::LocalizationTest;

// No available_languages member is given, so the offered languages are the defaults: the tests
// below rely on English and Russian being among them and on Ukrainian and French being absent. The
// first scene named here is the one the start-up test waits for.
constexpr const char* kJsonTexts = R"({"first_scene_name": "StartMenu",
  "transition_duration": 0.1, "locale_text_format": "JsonSingleRoot",
  "localized_text_path": {"prefix": "LanguageText/Text", "postfix": ""}})";

// Gathers announced languages in a list, so a test can check their order and number as well as the
// last value.
class StoreTest : public LocalizationTest {
 protected:
  // Call it before boot to catch the start-up announcement, or after boot to see just the switches
  // the test makes itself.
  void Listen() {
    Languages::SubscribeOnLangChange([this](Language l) { raised.push_back(l); });
  }
  // Boots in a scene other than the start scene, so text loads run at once.
  void BootInLevel() {
    BootLocalized("Level");
    // The table arrives over several frames, so a lookup straight after boot could still be an
    // early one. A timeout marks the test as failed, but ASSERT returns from this helper alone and
    // the caller's next lines still run.
    ASSERT_TRUE(RunUntil([] { return LocalizationManager::localization_text() != nullptr; }));
  }

  std::vector<Language> raised;
};

// The device language is recognised as Ukrainian and then replaced by Russian, so the log names
// Ukrainian while the table, the current language, the event and the saved preference are all
// Russian.
TEST_F(StoreTest, StartUpMakesTheDeviceLanguageReadyWithTheStartScene) {
  UseSettings(kJsonTexts);
  engine.app().system_language = "uk_UA.UTF-8";  // not offered: its override is
  Listen();
  // BootLocalized makes this same call again. The single event and the single "Initialization
  // resources" line checked at the end show that the second install adds no second start-up.
  InstallLocalizationHooks(engine);  // asked twice: still one start-up
  BootLocalized();
  // The table belongs to the move out of the start scene: it is there when the menu shows.
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "StartMenu"; }));
  EXPECT_EQ(LocalizationManager::loaded_text_lang(), Language::Russian);
  EXPECT_EQ(LocalizationManager::GetString("menu_play"), "Играть!");
  EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
  EXPECT_EQ(raised, std::vector<Language>{Language::Russian});
  // 30 is the number under which Russian is stored. A language taken from the device is saved just
  // like one that was chosen.
  EXPECT_EQ(platform::PlayerPrefs::GetInt(Languages::settings_lang_pref), 30);
  EXPECT_GT(Count("Device language is Ukrainian"), 0);
  EXPECT_EQ(Count("Initialization resources for Russian"), 1);
}

// The device asks for Russian and the stored number 10 stands for English. The preference has to
// be written before boot, because start-up is when it is read.
TEST_F(StoreTest, TheStoredChoiceWinsOverTheDevice) {
  UseSettings(kJsonTexts);
  engine.app().system_language = "ru_RU.UTF-8";
  platform::PlayerPrefs::SetInt(Languages::settings_lang_pref, 10);
  BootInLevel();
  EXPECT_EQ(LocalizationManager::loaded_text_lang(), Language::English);
  EXPECT_EQ(LocalizationManager::GetString("menu_play"), "Play!");
}

TEST_F(StoreTest, LookupsOfMissingKeys) {
  UseSettings(kJsonTexts);
  BootInLevel();
  struct Case {
    const char* key;
    const char* def;  // null: the one-argument lookup
    const char* expected;
    bool logs;
  };
  // Without a default a missing key gives "####" silently. An empty default counts as no default,
  // giving "####" and one error, while a non-empty default comes back without a log line.
  const Case cases[] = {
      {"game_menu", nullptr, "Menu", false},
      {"game_menu", "Other", "Menu", false},
      {"nope", nullptr, "####", false},
      {"nope", "", "####", true},
      {"nope", "Fallback", "Fallback", false},
      {"GAME_MENU", nullptr, "####", false},  // keys compare exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / " + (c.def ? c.def : "(none)"));
    // Cleared for each case, so the expected count of 0 or 1 errors belongs to this lookup alone.
    log.Clear();
    const std::string got = c.def ? LocalizationManager::GetString(c.key, c.def)
                                  : LocalizationManager::GetString(c.key);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(log.Count(LogLevel::Error), c.logs ? 1 : 0);
    if (c.logs) {
      EXPECT_EQ(Count("Text with key 'nope'  does not exist ."), 1);
    }
  }
}

// The flag is true where the settings promise texts: only then is a lookup before the first table
// a mistake worth logging.
struct EarlyCase {
  const char* settings;
  bool logs;
};
class EarlyLookupTest : public StoreTest, public ::testing::WithParamInterface<EarlyCase> {};

// Nothing is booted here, so no table exists. Each lookup returns its default as given, even the
// empty one, which would become "####" once a table is installed. Two lookups make two errors with
// JSON texts and none with the format "none".
TEST_P(EarlyLookupTest, LookupsBeforeTheFirstTableGiveTheirDefault) {
  UseSettings(GetParam().settings);
  EXPECT_EQ(LocalizationManager::GetString("menu_play", "Play"), "Play");
  EXPECT_EQ(LocalizationManager::GetString("menu_play", ""), "");
  EXPECT_EQ(log.Count(LogLevel::Error), GetParam().logs ? 2 : 0);
  if (GetParam().logs) {
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "You try to get the string [menu_play] early. " +
                                          std::string(LocalizationManager::earlyTryMessage)));
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, EarlyLookupTest,
                         ::testing::Values(EarlyCase{kJsonTexts, true},
                                           EarlyCase{R"({"locale_text_format": "none"})", false}),
                         [](const ::testing::TestParamInfo<EarlyCase>& info) {
                           // The returned string becomes the end of the test's name, so it must
                           // differ for each case and hold no spaces or punctuation.
                           return info.param.logs ? "JsonTexts" : "NoTexts";
                         });

TEST_F(StoreTest, SwitchingLanguages) {
  UseSettings(kJsonTexts);
  BootInLevel();
  // Subscribed after boot on purpose: the announcement made at start-up must not be in the list
  // when the first check expects it to be empty.
  Listen();
  // Kept to compare pointers, not texts: a needless reload that installed another table with the
  // same content would still be noticed.
  const auto english = LocalizationManager::localization_text();

  // The ready language again: nothing happens.
  Languages::SetLanguage(Language::English);
  // A few frames give an unwanted load or late event the time to show itself.
  Frames(3);
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(LocalizationManager::localization_text(), english);

  // Not offered: an error, and the current language is announced again without saving.
  Languages::SetLanguage(Language::French);
  EXPECT_EQ(Count("Language are not available for project French"), 1);
  EXPECT_EQ(raised, std::vector<Language>{Language::English});
  EXPECT_EQ(Languages::GetLanguage(), Language::English);

  // Offered: the event comes at once, the table when its load is done; the old table stays
  // installed meanwhile.
  raised.clear();
  Languages::SetLanguageByName("Russian");
  EXPECT_EQ(raised, std::vector<Language>{Language::Russian});
  EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
  EXPECT_EQ(platform::PlayerPrefs::GetInt(Languages::settings_lang_pref), 30);
  // GetLanguage already says Russian at this point, so the wait has to look at the language of the
  // installed table.
  ASSERT_TRUE(
      RunUntil([] { return LocalizationManager::loaded_text_lang() == Language::Russian; }));
  EXPECT_EQ(LocalizationManager::GetString("game_play_on"), "Играем дальше");
  EXPECT_EQ(Languages::GetNextLanguage(), Language::English);

  // Names are exact and must be offered.
  raised.clear();
  // The first name fails on its spelling, the second because French is not offered. Unlike
  // SetLanguage with French above, a refused name does not announce the current language again.
  Languages::SetLanguageByName("english");
  Languages::SetLanguageByName("French");
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
}

// The prefix decides whether table files can be found at all; the other member is the language
// whose table should end up installed, with None for no table.
struct FallbackCase {
  const char* prefix;
  Language installed;
};
class FallbackTest : public StoreTest, public ::testing::WithParamInterface<FallbackCase> {};

// The stored number 27 stands for Polish. Its table is looked for first and warned about, then the
// English one is tried, and if that is missing too a second warning follows and the lookups keep
// giving the caller's default.
TEST_P(FallbackTest, AMissingTableFallsBackToTheMainLanguage) {
  // Polish is offered but has no table; with the main table missing too nothing is installed.
  const FallbackCase& c = GetParam();
  UseSettings(std::string(R"({"locale_text_format": "JsonSingleRoot",
      "available_languages": ["English", "Russian", "Polish"],
      "localized_text_path": {"prefix": ")") +
              c.prefix + R"(", "postfix": ""}})");
  platform::PlayerPrefs::SetInt(Languages::settings_lang_pref, 27);
  BootLocalized("Level");
  // A fixed number of frames, since in the case without tables there is no installed table to wait
  // for.
  Frames(30);
  EXPECT_EQ(LocalizationManager::loaded_text_lang(), c.installed);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Text file for Polish not found !"));
  // Compares two truth values, so the English warning must be present when nothing is installed
  // and absent when the English table was found.
  EXPECT_EQ(log.Contains(LogLevel::Warning, "Text file for English not found !"),
            c.installed == Language::None);
  // The language stays Polish even when its texts are English.
  EXPECT_EQ(Languages::GetLanguage(), Language::Polish);
  // The exclamation mark tells the sources apart: "Play!" comes from the table, "Play" is the
  // default passed in.
  EXPECT_EQ(LocalizationManager::GetString("menu_play", "Play"),
            c.installed == Language::None ? "Play" : "Play!");
}

INSTANTIATE_TEST_SUITE_P(Tables, FallbackTest,
                         ::testing::Values(FallbackCase{"LanguageText/Text", Language::English},
                                           FallbackCase{"Nowhere/Text", Language::None}),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) {
                           return info.param.installed == Language::None ? "NoTables" : "Tables";
                         });

TEST_F(StoreTest, NoTextsWhenTheFormatIsNone) {
  UseSettings(R"({"locale_text_format": "none"})");
  BootLocalized("Level");
  Frames(10);
  EXPECT_EQ(LocalizationManager::localization_text(), nullptr);
  EXPECT_TRUE(Languages::GetLanguage() == Language::English);
  // With no texts to load, nothing is registered with the scene loader either.
  EXPECT_TRUE(SceneLoaderBase::Loadables().empty());
}

// With static_awake_initialization off the installed hook does not set the manager up: the storage
// stays null, and the log says at Exception level that the settings are the cause.
TEST_F(StoreTest, StartUpIsSkippedWhenStaticHooksAreOff) {
  UseSettings(R"({"locale_text_format": "JsonSingleRoot", "static_awake_initialization": false})");
  BootLocalized("Level");
  Frames(5);
  EXPECT_EQ(LocalizationManager::storage(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "by KRY Settings."));
}

TEST_F(StoreTest, TheDeployedTablesHaveTheSameKeys) {
  // Another language added later must need only a table; every table has every key.
  std::vector<std::vector<std::string>> keys;
  for (Language lang : {Language::English, Language::Russian}) {
    SCOPED_TRACE(LanguageName(lang));
    const auto text =
        platform::Resources::LoadText(PathInfo("LanguageText/Text", "").PathResource(lang));
    ASSERT_TRUE(text.has_value());
    std::shared_ptr<LocalizationText> table;
    ASSERT_TRUE(LocalizationText::TryParse(*text, TextFormat::JsonSingleRoot, table));
    // Keys are gathered in file order and the two lists are compared as they are, so the tables
    // must agree in the order of their keys and in repeated keys, not just in the set.
    std::vector<std::string> k;
    for (const auto& e : table->data) {
      EXPECT_FALSE(e.text.empty()) << e.key;
      k.push_back(e.key);
    }
    keys.push_back(k);
  }
  EXPECT_EQ(keys[0], keys[1]);
  // Two empty tables would pass the comparison above; a few known keys rule that out.
  for (const char* key : {"quit_dialogue", "menu_play", "game_paused", "greeting_yummy"})
    EXPECT_NE(std::find(keys[0].begin(), keys[0].end(), key), keys[0].end()) << key;
}

// ---------------------------------------------------------------------------------------------
// Sounds, from a resources folder of their own

class SoundStoreTest : public ::testing::Test {
 protected:
  // Clips under NonLanguage serve any language, those under MultiLanguage just the one their
  // folder names. The Russian Hello has 400 samples against 200 for the English one, so a test can
  // tell which was found. The pairs that differ in case need a file system that keeps such names
  // apart, otherwise the second file would overwrite the first.
  SoundStoreTest() {
    const std::filesystem::path res = std::filesystem::path(assets.path) / "resources";
    WriteWav(res / "Sounds/NonLanguage/Button - Click.wav");
    WriteWav(res / "Sounds/MultiLanguage/English/Hello.wav");
    WriteWav(res / "Sounds/MultiLanguage/English/hello.wav");  // differs only in case
    WriteWav(res / "Sounds/MultiLanguage/English/Only English.wav");
    WriteWav(res / "Sounds/MultiLanguage/Russian/Hello.wav", 400);
    WriteWav(res / "Sounds/MultiLanguage/Russian/Ёжик.wav");
    WriteWav(res / "Sounds/MultiLanguage/Russian/ёжик.wav");
  }
  static void WriteWav(const std::filesystem::path& file, int samples = 200) {
    test::WriteWav(file, samples);
  }
  // The root is the parent of "resources", the level at which the constructor writes its files. A
  // test that removes a folder does so before it builds an engine with these options.
  platform::EngineOptions Opts(const std::string& root) {
    platform::EngineOptions o;
    o.assets_root = root;
    o.persistent_prefs = false;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }

  test::TempFolder assets;
};

// Follows one store through set-up in English, a switch to Russian and clips added by hand. The
// log capture exists before Initialize because the refused duplicate is reported during that call.
TEST_F(SoundStoreTest, LookupsFollowTheLanguage) {
  platform::Engine engine(Opts(assets.path));
  platform::LogCapture log;
  KRYSettings::UseSettingsText(R"({"locale_text_format": "none"})", "test");
  LocalizationManager::Initialize(std::make_shared<LocalizationResources>(), Language::English);
  // The store lists clips by name; decoding waits until one is played.
  for (const auto* sounds : {&LocalizationManager::storage()->nonlanguage_sounds,
                             &LocalizationManager::storage()->language_sounds})
    for (const auto& [name, clip] : *sounds)
      EXPECT_FALSE(clip->decoded()) << name;

  // Names are compared without case, so "Hello" and "hello" are one sound. The message names the
  // later one, which is refused.
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "Can't add sound [hello]"));
  const auto hello = LocalizationManager::GetSound("HELLO");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->name(), "Hello");  // the first of the two stays
  EXPECT_NE(LocalizationManager::GetSound("only english"), nullptr);
  EXPECT_EQ(LocalizationManager::GetSound("button - click")->name(), "Button - Click");
  log.Clear();
  EXPECT_EQ(LocalizationManager::GetSound("Nope"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound [Nope] not found!"));

  // A switch holds only the new language's clips.
  Languages::SetLanguage(Language::Russian);
  const auto russian = LocalizationManager::GetSound("Hello");
  ASSERT_NE(russian, nullptr);
  // 400 samples is the length of the Russian file, so this is not the English clip left over from
  // before the switch.
  EXPECT_EQ(russian->samples(), 400);
  EXPECT_EQ(LocalizationManager::GetSound("Only English"), nullptr);
  EXPECT_EQ(LocalizationManager::GetSound("ЁЖИК")->name(), "Ёжик");  // case is no part of a name
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "Can't add sound [ёжик]"));
  // Three files lie in the Russian folder, but the two that differ in case count once: Hello and
  // Ёжик remain.
  EXPECT_EQ(LocalizationManager::storage()->language_sounds.size(), 2u);

  // Adding by hand: refused twice over, then taken.
  log.Clear();
  LocalizationManager::AddSound(nullptr, true);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "You try to add the NULL AudioClip"));
  // Three samples against one in the next clip: the lookup of "TAP" finds three, so the first clip
  // was kept and the second refused.
  LocalizationManager::AddSound(platform::AudioClip::Create("Tap", 1, 8000, {1, 2, 3}), true);
  LocalizationManager::AddSound(platform::AudioClip::Create("tap", 1, 8000, {1}), true);
  EXPECT_EQ(LocalizationManager::GetSound("TAP")->samples(), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "Can't add sound [tap]"));
}

// The missing folder is no concern while English is set up; the warning comes with the switch to
// Russian and gives the full path. The switch still goes through, and the English voices are
// dropped although nothing replaces them.
TEST_F(SoundStoreTest, ADeletedVoiceFolderIsNamedWhenItsLanguageIsMadeReady) {
  std::filesystem::remove_all(std::filesystem::path(assets.path) /
                              "resources/Sounds/MultiLanguage/Russian");
  platform::Engine engine(Opts(assets.path));
  platform::LogCapture log;
  KRYSettings::UseSettingsText(R"({"locale_text_format": "none"})", "test");
  LocalizationManager::Initialize(std::make_shared<LocalizationResources>(), Language::English);
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "No voices"));
  Languages::SetLanguage(Language::Russian);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No voices for Russian: the folder " + assets.path +
                                                  "/resources/Sounds/MultiLanguage/Russian/"));
  EXPECT_EQ(LocalizationManager::GetSound("Only English"), nullptr);
  EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
}

// With the NonLanguage folder gone, a lookup that fails after set-up logs nothing, whereas the
// same name gives an error in LookupsFollowTheLanguage, where that folder holds a clip.
TEST_F(SoundStoreTest, WithoutLanguageIndependentClipsAnUnknownNameIsSilentlyNone) {
  std::filesystem::remove_all(std::filesystem::path(assets.path) / "resources/Sounds/NonLanguage");
  platform::Engine engine(Opts(assets.path));
  platform::LogCapture log;
  KRYSettings::UseSettingsText(R"({"locale_text_format": "none"})", "test");

  // Before set-up every sound call is an early access.
  EXPECT_EQ(LocalizationManager::GetSound("Hello"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "You try to get the AudioClip [Hello] early. "));
  LocalizationManager::AddSound(platform::AudioClip::Create("Tap", 1, 8000, {1}), false);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "You try to add the AudioClip [Tap] early. "));

  LocalizationManager::Initialize(std::make_shared<LocalizationResources>(), Language::English);
  // Drops the two early-access errors and whatever Initialize logged about the duplicate clip, so
  // the final count of zero entries covers the one lookup.
  log.Clear();
  EXPECT_EQ(LocalizationManager::GetSound("Nope"), nullptr);
  EXPECT_EQ(log.entries().size(), 0u);
}

}  // namespace
}  // namespace framework
