/*
 * Turns resource paths without extension into files under the current engine's resources folder
 * and loads them as text or parsed templates. LoadTemplate gets its text from LoadText, which
 * finds the file through Locate. Both loaders keep their first result per path in ResourceCache,
 * failures included, while Locate and ListFiles look at the disk on each call.
 */
#include "platform/core/resources.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/core/asset_files.h"
#include "platform/core/durable_file.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Loaded resources of one engine context.
struct ResourceCache {
  // An empty optional here, or a null pointer below, records a failed load, so asking again
  // neither searches nor logs again.
  std::map<std::string, std::optional<std::string>, std::less<>> texts;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
};

// Compares whole path parts: "a/../b" is refused, but "a..b" passes. A leading slash is refused
// because joining an absolute path with fs::path would discard the resources folder.
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  fs::path p{std::string(path)};
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

std::string Resources::Locate(std::string_view path) {
  if (!SafeRelative(path)) return {};
  const fs::path base = fs::path(Engine::Current().assets().resources()) / std::string(path);
  const fs::path folder = base.parent_path();
  const std::string stem = base.filename().string();
  std::error_code ec;
  // Deterministic choice when several files share the name: the alphabetically first.
  std::string best;
  // A folder that cannot be opened gives an empty range, and so an empty result.
  for (auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    // stem() drops only the last extension: "a.b.json" answers to "a.b", not to "a".
    if (entry.path().stem().string() != stem) continue;
    const std::string full = entry.path().string();
    if (best.empty() || full < best) best = full;
  }
  return best;
}

std::vector<std::string> Resources::ListFiles(std::string_view folder) {
  std::vector<std::string> out;
  // SafeRelative refuses an empty path, but here it means the whole resources folder, so it is let
  // through first.
  if (!folder.empty() && !SafeRelative(folder)) return out;
  const fs::path root = Engine::Current().assets().resources();
  std::error_code ec;
  fs::recursive_directory_iterator it(root / std::string(folder), ec), end;
  for (; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec))
      out.push_back(it->path().lexically_relative(root).generic_string());
  // Files still on their way are listed too: they are readable once they have arrived.
  for (const std::string& file : FilesOnTheWay((root / std::string(folder)).generic_string()))
    out.push_back(fs::path(file).lexically_relative(root).generic_string());
  // Directory order is unspecified, and a file may be both on disk and on its way. Sorting puts
  // such duplicates side by side, which unique needs.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto& cache = Statics<ResourceCache>();
  if (auto it = cache.texts.find(path); it != cache.texts.end()) return it->second;
  std::optional<std::string> result;
  const std::string file = Locate(path);
  if (std::string text; !file.empty()) {
    if (const int err = ReadWholeFile(file, text); err == 0)
      result = std::move(text);
    else
      Log::Error("Resource \"" + std::string(path) + "\" cannot be read: " + file + ": " +
                 ErrorText(err));
  }
  cache.texts.emplace(std::string(path), result);
  return result;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
  auto& cache = Statics<ResourceCache>();
  if (auto it = cache.templates.find(path); it != cache.templates.end()) return it->second;
  std::shared_ptr<const Template> result;
  if (auto text = LoadText(path)) {
    std::string error;
    // Named by its file, so every line about its objects says where to look.
    const std::string file = Locate(path);
    // A failed parse leaves a null result, which is cached below like a good one.
    result = Template::Parse(*text, file.empty() ? std::string(path) : file, &error);
    if (!result)
      Log::Error("Resource \"" + std::string(path) + "\" (" + file +
                 ") is not a valid template: " + error);
  }
  cache.templates.emplace(std::string(path), result);
  return result;
}

}  // namespace platform
