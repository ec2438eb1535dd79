/*
 * Checks how a JSON settings text becomes the record that settings() returns, how that record
 * drives the static-awake switch and the debug channels, and how version numbers and icon paths
 * are derived. The tests that read settings or logs build an engine on the stack first, because
 * these static helpers take no engine argument. A text goes in through UseSettingsText, may be
 * mended by Require, and is read back through settings().
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "framework/runtime/awake_static.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/engine.h"

namespace framework {
namespace {

using platform::LogLevel;

// The missing assets folder makes settings() fall back to built-in defaults unless a test supplies
// a text. VersionFolders expects this version to come back as 1012, so changing it breaks that
// test.
platform::EngineOptions Options(bool debug_build = false) {
  platform::EngineOptions o;
  o.assets_root = "/nonexistent";  // no "ProjectSettings" resource
  o.persistent_prefs = false;
  o.is_debug_build = debug_build;
  o.version = "1.0.12";
  return o;
}

TEST(KRYSettings, DefaultsWithoutResource) {
  platform::Engine engine(Options());
  AwakeStatic::SetEnabled(false);  // the settings load must overwrite it
  const KRYSettingsData& s = KRYSettings::settings();
  EXPECT_EQ(s.first_scene_name, "MainMenu");
  EXPECT_FLOAT_EQ(s.transition_duration, 0.5f);
  EXPECT_EQ(s.transition_method, TransitionMethod::Tween);
  EXPECT_EQ(s.available_languages, (std::vector<Language>{Language::English, Language::Russian}));
  ASSERT_EQ(s.audio_groups.size(), 3u);
  EXPECT_TRUE(s.audio_groups[2].isMusicLike);
  EXPECT_FLOAT_EQ(s.audio_groups[0].volume_multiplier, 0.8f);
  EXPECT_EQ(s.localized_text_path.prefix, "LanguageText/Text");
  EXPECT_TRUE(AwakeStatic::enabled());
  // Done() throws while the switch is off, so a quiet return confirms that the default turned it
  // back on.
  EXPECT_NO_THROW(AwakeStatic::Done());
}

TEST(KRYSettings, ReadsTextWithNamesAndKeepsMissingFields) {
  platform::Engine engine(Options());
  platform::LogCapture log;
  // One text covers several outcomes: enums given by name, a language given as the number 10 that
  // must come out as English, a string where a number belongs, and fields left out.
  KRYSettings::UseSettingsText(R"({"first_scene_name": "StartMenu", "transition_method": "None",
      "available_languages": ["Russian", 10], "locale_text_format": "XmlSingleRoot",
      "static_awake_initialization": false, "transition_duration": "slow"})",
                               "test");
  const KRYSettingsData& s = KRYSettings::settings();
  EXPECT_EQ(s.first_scene_name, "StartMenu");
  EXPECT_EQ(s.transition_method, TransitionMethod::None);
  EXPECT_EQ(s.available_languages, (std::vector<Language>{Language::Russian, Language::English}));
  EXPECT_EQ(s.locale_text_format, TextFormat::XmlSingleRoot);
  EXPECT_FLOAT_EQ(s.transition_duration, 0.5f);  // wrong type: default kept, with a warning
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "transition_duration"));
  EXPECT_EQ(s.click_btn_sound, "Button - Click");
  EXPECT_FALSE(AwakeStatic::enabled());
  EXPECT_THROW(AwakeStatic::Done(), SkipAwakeStatic);
  // EXPECT_THROW proves only the type, so a second call is caught by hand to compare the message.
  try {
    AwakeStatic::Done();
  } catch (const SkipAwakeStatic& e) {
    EXPECT_STREQ(e.what(), "by KRY Settings.");
  }
}

// What the game cannot run without is mended where the record is read, naming file and field.
TEST(KRYSettings, ARecordShortOfTheRequirementsIsMendedWithAWarning) {
  struct Case {
    const char* text;
    const char* field;  // named in the warning; none: no warning
  };
  const Case cases[] = {
      {R"({"audio_groups": []})", "audio_groups"},
      {R"({"audio_groups": [{"isMusicLike": true, "isSoloGroup": true, "volume_multiplier": 1}]})",
       "audio_groups"},
      {R"({"static_awake_initialization": false})", "static_awake_initialization"},
      {R"({"content_wait_timeout": -1})", "content_wait_timeout"},
      {R"({"content_wait_timeout": 1e9})", "content_wait_timeout"},
      {R"({"content_wait_timeout": 2.5})", nullptr},
  };
  // A new engine and capture for each row keep one case's warnings out of the next count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::Engine engine(Options());
    platform::LogCapture log;
    KRYSettings::UseSettingsText(c.text, "mine.json");
    // Require runs after the text is set and before the record is read, so the checks below see
    // three groups and the awake switch on, even where the text says false.
    KRYSettings::Require({.audio_groups = 3, .static_awake_initialization = true});
    const KRYSettingsData& s = KRYSettings::settings();
    ASSERT_EQ(s.audio_groups.size(), 3u);
    EXPECT_TRUE(s.audio_groups[2].isMusicLike);
    EXPECT_FLOAT_EQ(s.audio_groups[1].volume_multiplier, 1.f);
    EXPECT_TRUE(AwakeStatic::enabled());
    // Both -1 and 1e9 must end up inside 0 to 600, while 2.5 already lies there and must raise no
    // warning.
    EXPECT_GE(s.content_wait_timeout, 0.f);
    EXPECT_LE(s.content_wait_timeout, 600.f);
    if (c.field)
      EXPECT_TRUE(log.Contains(LogLevel::Warning,
                               std::string("Settings \"mine.json\": \"") + c.field + "\""));
    else
      EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  }
}

TEST(KRYSettings, MalformedTextFallsBackToDefaults) {
  platform::Engine engine(Options());
  platform::LogCapture log;
  KRYSettings::UseSettingsText("{not json", "broken.json");
  EXPECT_EQ(KRYSettings::settings().first_scene_name, "MainMenu");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "broken.json"));
}

TEST(KRYSettings, VersionFolders) {
  platform::Engine engine(Options());
  struct Case {
    uint32_t custom;
    uint32_t version;
    const char* folder;
  };
  // The largest uint32 gives version 1 and no folder, 0 falls back to the engine's version 1.0.12
  // and gives 1012, and an ordinary number such as 7 is used as it is.
  for (const Case& c : {Case{4294967295u, 1, ""}, Case{0, 1012, "1012"}, Case{7, 7, "7"}}) {
    KRYSettingsData d;
    d.custom_global_assets_version = c.custom;
    EXPECT_EQ(d.global_assets_version(), c.version) << c.custom;
    EXPECT_EQ(d.global_assets_version_folder(), c.folder) << c.custom;
  }
}

TEST(ConstSettings, GetVersionNumber) {
  struct Case {
    const char* text;
    uint32_t number;
  };
  // Digits are joined across separators, so 1.0.12 gives 1012 and v2-rc3 gives 23. Text without
  // digits gives 1, as does 99999999999, which exceeds a uint32; 4294967295 just fits and is kept.
  for (const Case& c : {Case{"1.0.12", 1012}, Case{"", 1}, Case{"beta", 1}, Case{"v2-rc3", 23},
                        Case{"99999999999", 1}, Case{"4294967295", 4294967295u}})
    EXPECT_EQ(ConstSettings::GetVersionNumber(c.text), c.number) << c.text;
}

TEST(ConstSettings, StorageIconPath) {
  // The process id keeps parallel test runs from sharing the folder.
  const std::string dir = testing::TempDir() + "/icons_" + std::to_string(::getpid());
  platform::EngineOptions o = Options();
  o.data_dir = dir;
  platform::Engine engine(std::move(o));
  EXPECT_EQ(ConstSettings::GetStorageIconPath(""), "");
  // Text from the slash on is dropped, leaving cafe.png. Nothing in the test creates the KRYPromo
  // folder, so the call itself must do it.
  EXPECT_EQ(ConstSettings::GetStorageIconPath("cafe/extra"), dir + "/KRYPromo/cafe.png");
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/KRYPromo"));
  std::filesystem::remove_all(dir);
}

TEST(KRYDebug, ChannelSwitchesAndTags) {
  platform::Engine engine(Options(/*debug_build=*/false));
  KRYSettings::UseSettingsText(R"({"scene_loader_debug": true})", "test");
  // Opened after the settings are handed over, so that the entry count covers the calls below.
  platform::LogCapture log;
  KRYDebugExtensions::Log(KRYDebug::SceneLoader, "one");
  KRYDebugExtensions::SetEnabled(KRYDebug::SceneLoader, false);
  KRYDebugExtensions::Log(KRYDebug::SceneLoader, "two");
  KRYDebugExtensions::Warning(KRYDebug::SceneLoader, "three");
  KRYDebugExtensions::Error(KRYDebug::SceneLoader, "four");
  // A release build drops information of the channels that follow the build type.
  for (KRYDebug t : {KRYDebug::Game, KRYDebug::ADS, KRYDebug::AssetBundles, KRYDebug::Localization})
    KRYDebugExtensions::Log(t, "dropped");
  KRYDebugExtensions::Log(KRYDebug::Audio, "dropped");  // audio_controller_debug is false
  // Messages one, three and four remain: switching a channel off silences Log but neither Warning
  // nor Error.
  ASSERT_EQ(log.entries().size(), 3u);
  EXPECT_EQ(log.entries()[0].text, "KRY SceneLoader \u25BA one");
  EXPECT_EQ(log.entries()[1].level, LogLevel::Warning);
  EXPECT_EQ(log.entries()[1].text, "KRY SceneLoader \u25BA three");
  EXPECT_EQ(log.entries()[2].level, LogLevel::Error);
}

TEST(KRYDebug, DevelopmentBuildWritesBuildChannels) {
  platform::Engine engine(Options(/*debug_build=*/true));
  platform::LogCapture log;
  // An object passed to Log is written as its type name, here Target, directly before the text.
  struct Target {};
  KRYDebugExtensions::Log(KRYDebug::Game, Target{}, ": hello");
  KRYDebugExtensions::Exception(KRYDebug::ADS, "failed", std::runtime_error("boom"));
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].text, "KRY Game \u25BA Target: hello");
  EXPECT_EQ(log.entries()[1].level, LogLevel::Exception);
  EXPECT_EQ(log.entries()[1].text, "KRY ADS \u25BA failed runtime_error - boom");
  EXPECT_EQ(KRYDebugExtensions::GetColoredTag("KRY Audio", "8604CC"),
            "<color=#8604CC><b>KRY Audio \u25BA </b></color>");
}

}  // namespace
}  // namespace framework
