#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/runtime/path_info.h"
#include "framework/values/audio_group_settings.h"
#include "framework/values/language.h"
#include "framework/values/text_format.h"
#include "framework/values/transition_method.h"
#include "platform/core/input.h"

namespace framework {

// The framework's project-wide configuration, read once from the resource "ProjectSettings".
// Fields are in declaration order with the values a new record holds.
struct KRYSettingsData {
  std::string android_policy_url = "https://rollercafe.example/privacy/android";
  std::string ios_policy_url = "https://rollercafe.example/privacy/ios";
  std::string android_terms_url = "https://rollercafe.example/terms/android";
  std::string ios_terms_url = "https://rollercafe.example/terms/ios";
  std::string click_btn_sound = "Button - Click";
  bool audio_controller_debug = false;
  Language audio_standard_lang = Language::Russian;
  std::vector<AudioGroupSettings> audio_groups = {
      {false, false, 0.8f}, {false, false, 1.0f}, {true, true, 0.3f}};
  bool scene_loader_debug = false;
  float transition_duration = 0.5f;
  std::string first_scene_name = "MainMenu";
  std::string video_player_scene_name = "VideoPlayer";
  std::string splash_video_path;
  TransitionMethod transition_method = TransitionMethod::Tween;
  std::vector<Language> available_languages = {Language::English, Language::Russian};
  std::vector<Language> localized_local_storage;
  TextFormat locale_text_format = TextFormat::none;
  PathInfo localized_text_path{"LanguageText/Text", ""};
  bool asset_bundle_storage_enabled = false;
  std::string global_bundle_storage_path;
  uint32_t custom_global_assets_version = 4294967295u;
  std::vector<PathInfo> asssetbundle_pathes;
  bool experimental_logic = false;
  bool portrait_orientation_only = false;
  bool static_awake_initialization = true;
  platform::KeyCode resized_capture_hotkey = platform::KeyCode::F12;
  bool locking_capture_aspects = false;
  // Where a phone's remote configuration is fetched from: an https:// address or a local JSON
  // file; empty: nothing is fetched.
  std::string remote_config_url;
  bool debug_graph = false;  // draw the walkway graphs over the world
  // How long, in real seconds, the start waits in all for downloaded content (text tables)
  // before it plays on with what the application holds; the downloads may finish later. 0: no
  // limit but the downloads' own time-out.
  float content_wait_timeout = 10.f;
  // The application's page in the store, opened (past the parental gate) to rate it; only an
  // https:// address is ever opened.
  std::string store_page_url = "https://rollercafe.example/store";
  // Per store platform; an empty store page falls back to store_page_url. The grown-ups'
  // corner shows a link only when its address is https://.
  std::string android_store_page_url = "https://rollercafe.example/store/android";
  std::string ios_store_page_url = "https://rollercafe.example/store/ios";
  std::string android_more_games_url = "https://rollercafe.example/games/android";
  std::string ios_more_games_url = "https://rollercafe.example/games/ios";
  // The digits that open the hidden diagnostics menu; empty (a record without it): it stays shut.
  std::string debug_menu_code;
  // The phone's advertising mediation service (the local stand-in of `--platform` runs).
  bool ads_debug = false;
  float ads_fill_rate = 1.f;
  float ads_load_seconds = 2.f;
  float ads_interstitial_interval = 180.f;  // at least this long between two interstitials
  float ads_first_session_grace = 600.f;    // none this long into the very first session
  bool ads_fail_to_show = false;
  bool ads_video_closed_early = false;
  std::string ads_creative_id = "house-test-1";
  std::string ads_network = "HouseTestAds";
  float ads_close_after = 1.5f;  // an interstitial's close button works after this (at most 5)

  // 1 when the custom version is the "none" value, the application version's digits when it
  // is 0, else the custom version.
  uint32_t global_assets_version() const;
  // Empty when no version folder is used, else the decimal version.
  std::string global_assets_version_folder() const;
  // The place of `lang` in localized_local_storage; -1 when it is not there (always for None).
  int IndexOfLocalStorage(Language lang) const;

  void Fields(platform::FieldVisitor& f);
};

// The stored form of the record; it adds nothing.
struct ProjectSettingsContainer : KRYSettingsData {};

class KRYSettings {
 public:
  static constexpr const char* kResourceName = "ProjectSettings";

  // The loaded record; loads it on first use.
  static const KRYSettingsData& settings();
  static void Init();
  static bool AllowedAssetBundles();
  // Switched only from the diagnostics menu; nothing else reads it.
  static bool isUnlockedProgress();
  static void SetUnlockedProgress(bool unlocked);

  // Reads the record from this JSON text instead of the resource (the --settings option).
  static void UseSettingsText(std::string json_text, std::string source);
  // Keeps first_scene_name at this value whatever the record says (the --first-scene option).
  static void OverrideFirstScene(std::string scene_name);

  // What the program cannot run without. A record short of it is mended when it is read, with
  // a warning naming the file and the field: missing audio groups take their defaults, and the
  // start-up hooks are switched back on.
  struct Requirements {
    size_t audio_groups = 0;
    bool static_awake_initialization = false;
  };
  static void Require(Requirements requirements);
};

// Fixed constants and small derivations.
class ConstSettings {
 public:
  static constexpr const char* version = "7.9.5";
  static constexpr const char* cacheIconsFolder = "KRYPromo";

  static uint32_t GetVersionNumber();
  // All decimal digits joined; 1 for an empty string, no digits, or a number too large.
  static uint32_t GetVersionNumber(std::string_view version_str);
  // Empty for an empty alias; otherwise <data>/KRYPromo/<alias up to its first "/">.png, with
  // the folder created (empty, with the exception logged, when that fails).
  static std::string GetStorageIconPath(std::string_view alias);
};

}  // namespace framework
