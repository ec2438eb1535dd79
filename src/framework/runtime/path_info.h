#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/values/language.h"
#include "platform/core/application.h"
#include "platform/core/scene_file.h"

namespace framework {

// Where a piece of downloadable content lives: a root plus a per-file postfix. The root is
// empty (a unique path), "main" (the settings' global_bundle_storage_path) or given, such as a
// remote base address or a resource folder.
struct PathInfo {
  static constexpr const char* postfix_bundles = "Bundles";
  static constexpr const char* osx_standalone_unified = "StandaloneOSX";
  static constexpr const char* windows_standalone_unified = "StandaloneWindows";
  static constexpr const char* android_unified = "Android";
  static constexpr const char* ios_unified = "iOS";
  static constexpr const char* separator = "/";
  static constexpr const char* main_project_folder = "main";
  static constexpr uint32_t without_version_folder = 4294967295u;

  std::string prefix;
  std::string postfix;

  PathInfo() = default;
  // Takes a real bool only: PathInfo(root, "") must never read "" as `unique`.
  template <class B = bool, class = std::enable_if_t<std::is_same_v<B, bool>>>
  explicit PathInfo(std::string postfix_, B unique = true)
      : prefix(unique ? "" : main_project_folder), postfix(std::move(postfix_)) {}
  PathInfo(std::string prefix_, std::string postfix_)
      : prefix(std::move(prefix_)), postfix(std::move(postfix_)) {}
  // Keeps two literals from choosing the (postfix, unique) constructor.
  PathInfo(const char* prefix_, const char* postfix_)
      : PathInfo(std::string(prefix_), std::string(postfix_)) {}

  bool IsUnique() const { return prefix != main_project_folder; }
  void SetUnique(bool unique) { prefix = unique ? "" : main_project_folder; }

  // None when allow_local_lang and lang is stored locally; else the global storage for "main",
  // else the prefix.
  std::optional<std::string> GetRoot(Language lang = Language::None,
                                     bool allow_local_lang = true) const;
  bool IsHttps(Language lang = Language::None, bool allow_local_lang = true) const;
  bool IsLocal(Language lang = Language::None, bool allow_local_lang = true) const;

  // With the application's read-only data folder, this platform's folder and the settings'
  // version folder.
  std::string Path(Language lang = Language::None) const;
  // Takes a real bool only, so that four texts always mean the overload below.
  template <class B = bool, class = std::enable_if_t<std::is_same_v<B, bool>>>
  std::string Path(Language lang, std::string_view platform, std::string_view version,
                   B allow_editor_redirect = true) const {
    return PathInDataFolder(lang, platform, version, allow_editor_redirect);
  }
  // A remote root is followed directly by `local_root` (then standing for the platform folder)
  // and `platform` (then standing for the version); a local one by local_root + "/" + platform
  // + "/". Then the lower-case language name and the postfix.
  std::string Path(Language lang, std::string_view local_root, std::string_view platform,
                   std::string_view version, bool allow_editor_redirect = true,
                   bool allow_local_lang = true) const;

  // The root under which a resource inside the application is looked up; for locally stored
  // content only the root's last folder ("a/b/Texts/" gives "Texts/").
  std::optional<std::string> GetRootForResource(Language lang, bool allow_local_lang = true,
                                                bool force_local = false) const;
  // GetRootForResource + lower-case language name (unless None) + postfix.
  std::string PathResource(Language lang, bool allow_local_lang = true,
                           bool force_local = false) const;

  static std::string GetPlatformFolderName();
  static std::string GetPlatformFolderName(platform::RuntimePlatform platform);
  // Empty when the settings use no version folder, else the decimal global assets version.
  static std::string GetVersionFolder();

  // Root + postfix.
  std::string ToString() const;

  // This program keeps no asset-bundle cache, so there is nothing to drop; kept for callers.
  static void ClearOtherCachedVersions(std::string_view bundle, std::string_view version);

  bool Equals(const PathInfo& other) const { return *this == other; }
  size_t GetHashCode() const;

  void Fields(platform::FieldVisitor& f) {
    f.Field("prefix", prefix);
    f.Field("postfix", postfix);
  }
  friend bool operator==(const PathInfo&, const PathInfo&) = default;

 private:
  std::string PathInDataFolder(Language lang, std::string_view platform, std::string_view version,
                               bool allow_editor_redirect) const;
};

}  // namespace framework

template <>
struct std::hash<framework::PathInfo> {
  size_t operator()(const framework::PathInfo& p) const noexcept { return p.GetHashCode(); }
};
