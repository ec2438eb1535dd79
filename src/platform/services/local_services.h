#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/disk_space.h"
#include "platform/services/outside_services.h"

namespace platform {

// Local stand-ins for a phone's outside services, for `--platform` runs on a desktop. Events
// go to files in the data folder and never leave the machine; nothing in them identifies the
// player or the device.

// Appends JSON Lines to a file and keeps it bounded: a line that would take the file past
// `max_bytes` first moves the file to "<path>.1" (replacing the older one), so the events take
// at most twice `max_bytes` on disk.
// When a save of the progress finds the disk full, the file gives way: the older part (or, with
// none, the file) is removed and nothing more is written in this run.
class BoundedJsonLinesFile {
 public:
  static constexpr size_t kDefaultMaxBytes = size_t{1} << 20;

  explicit BoundedJsonLinesFile(std::string path, size_t max_bytes = kDefaultMaxBytes);
  ~BoundedJsonLinesFile();
  // `line` without its newline. Throws std::runtime_error when it cannot be written or is
  // longer than the bound on its own.
  void Append(const std::string& line);
  const std::string& path() const { return path_; }
  bool stopped() const { return *stopped_; }

 private:
  std::string path_;
  size_t max_bytes_;
  std::shared_ptr<std::atomic<bool>> stopped_;
  std::unique_ptr<SpaceGiver> space_giver_;
};

// A JSON number for an event file. Throws std::invalid_argument for NaN and infinities, which
// JSON cannot hold.
double FiniteNumber(double value, const std::string& name);

// Lines: {"event": name, "params": {name: integer | number | text, ...}}.
class LocalMobileAnalytics : public MobileAnalyticsService {
 public:
  explicit LocalMobileAnalytics(std::string path,
                                size_t max_bytes = BoundedJsonLinesFile::kDefaultMaxBytes)
      : file_(std::move(path), max_bytes) {}
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;

 private:
  BoundedJsonLinesFile file_;
};

// Lines: {"event": name, "data": {key: text | integer | number, ...}}.
class LocalEngineAnalytics : public EngineAnalyticsService {
 public:
  explicit LocalEngineAnalytics(std::string path,
                                size_t max_bytes = BoundedJsonLinesFile::kDefaultMaxBytes)
      : file_(std::move(path), max_bytes) {}
  void CustomEvent(const std::string& name, const EngineAnalyticsData& data) override;
  void SetLimitUserTracking(bool limit) override { limit_user_tracking = limit; }
  void SetDeviceStatsEnabled(bool enabled) override { device_stats = enabled; }

  bool limit_user_tracking = false;
  bool device_stats = true;

 private:
  BoundedJsonLinesFile file_;
};

// Remote settings answered from the values remote configuration activated at the start of the
// run (its cache file, read on first use). The stand-in reports no updates during a run.
class LocalRemoteSettings : public RemoteSettingsService {
 public:
  explicit LocalRemoteSettings(std::string cache_path) : cache_path_(std::move(cache_path)) {}
  int GetInt(const std::string& key, int default_value) override;

 private:
  std::string cache_path_;
  bool loaded_ = false;
  std::optional<int64_t> Lookup(const std::string& key);
  std::shared_ptr<nlohmann::json> values_;
};

struct LocalRemoteConfigurationOptions {
  std::string cache_path;  // the values of the last good fetch
  // Empty: nothing to fetch. "https://…": fetched with certificate checks; anything else: a
  // local JSON file (a "file://" prefix is allowed).
  std::string source;
  double timeout_seconds = 10;
  std::string ca_file;  // an extra certificate authority; empty: the system's (and RC_CA_FILE)
};

// A remote configuration service over a JSON object: activation reads the cache file, a fetch
// reads the source and, when it holds a JSON object, replaces the cache atomically and activates
// it. A failed fetch (no answer, an HTTP error, not JSON, not an object, nested deeper than 64,
// larger than kMaxDocumentBytes, a time-out) keeps the activated values. Work runs on one thread
// of its own. On a full disk the cache gives way: removed, and not written again in this run.
class LocalRemoteConfiguration : public RemoteConfigurationService {
 public:
  // For a download, a local source and the cache alike.
  static constexpr size_t kMaxDocumentBytes = size_t{1} << 20;

  explicit LocalRemoteConfiguration(LocalRemoteConfigurationOptions options);
  ~LocalRemoteConfiguration() override;

  void ActivateStored(Completion done) override;
  void FetchAndActivate(Completion done) override;
  std::optional<std::string> GetString(const std::string& key) override;
  std::optional<int64_t> GetLong(const std::string& key) override;
  std::optional<bool> GetBool(const std::string& key) override;
  void Shutdown() override;

  // Reads a document as the stand-in takes it: empty when it is a JSON object, else why not.
  static std::string CheckDocument(const std::string& text, nlohmann::json* out);

 private:
  void Queue(std::function<void()> task);
  void Run();
  void DoActivate(const Completion& done);
  void DoFetch(const Completion& done);
  // Empty on success, else the problem; `text` gets the body.
  std::string Download(std::string& text);
  std::string GiveSpace();

  LocalRemoteConfigurationOptions options_;
  std::atomic<bool> cache_stopped_{false};
  std::mutex values_mutex_;
  std::shared_ptr<const nlohmann::json> active_;

  std::mutex queue_mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
  SpaceGiver space_giver_;  // last: it goes first, before what it uses
};

// The in-app review of a phone without its store: a grown-up passes the gate, then the
// application's store page opens in the browser. The address must be https://; any other is
// refused with an error and nothing opens. `done` runs in every case, with false when the gate
// was not passed.
class LocalInAppReview : public InAppReviewService {
 public:
  // Asks a grown-up; calls back with whether the gate was passed.
  using Gate = std::function<void(std::function<void(bool passed)> answer)>;

  // The address is asked for at each request, so settings read later still count.
  LocalInAppReview(std::function<std::string()> store_page_url, Gate gate)
      : store_page_url_(std::move(store_page_url)), gate_(std::move(gate)) {}
  void RequestReview(std::function<void(bool reached)> done) override;

 private:
  std::function<std::string()> store_page_url_;
  Gate gate_;
};

// Installs the analytics stand-ins and the remote settings for a phone run, with their files in
// `data_folder`: analytics-mobile.jsonl, analytics-engine.jsonl, remote-config.json.
void InstallLocalServices(const std::string& data_folder);
std::string LocalRemoteConfigCachePath(const std::string& data_folder);

}  // namespace platform
