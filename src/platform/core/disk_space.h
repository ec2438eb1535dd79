#pragma once

// The progress comes first on a full disk. Files that matter less (event files, caches)
// register a giver here; when a save of the progress fails for space, every giver is asked to
// stop writing and to drop its oldest file, and the save is tried again.

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A failure that more free space would mend.
bool IsOutOfSpace(int err);

// Registered while it lives. `give` stops its owner's writing for the rest of the run and frees
// what it can; it returns what it did for the log ("" when it had nothing to give). It may be
// called from the thread that saves while the owner works on another.
class SpaceGiver {
 public:
  explicit SpaceGiver(std::function<std::string()> give);
  ~SpaceGiver();
  SpaceGiver(const SpaceGiver&) = delete;
  SpaceGiver& operator=(const SpaceGiver&) = delete;

 private:
  int id_;
};

// Asks every giver, oldest first, then the application's cache folder (its oldest file goes);
// the lines of those that gave something.
std::vector<std::string> GiveUpSpace();
// The cache folder gave way in this run: cache files are no longer written.
bool CacheWritesStopped();

// Removes the oldest regular file of `folder` (and its subfolders); what it removed, or "".
std::string RemoveOldestFile(const std::string& folder);

}  // namespace platform
