/*
 * Loads the settings record once, on first need, and serves it to the rest of the program. Init()
 * reads the text, either the one handed in or the named resource, over the defaults, then applies
 * the first-scene override, mends what the program cannot run with and passes the start-up switch
 * to AwakeStatic. Requirements and the override are remembered apart from the record, so they work
 * whether they are given before or after the load. The remaining functions derive version numbers,
 * a language index and an icon path.
 */
#include "framework/runtime/kry_settings.h"

#include <algorithm>
#include <filesystem>

#include "framework/runtime/awake_static.h"
#include "framework/runtime/utils.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace framework {

namespace {

struct SettingsState {
  // Also true after a failed read, so unreadable text is not tried again until UseSettingsText()
  // clears this.
  bool loaded = false;
  ProjectSettingsContainer record;
  bool unlocked_progress = false;
  // Kept apart from `text`, so that even an empty text handed in takes precedence over the
  // resource.
  bool has_text = false;
  // Held outside the record because a reload replaces the record.
  std::optional<std::string> first_scene_override;
  std::string text;
  std::string source;
  KRYSettings::Requirements requirements;
};

// Raises the record to what the program needs, with a warning for each correction. It never
// removes groups, and a record already mended passes unchanged, so Init() and Require() can both
// run it.
void Mend(KRYSettingsData& record, const KRYSettings::Requirements& needs,
          const std::string& source) {
  auto warn = [&](const std::string& what) {
    platform::Log::Warning("Settings \"" + source + "\": " + what);
  };
  if (record.audio_groups.size() < needs.audio_groups) {
    warn("\"audio_groups\" has " + std::to_string(record.audio_groups.size()) +
         " groups, the program plays sounds in " + std::to_string(needs.audio_groups) +
         "; the missing ones take their defaults");
    const std::vector<AudioGroupSettings> defaults = KRYSettingsData{}.audio_groups;
    // Groups already in the record stay as they are; each missing one takes the default of the
    // same index. With 1 group present, 3 needed and 2 defaults, index 1 is copied from the
    // defaults and index 2 gets {false, false, 1.f}.
    while (record.audio_groups.size() < needs.audio_groups) {
      const size_t i = record.audio_groups.size();
      record.audio_groups.push_back(i < defaults.size() ? defaults[i]
                                                        : AudioGroupSettings{false, false, 1.f});
    }
  }
  if (needs.static_awake_initialization && !record.static_awake_initialization) {
    warn(
        "\"static_awake_initialization\" is false, but the program starts through its start-up "
        "hooks; it is switched on");
    record.static_awake_initialization = true;
  }
  // The negated comparison also catches NaN, which fails every comparison. So -1, NaN and 601
  // become 10, while 0 and 600 are kept.
  if (!(record.content_wait_timeout >= 0) || record.content_wait_timeout > 600) {
    warn("\"content_wait_timeout\" " + std::to_string(record.content_wait_timeout) +
         " is not between 0 and 600 seconds; 10 applies");
    record.content_wait_timeout = 10.f;
  }
}

SettingsState& S() {
  return platform::Statics<SettingsState>();
}

}  // namespace

// The strings are the keys of the stored record, spelling included: a changed key no longer
// matches existing records, and a new member is not read until it has a line here.
void KRYSettingsData::Fields(platform::FieldVisitor& f) {
  f.Field("android_policy_url", android_policy_url);
  f.Field("ios_policy_url", ios_policy_url);
  f.Field("android_terms_url", android_terms_url);
  f.Field("ios_terms_url", ios_terms_url);
  f.Field("click_btn_sound", click_btn_sound);
  f.Field("audio_controller_debug", audio_controller_debug);
  f.Field("audio_standard_lang", audio_standard_lang);
  f.Field("audio_groups", audio_groups);
  f.Field("scene_loader_debug", scene_loader_debug);
  f.Field("transition_duration", transition_duration);
  f.Field("first_scene_name", first_scene_name);
  f.Field("video_player_scene_name", video_player_scene_name);
  f.Field("splash_video_path", splash_video_path);
  f.Field("transition_method", transition_method);
  f.Field("available_languages", available_languages);
  f.Field("localized_local_storage", localized_local_storage);
  f.Field("locale_text_format", locale_text_format);
  f.Field("localized_text_path", localized_text_path);
  f.Field("asset_bundle_storage_enabled", asset_bundle_storage_enabled);
  f.Field("global_bundle_storage_path", global_bundle_storage_path);
  f.Field("custom_global_assets_version", custom_global_assets_version);
  f.Field("asssetbundle_pathes", asssetbundle_pathes);
  f.Field("experimental_logic", experimental_logic);
  f.Field("portrait_orientation_only", portrait_orientation_only);
  f.Field("static_awake_initialization", static_awake_initialization);
  f.Field("resized_capture_hotkey", resized_capture_hotkey);
  f.Field("locking_capture_aspects", locking_capture_aspects);
  f.Field("remote_config_url", remote_config_url);
  f.Field("debug_graph", debug_graph);
  f.Field("debug_menu_code", debug_menu_code);
  f.Field("store_page_url", store_page_url);
  f.Field("android_store_page_url", android_store_page_url);
  f.Field("ios_store_page_url", ios_store_page_url);
  f.Field("android_more_games_url", android_more_games_url);
  f.Field("ios_more_games_url", ios_more_games_url);
  f.Field("content_wait_timeout", content_wait_timeout);
  f.Field("ads_debug", ads_debug);
  f.Field("ads_fill_rate", ads_fill_rate);
  f.Field("ads_load_seconds", ads_load_seconds);
  f.Field("ads_interstitial_interval", ads_interstitial_interval);
  f.Field("ads_first_session_grace", ads_first_session_grace);
  f.Field("ads_fail_to_show", ads_fail_to_show);
  f.Field("ads_video_closed_early", ads_video_closed_early);
  f.Field("ads_creative_id", ads_creative_id);
  f.Field("ads_network", ads_network);
  f.Field("ads_close_after", ads_close_after);
}

// Two values are special: 4294967295 (the largest uint32_t) gives 1, and 0 derives the number from
// the application version, so "1.2.3" gives 123. Others are used as they are.
uint32_t KRYSettingsData::global_assets_version() const {
  if (custom_global_assets_version == 4294967295u) return 1;
  if (custom_global_assets_version == 0)
    return ConstSettings::GetVersionNumber(platform::Application::version());
  return custom_global_assets_version;
}

// For 4294967295 the folder is empty although the version is 1; otherwise it is the version in
// digits, such as "123".
std::string KRYSettingsData::global_assets_version_folder() const {
  if (custom_global_assets_version == 4294967295u) return {};
  return std::to_string(global_assets_version());
}

// None is turned away before the search, so it gives -1 even if the list contains it. For a
// duplicate the first position counts.
int KRYSettingsData::IndexOfLocalStorage(Language lang) const {
  if (lang == Language::None) return -1;
  const auto it = std::find(localized_local_storage.begin(), localized_local_storage.end(), lang);
  return it == localized_local_storage.end()
             ? -1
             : static_cast<int>(it - localized_local_storage.begin());
}

// Only stores the text; the current record stays in force until the next Init() or settings() call
// parses the new one.
void KRYSettings::UseSettingsText(std::string json_text, std::string source) {
  auto& s = S();
  s.has_text = true;
  s.text = std::move(json_text);
  s.source = std::move(source);
  s.loaded = false;
}

void KRYSettings::Init() {
  auto& s = S();
  if (s.loaded) return;
  // Set before the work, so a call to settings() during the load returns at once instead of
  // starting another load.
  s.loaded = true;
  // Starts from the defaults, so nothing of an earlier record survives a reload.
  s.record = ProjectSettingsContainer{};
  std::optional<std::string> text;
  std::string source = kResourceName;
  if (s.has_text) {
    text = s.text;
    source = s.source;
  } else {
    text = platform::Resources::LoadText(kResourceName);
    // The located file only makes the warnings more precise; the text has already been loaded by
    // name.
    if (std::string file = platform::Resources::Locate(kResourceName); !file.empty())
      source = std::move(file);
  }
  // No record at all is normal: the defaults apply.
  if (text) {
    std::string error;
    // Read into a separate object, so a record that fails halfway leaves no partial values behind.
    ProjectSettingsContainer loaded;
    if (platform::ReadRecord(
            *text, [&](platform::FieldVisitor& f) { loaded.Fields(f); }, source, &error))
      s.record = std::move(loaded);
    else
      platform::Log::Warning("Settings \"" + source + "\" are unreadable (" + error +
                             "); defaults apply");
  }
  // After the read, so the override wins over the text.
  if (s.first_scene_override) s.record.first_scene_name = *s.first_scene_override;
  Mend(s.record, s.requirements, source);
  // Must follow Mend(), which may have switched this flag on.
  AwakeStatic::SetEnabled(s.record.static_awake_initialization);
}

// Replaces the earlier requirements instead of merging with them. Before the load they are only
// stored, for Init() to apply; afterwards the loaded record is mended at once.
void KRYSettings::Require(Requirements requirements) {
  auto& s = S();
  s.requirements = requirements;
  if (!s.loaded) return;
  Mend(s.record, s.requirements, s.has_text ? s.source : kResourceName);
  AwakeStatic::SetEnabled(s.record.static_awake_initialization);
}

void KRYSettings::OverrideFirstScene(std::string scene_name) {
  auto& s = S();
  s.first_scene_override = std::move(scene_name);
  if (s.loaded) s.record.first_scene_name = *s.first_scene_override;
}

// The reference is to the shared record itself, so a later reload, override or Require() changes
// what its holder sees.
const KRYSettingsData& KRYSettings::settings() {
  Init();
  return S().record;
}

bool KRYSettings::AllowedAssetBundles() {
  return settings().asset_bundle_storage_enabled;
}
// Not part of the record: reading it does not trigger a load, and a reload does not reset it.
bool KRYSettings::isUnlockedProgress() {
  return S().unlocked_progress;
}
void KRYSettings::SetUnlockedProgress(bool unlocked) {
  S().unlocked_progress = unlocked;
}

uint32_t ConstSettings::GetVersionNumber() {
  return GetVersionNumber(platform::Application::version());
}

// Joins the digits and skips everything else: "1.2.3" gives 123. Text without digits gives 1, and
// so does a number too large for uint32_t.
uint32_t ConstSettings::GetVersionNumber(std::string_view version_str) {
  uint64_t value = 0;
  bool any = false;
  for (char c : version_str) {
    if (c < '0' || c > '9') continue;
    any = true;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
    // 4294967295 still passes; 4294967296 gives 1.
    if (value > 4294967295ull) return 1;
  }
  return any ? static_cast<uint32_t>(value) : 1;
}

// Creates the icon folder but not the icon, and does not check that the file exists. An empty
// alias or a folder that cannot be created gives an empty path.
std::string ConstSettings::GetStorageIconPath(std::string_view alias) {
  if (alias.empty()) return {};
  const std::string folder =
      platform::Application::persistentDataPath() + "/" + cacheIconsFolder + "/";
  try {
    std::filesystem::create_directories(folder);
  } catch (const std::exception& e) {
    Utils::LogException(e, "Create storage icon");
    return {};
  }
  // Only the part before the first slash names the file: "shop/item" gives "shop.png". Without a
  // slash find() returns npos and substr() takes the whole alias.
  const auto slash = alias.find('/');
  return folder + std::string(alias.substr(0, slash)) + ".png";
}

}  // namespace framework
