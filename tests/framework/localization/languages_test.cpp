/*
 * Checks how Languages picks a language from the offered list, the stored choice and the device
 * locale, and how it maps, indexes and saves languages. The fixture boots no scene: a test sets
 * these inputs through Offer, Device and Store, then calls the static methods of Languages
 * directly. The inputs live in the engine and the settings, so within a table-driven loop a value
 * stays until a later row overwrites it. The two tests that read messages back from the log
 * capture turn the Localization debug switch on first.
 */
#include "framework/localization/languages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/localization/localization_manager.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace framework {
namespace {

using platform::SystemLanguage;
using L = Language;

// Languages work from the settings, the stored choice and the device locale alone.
class LanguagesTest : public ::testing::Test {
 protected:
  // The clock is simulated and preferences are not persistent, so neither real time nor a choice
  // left by an earlier run can change a result.
  static platform::EngineOptions Opts() {
    platform::EngineOptions o;
    o.assets_root = RC_FIXTURES_DIR "/../../assets";
    o.persistent_prefs = false;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }
  // Both arguments are pasted into the JSON as they are: `languages` is the inside of the array,
  // quotes included, and `more` must start with a comma to continue the object.
  void Offer(const std::string& languages, const std::string& more = "") {
    KRYSettings::UseSettingsText(
        R"({"locale_text_format": "none", "available_languages": [)" + languages + "]" + more + "}",
        "test");
  }
  void Device(const char* locale) { engine.app().system_language = locale; }
  void Store(L lang) {
    platform::PlayerPrefs::SetInt(Languages::settings_lang_pref, static_cast<int>(lang));
  }

  // Declared before the log capture, so the engine is built first and outlives it.
  platform::Engine engine{Opts()};
  platform::LogCapture log;
};

// With the check on, a stored choice counts only while it is offered; otherwise the device
// language or its override is taken, and failing both the first offered one. For ca_ES, Catalan
// becomes Spanish, which is neither offered nor overridden, so English results. With the check
// off, the list does not limit the answer: de_DE gives German, and C gives the bare value 42.
TEST_F(LanguagesTest, DetectLanguage) {
  struct Case {
    const char* offered;
    L stored;
    const char* locale;
    bool check;
    L expected;
  };
  const Case cases[] = {
      {R"("English", "Russian")", L::None, "uk_UA.UTF-8", true, L::Russian},
      {R"("English", "Russian")", L::None, "be_BY", true, L::Russian},
      {R"("English", "Russian")", L::None, "lv_LV", true, L::Russian},
      {R"("English", "Russian")", L::None, "ca_ES.UTF-8", true,
       L::English},  // Spanish, no override
      {R"("French", "German")", L::None, "ja_JP", true, L::French},
      {R"("English", "Russian")", L::German, "ru_RU", true, L::Russian},   // stale choice ignored
      {R"("English", "Russian")", L::Russian, "en_GB", true, L::Russian},  // choice wins
      {R"("English", "Russian")", L::None, "C", true, L::English},
      {R"("English", "Russian")", L::None, "de_DE", false, L::German},  // unchecked
      {R"("English", "Russian")", L::None, "zh_TW.UTF-8", false, L::Chinese},
      {R"("English", "Russian")", L::None, "C", false, static_cast<L>(42)},
      {"", L::None, "fr_FR", true, L::English},
      {R"("Russian", "German")", L::None, "fr_FR", true, L::Russian},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.offered) + " / " + c.locale);
    Offer(c.offered);
    Device(c.locale);
    // Stored even when it is None: an earlier row stores Russian, which would otherwise still win
    // in the C row, where English is expected.
    Store(c.stored);
    EXPECT_EQ(Languages::DetectLanguage(c.check), c.expected);
  }
}

TEST_F(LanguagesTest, TheDeviceLanguageIsLogged) {
  Offer(R"("English")");
  KRYDebugExtensions::SetEnabled(KRYDebug::Localization, true);
  Device("uk_UA");
  // The device's own language is returned and logged: neither the override to Russian nor the
  // offered list, which holds English alone, is applied here.
  EXPECT_EQ(Languages::GetSystemLanguage(), L::Ukrainian);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Device language is Ukrainian"));
}

// The next language follows the current one in offered order and wraps round: with French at the
// end of English, Russian, French it is English again. An empty list still has English as its main
// language, while Russian, having no place in it, is its own successor.
TEST_F(LanguagesTest, MainAndNextLanguage) {
  struct Case {
    const char* offered;
    const char* device;  // the current language, with nothing ready and nothing stored
    L main;
    L next;
  };
  const Case cases[] = {
      {R"("English", "Russian", "French")", "fr_FR", L::English, L::English},
      {R"("English", "Russian", "French")", "en_US", L::English, L::Russian},
      {R"("Russian", "French")", "de_DE", L::Russian, L::German},  // not offered: itself
      {"", "ru_RU", L::English, L::Russian},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered);
    Offer(c.offered);
    Device(c.device);
    EXPECT_EQ(Languages::GetMainLanguage(), c.main);
    EXPECT_EQ(Languages::GetNextLanguage(), c.next);
  }
}

TEST_F(LanguagesTest, OverridesFiltersAndFaith) {
  for (auto [from, to] : std::vector<std::pair<L, L>>{{L::Belarusian, L::Russian},
                                                      {L::Latvian, L::Russian},
                                                      {L::Lithuanian, L::Russian},
                                                      {L::Ukrainian, L::Russian},
                                                      {L::Estonian, L::Estonian},
                                                      {L::None, L::None}})
    EXPECT_EQ(Languages::GetOverrideLanguage(from), to) << LanguageName(from);
  // This mapping works on SystemLanguage, apart from the overrides above: both Chinese variants
  // fold into Chinese, and Unknown passes through unchanged.
  for (auto [from, to] : std::vector<std::pair<SystemLanguage, SystemLanguage>>{
           {SystemLanguage::Catalan, SystemLanguage::Spanish},
           {SystemLanguage::ChineseSimplified, SystemLanguage::Chinese},
           {SystemLanguage::ChineseTraditional, SystemLanguage::Chinese},
           {SystemLanguage::Unknown, SystemLanguage::Unknown},
           {SystemLanguage::Russian, SystemLanguage::Russian}})
    EXPECT_EQ(Languages::FinlterNotSupported(from), to) << static_cast<int>(from);
  for (auto [locale, muslim] : std::vector<std::pair<const char*, bool>>{
           {"ar_EG", true}, {"id_ID", true}, {"tr_TR", true}, {"ru_RU", false}, {"C", false}}) {
    Device(locale);
    EXPECT_EQ(Languages::IsMuslim(), muslim) << locale;
  }
  // Afrikaans gives None rather than a main or default language, so callers of GetOSLanguage must
  // be ready for None.
  Device("af_ZA");
  EXPECT_EQ(Languages::GetOSLanguage(), L::None);
}

// The index counts within localized_local_storage, not within the offered languages: Russian is
// second on offer but first here, hence 0. A language missing from that list gives -1.
TEST_F(LanguagesTest, LocalStorageIndex) {
  Offer(R"("English", "Russian")", R"(, "localized_local_storage": ["Russian", "English"])");
  EXPECT_EQ(Languages::IndexOfLocalStorage(L::Russian), 0);
  EXPECT_EQ(Languages::IndexOfLocalStorage(L::English), 1);
  EXPECT_EQ(Languages::IndexOfLocalStorage(L::French), -1);
  EXPECT_EQ(Languages::IndexOfLocalStorage(L::None), -1);
  EXPECT_TRUE(Languages::IsLocalStorage(L::English));
  EXPECT_FALSE(Languages::IsLocalStorage(L::None));
}

TEST_F(LanguagesTest, SaveSettingStoresTheChoiceAndSavesAtTheNextFrame) {
  Offer(R"("English", "Russian")");
  Languages::SaveSetting(L::Russian);
  // The number is written out instead of cast from the enum, so renumbering Language, which would
  // change the meaning of stored choices, fails here.
  EXPECT_EQ(platform::PlayerPrefs::GetInt(Languages::settings_lang_pref), 30);
  Device("en_US");
  EXPECT_EQ(Languages::DetectLanguage(), L::Russian);
}

TEST_F(LanguagesTest, SetLanguageLogsAndAsksTheStore) {
  Offer(R"("English", "Russian")");
  KRYDebugExtensions::SetEnabled(KRYDebug::Localization, true);
  // Gives the manager a store with English as its language, from which the switch to Russian
  // starts. With the text format none there is no table to wait for, so no frame has to run before
  // the checks.
  LocalizationManager::Initialize(std::make_shared<LocalizationResources>(), L::English);
  Languages::SetLanguage(L::Russian);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "SetLanguage: Russian"));
  EXPECT_EQ(Languages::GetLanguage(), L::Russian);
  EXPECT_EQ(Languages::GetLanguageName(), "Russian");
}

}  // namespace
}  // namespace framework
