/*
 * Turns a prefix and postfix into the text of a content address, either a remote or data-folder
 * path or the name of a resource inside the application. The path side asks GetRoot for the root,
 * then joins the folders, the language name and the postfix; PathResource does the same with
 * GetRootForResource and no folders. Both sides consult the settings record for the "main" root
 * and for the languages stored locally, so the first call may load that record. Nothing is cached
 * here.
 */
#include "framework/runtime/path_info.h"

#include "framework/runtime/kry_settings.h"
#include "platform/core/engine.h"

namespace framework {

namespace {
constexpr std::string_view kHttps = "https://";

bool StoredLocally(Language lang) {
  return KRYSettings::settings().IndexOfLocalStorage(lang) >= 0;
}

bool StartsWithHttps(const std::optional<std::string>& root) {
  return root && root->rfind(kHttps, 0) == 0;
}
}  // namespace

// The local-language check comes first, so it wins over "main" and over a remote prefix. An empty
// prefix comes back as an empty string, not nullopt; Path treats the two alike.
std::optional<std::string> PathInfo::GetRoot(Language lang, bool allow_local_lang) const {
  if (allow_local_lang && StoredLocally(lang)) return std::nullopt;
  if (prefix == main_project_folder) return KRYSettings::settings().global_bundle_storage_path;
  return prefix;
}

bool PathInfo::IsHttps(Language lang, bool allow_local_lang) const {
  return StartsWithHttps(GetRoot(lang, allow_local_lang));
}

bool PathInfo::IsLocal(Language lang, bool allow_local_lang) const {
  return !StartsWithHttps(GetRoot(lang, allow_local_lang));
}

std::string PathInfo::Path(Language lang) const {
  // The read-only data folder is the one holding the application's assets.
  const platform::Engine* engine = platform::Engine::CurrentOrNull();
  // Without a running engine the data folder is empty, and Path then leaves out that part and its
  // separator.
  const std::string local_root = engine ? engine->assets().root : std::string();
  return Path(lang, local_root, GetPlatformFolderName(), GetVersionFolder(), true, true);
}

std::string PathInfo::PathInDataFolder(Language lang, std::string_view platform,
                                       std::string_view version, bool allow_editor_redirect) const {
  const platform::Engine* engine = platform::Engine::CurrentOrNull();
  const std::string local_root = engine ? engine->assets().root : std::string();
  return Path(lang, local_root, platform, version, allow_editor_redirect, true);
}

std::string PathInfo::Path(Language lang, std::string_view local_root, std::string_view platform,
                           std::string_view version, bool /*allow_editor_redirect*/,
                           bool allow_local_lang) const {
  std::string out;
  const std::optional<std::string> root = GetRoot(lang, allow_local_lang);
  if (root && !root->empty()) {
    out += *root;
    // Remote content has no local folder: the platform folder and the version move up.
    local_root = platform;
    platform = version;
  }
  if (!local_root.empty()) {
    out += local_root;
    out += separator;
  }
  if (!platform.empty()) {
    out += platform;
    out += separator;
  }
  if (lang != Language::None) out += LowerLanguageName(lang);
  out += postfix;
  return out;
}

std::optional<std::string> PathInfo::GetRootForResource(Language lang, bool allow_local_lang,
                                                        bool force_local) const {
  std::optional<std::string> r;
  if (prefix == main_project_folder)
    r = KRYSettings::settings().global_bundle_storage_path;
  else if (!prefix.empty())
    r = prefix;
  if (!force_local && (!allow_local_lang || !StoredLocally(lang))) return r;
  if (!r) return r;
  const size_t i = r->rfind('/');
  // With i at 0, i - 1 would wrap round and search the whole text again.
  if (i == std::string::npos || i == 0) return r;
  // For "a/b/Texts/" i is 9 and j is 3, leaving "Texts/"; without the final slash, "a/b/Texts"
  // leaves "b/Texts".
  const size_t j = r->rfind('/', i - 1);
  if (j == std::string::npos) return r;
  return r->substr(j + 1);
}

std::string PathInfo::PathResource(Language lang, bool allow_local_lang, bool force_local) const {
  std::string out = GetRootForResource(lang, allow_local_lang, force_local).value_or("");
  if (lang != Language::None) out += LowerLanguageName(lang);
  out += postfix;
  return out;
}

std::string PathInfo::GetPlatformFolderName() {
  return GetPlatformFolderName(platform::Application::platform());
}

std::string PathInfo::GetPlatformFolderName(platform::RuntimePlatform platform) {
  using platform::RuntimePlatform;
  std::string name;
  switch (platform) {
    case RuntimePlatform::OSXPlayer:
      name = osx_standalone_unified;
      break;
    case RuntimePlatform::WindowsPlayer:
      name = windows_standalone_unified;
      break;
    case RuntimePlatform::IPhonePlayer:
      name = ios_unified;
      break;
    case RuntimePlatform::Android:
      name = android_unified;
      break;
    case RuntimePlatform::LinuxPlayer:
      name = "LinuxPlayer";
      break;
  }
  // Android gives "AndroidBundles"; a platform outside the switch gives just "Bundles".
  return name + postfix_bundles;
}

std::string PathInfo::GetVersionFolder() {
  return KRYSettings::settings().global_assets_version_folder();
}

std::string PathInfo::ToString() const {
  return Path(Language::None, "", "", "", false, true);
}

void PathInfo::ClearOtherCachedVersions(std::string_view, std::string_view) {}

size_t PathInfo::GetHashCode() const {
  const size_t a = std::hash<std::string>{}(prefix);
  const size_t b = std::hash<std::string>{}(postfix);
  // The shifts make the mix depend on order, so swapping prefix and postfix normally changes the
  // hash.
  return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

}  // namespace framework
