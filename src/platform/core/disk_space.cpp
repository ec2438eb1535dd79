/*
 * Keeps a process-wide table of callbacks that can free disk space and runs them on request. A
 * SpaceGiver adds its callback when built and erases it when destroyed, both under the table's
 * mutex. GiveUpSpace calls them in turn, then lets the cache folder give way once per engine, a
 * state that CacheWritesStopped reads back.
 */
#include "platform/core/disk_space.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/core/application.h"
#include "platform/core/durable_file.h"
#include "platform/core/engine.h"

namespace platform {

namespace {
struct Givers {
  std::mutex mutex;
  int next = 0;
  // Ids only grow and the map is walked by key, so callbacks run in order of registration.
  std::map<int, std::function<std::string()>> by_id;
};
Givers& G() {
  static Givers givers;
  return givers;
}
struct CacheState {
  bool stopped = false;
};
}  // namespace

bool IsOutOfSpace(int err) {
  return err == ENOSPC || err == EDQUOT;
}

SpaceGiver::SpaceGiver(std::function<std::string()> give) {
  Givers& g = G();
  std::lock_guard lock(g.mutex);
  id_ = g.next++;
  g.by_id.emplace(id_, std::move(give));
}

SpaceGiver::~SpaceGiver() {
  Givers& g = G();
  std::lock_guard lock(g.mutex);
  g.by_id.erase(id_);
}

std::vector<std::string> GiveUpSpace() {
  std::vector<std::string> lines;
  {
    Givers& g = G();
    // Held while the callbacks run, so no giver is erased in the middle of its call. A callback
    // must therefore not create or destroy a SpaceGiver: the mutex is not recursive.
    std::lock_guard lock(g.mutex);
    for (auto& [id, give] : g.by_id)
      if (std::string line = give(); !line.empty()) lines.push_back(std::move(line));
  }
  // The application's cache folder is a giver of its own, once per run.
  if (Engine::CurrentOrNull() && !CacheWritesStopped()) {
    // Set even if no file can be removed below, so the folder is asked only once.
    Statics<CacheState>().stopped = true;
    std::string line = "the cache stops";
    if (const std::string& folder = Application::temporaryCachePath(); !folder.empty())
      if (std::string dropped = RemoveOldestFile(folder); !dropped.empty())
        line = dropped + " and the cache stops";
    lines.push_back(std::move(line));
  }
  return lines;
}

bool CacheWritesStopped() {
  return Engine::CurrentOrNull() && Statics<CacheState>().stopped;
}

std::string RemoveOldestFile(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::optional<fs::path> oldest;
  fs::file_time_type oldest_time{};
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // Trouble with one entry skips that entry; `ec` is for the walk itself.
    std::error_code entry_ec;
    if (!it->is_regular_file(entry_ec)) continue;
    const auto t = it->last_write_time(entry_ec);
    if (entry_ec) continue;
    if (!oldest || t < oldest_time) {
      oldest = it->path();
      oldest_time = t;
    }
  }
  if (!oldest) return {};
  const auto size = fs::file_size(*oldest, ec);
  if (!fs::remove(*oldest, ec) || ec) return {};
  return Quoted(oldest->string()) + " dropped (" + std::to_string(size) + " bytes)";
}

}  // namespace platform
