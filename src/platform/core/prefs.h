#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class EventChannel;

// The stored preferences: integers, floats and strings by key, in one file. Saving writes the
// whole store durably (temporary file in the same folder, flush and fsync, rename, fsync of the
// folder), so a crash at any moment leaves the old or the new file, never a torn one.
class PrefsStore {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  PrefsStore() = default;  // in memory only; Save() does nothing
  explicit PrefsStore(std::string file_path);

  // Reads the file. Missing: empty store. Entries that do not read (a wrong type, a number out
  // of range, no key, two values) are left out, each with a warning naming it; the rest is
  // kept, the file stays as it is until the next save and a copy goes to "<path>.bad".
  // Unreadable as a whole (not JSON, no "format", no "prefs" list): empty store, a warning, and
  // the file moved to "<path>.bad". Earlier ".bad" files move on to ".bad.1" … ".bad.4".
  void Load();
  // Returns false (with an error in the log) when the file could not be written. A disk found
  // full first asks the space givers (disk_space.h) to give way, then tries once more.
  bool Save();
  // The last save failed: the progress of this run is not on the disk.
  bool save_failed() const { return save_failed_; }

  int32_t GetInt(std::string_view key, int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0.f) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const std::string& path() const { return path_; }
  size_t size() const { return values_.size(); }
  const std::map<std::string, Value, std::less<>>& values() const { return values_; }
  bool dirty() const { return dirty_; }
  // Every write (Set*) is told there as a PrefWritten; none: they are not told.
  void PublishWritesOn(EventChannel* events) { events_ = events; }

 private:
  void Write(std::string_view key, Value value);

  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  EventChannel* events_ = nullptr;
  bool dirty_ = false;
  bool save_failed_ = false;
  // The file holds exactly these values (read or written by us): an unchanged store need not
  // be written and flushed again, which every start and quit would otherwise do.
  bool synced_ = false;
};

// A write to the store: the key and the value written.
struct PrefWritten {
  const std::string& key;
  const PrefsStore::Value& value;
};

// Static front over the current engine's store, with the usual engine names.
class PlayerPrefs {
 public:
  static int32_t GetInt(std::string_view key, int32_t def = 0);
  static float GetFloat(std::string_view key, float def = 0.f);
  static std::string GetString(std::string_view key, std::string_view def = {});
  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
};

}  // namespace platform
