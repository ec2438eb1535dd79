/*
 * Checks how a PathInfo, a prefix and postfix pair, turns into a resource name or a full bundle
 * path. The language goes between the two parts, and the settings decide whether that language is
 * stored locally, which root the main path uses and which version folder applies. Tests therefore
 * call Settings() before asking for paths, and a later call replaces the earlier record.
 */
#include "framework/runtime/path_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "framework/runtime/kry_settings.h"
#include "platform/core/engine.h"

namespace framework {
namespace {

using L = Language;

class PathInfoTest : public ::testing::Test {
 protected:
  // Static because the engine member is initialised from it. The assets root reappears at the
  // front of the local paths expected further down.
  static platform::EngineOptions Opts() {
    platform::EngineOptions o;
    o.assets_root = "/opt/rc/assets";
    o.persistent_prefs = false;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }
  // Adds the outer braces, so callers pass bare fields.
  static void Settings(const std::string& fields) {
    KRYSettings::UseSettingsText("{" + fields + "}", "test");
  }

  platform::Engine engine{Opts()};
};

TEST_F(PathInfoTest, UniqueAndMainPaths) {
  Settings(R"("global_bundle_storage_path": "https://cdn.example/game/")");
  PathInfo p("x");
  EXPECT_EQ(p.prefix, "");
  EXPECT_TRUE(p.IsUnique());
  p.SetUnique(false);
  // SetUnique(false) works by writing "main" into the prefix. GetRoot then answers with
  // global_bundle_storage_path from the settings instead of the prefix itself.
  EXPECT_EQ(p.prefix, "main");
  EXPECT_FALSE(p.IsUnique());
  EXPECT_EQ(p.GetRoot(), "https://cdn.example/game/");
  EXPECT_TRUE(p.IsHttps());
  EXPECT_FALSE(PathInfo("x", false).IsUnique());
  EXPECT_EQ(PathInfo("Texts/", ".json").ToString(), "Texts/.json");
}

TEST_F(PathInfoTest, LocallyStoredLanguagesUseTheResourceFolder) {
  Settings(R"("localized_local_storage": ["Russian"])");
  const PathInfo p("https://cdn.example/a/b/Texts/", ".json");
  // A locally stored language has no root, which is nullopt and not an empty string.
  EXPECT_EQ(p.GetRoot(L::Russian), std::nullopt);
  EXPECT_TRUE(p.IsLocal(L::Russian));
  EXPECT_FALSE(p.IsHttps(L::Russian));
  // With false as second argument the local-storage list is ignored and the prefix alone decides.
  EXPECT_TRUE(p.IsHttps(L::Russian, false));
  EXPECT_TRUE(p.IsHttps(L::English));
  EXPECT_TRUE(p.IsHttps(L::None));  // None is never stored locally

  struct Case {
    L lang;
    bool allow_local;
    bool force_local;
    const char* expected;
  };
  const Case cases[] = {
      {L::Russian, true, false, "Texts/russian.json"},
      {L::Russian, false, false, "https://cdn.example/a/b/Texts/russian.json"},
      {L::English, true, false, "https://cdn.example/a/b/Texts/english.json"},
      {L::English, true, true, "Texts/english.json"},
      {L::None, true, true, "Texts/.json"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(p.PathResource(c.lang, c.allow_local, c.force_local), c.expected)
        << LanguageName(c.lang) << c.allow_local << c.force_local;
  // Too few folders to shorten: the root stays.
  EXPECT_EQ(PathInfo("Texts/", "").PathResource(L::Russian), "Texts/russian");
  EXPECT_EQ(PathInfo("", ".txt").PathResource(L::Russian, true, true), "russian.txt");
}

TEST_F(PathInfoTest, BuildingPaths) {
  Settings(R"("localized_local_storage": ["Russian"])");
  const PathInfo remote("https://cdn.example/t/", ".json");
  const PathInfo local("", ".json");
  struct Case {
    const PathInfo* path;
    L lang;
    const char* local_root;
    const char* platform;
    const char* version;
    const char* expected;
  };
  // A local path takes the given root and platform folder but drops the version, so "12" vanishes
  // in the R rows. An empty platform leaves no folder either.
  const Case cases[] = {
      {&remote, L::English, "R", "AndroidBundles", "12",
       "https://cdn.example/t/AndroidBundles/12/english.json"},
      // Remote: the local root is never part of it, and an empty version leaves no folder.
      {&remote, L::English, "R", "AndroidBundles", "",
       "https://cdn.example/t/AndroidBundles/english.json"},
      {&local, L::English, "R", "AndroidBundles", "12", "R/AndroidBundles/english.json"},
      {&local, L::None, "R", "", "12", "R/.json"},
      {&remote, L::Russian, "R", "iOSBundles", "3", "R/iOSBundles/russian.json"},  // stored here
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.path->Path(c.lang, c.local_root, c.platform, c.version), c.expected);
}

TEST_F(PathInfoTest, ThisPlatformsPathsUseTheDataFolderAndTheVersionFolder) {
  Settings(R"("custom_global_assets_version": 4294967295)");
  EXPECT_EQ(PathInfo::GetVersionFolder(), "");
  // The postfix follows the language directly, so "/t.json" turns the language into a folder.
  EXPECT_EQ(PathInfo("", "/t.json").Path(L::English),
            "/opt/rc/assets/LinuxPlayerBundles/english/t.json");
  Settings(R"("custom_global_assets_version": 7)");
  EXPECT_EQ(PathInfo::GetVersionFolder(), "7");
  EXPECT_EQ(PathInfo("https://h/", ".json").Path(L::English),
            "https://h/LinuxPlayerBundles/7/english.json");
  // An explicit platform and version win over the running platform and the 7 from the settings.
  EXPECT_EQ(PathInfo("https://h/", ".json").Path(L::English, "AndroidBundles", "8"),
            "https://h/AndroidBundles/8/english.json");
}

TEST_F(PathInfoTest, PlatformFolders) {
  using P = platform::RuntimePlatform;
  EXPECT_EQ(PathInfo::GetPlatformFolderName(P::Android), "AndroidBundles");
  EXPECT_EQ(PathInfo::GetPlatformFolderName(P::IPhonePlayer), "iOSBundles");
  EXPECT_EQ(PathInfo::GetPlatformFolderName(P::OSXPlayer), "StandaloneOSXBundles");
  EXPECT_EQ(PathInfo::GetPlatformFolderName(P::WindowsPlayer), "StandaloneWindowsBundles");
  EXPECT_EQ(PathInfo::GetPlatformFolderName(P::LinuxPlayer), "LinuxPlayerBundles");
  // Without an argument the running platform decides, here Linux.
  EXPECT_EQ(PathInfo::GetPlatformFolderName(), "LinuxPlayerBundles");
}

TEST_F(PathInfoTest, EqualityAndHash) {
  const PathInfo a("https://h/", "x"), b("https://h/", "x");
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_NE(a, PathInfo("https://h/", "X"));
  EXPECT_NE(a, PathInfo("https://h/x", ""));  // the split matters, not the joined text
  // Four values go in and three stay: a and b are equal, while the unique "x" and the main "x"
  // differ in their prefix.
  std::unordered_set<PathInfo> set{a, b, PathInfo("x"), PathInfo("x", false)};
  EXPECT_EQ(set.size(), 3u);
}

TEST_F(PathInfoTest, TheSettingsCarryTheLocalizationFields) {
  Settings(R"("available_languages": ["Russian", "French"], "localized_local_storage": ["French"],
    "locale_text_format": "XmlSingleRoot",
    "localized_text_path": {"prefix": "https://h/Text", "postfix": "_v2"})");
  const KRYSettingsData& s = KRYSettings::settings();
  EXPECT_EQ(s.available_languages, (std::vector<L>{L::Russian, L::French}));
  EXPECT_EQ(s.localized_local_storage, std::vector<L>{L::French});
  EXPECT_EQ(s.locale_text_format, TextFormat::XmlSingleRoot);
  // The nested object maps to both parts of a PathInfo, so comparing with a hand-built one checks
  // prefix and postfix together.
  EXPECT_EQ(s.localized_text_path, PathInfo("https://h/Text", "_v2"));
}

}  // namespace
}  // namespace framework
