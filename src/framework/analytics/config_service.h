#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/analytics/remote_config.h"
#include "platform/services/outside_services.h"

namespace framework {

// The remote configuration of a phone over its platform service. On creation it activates the
// values of an earlier run, then fetches fresh ones; when that ends, well or not, it is done and
// the waiting OnUpdated actions go to the main thread through NextFrameCall.
class ConfigService : public RemoteConfig::IService {
 public:
  static constexpr const char* kIdentifier = "Remote Config update";

  explicit ConfigService(std::shared_ptr<platform::RemoteConfigurationService> service);
  // Waits for the service's thread, so no completion reaches a dead object.
  ~ConfigService() override;

  std::string identifier() const override { return kIdentifier; }
  bool isDone() const override { return isDone_; }
  float progress() const override { return isDone_ ? 1.f : 0.f; }
  std::optional<std::string> GetProgressBytesString() override { return std::string(); }
  platform::Routine GetEnumerator() override;
  void Dispose() override {}

  std::string GetString(const std::string& key) override;
  int GetInt(const std::string& key) override;
  bool GetBool(const std::string& key) override;
  std::optional<RemoteConfig::Dictionary> GetDictionary(const std::string& key) override;
  void SubscribeOnUpdated(RemoteConfig::Action action) override;
  bool FetchNow() override;

 private:
  // Called on the service's thread.
  void Activated(bool ok, const std::string& problem);
  void Finish(bool ok, const std::string& problem);

  std::shared_ptr<platform::RemoteConfigurationService> service_;
  std::atomic<bool> isDone_{false};
  std::atomic<bool> refetching_{false};
  std::mutex mutex_;
  std::vector<RemoteConfig::Action> OnUpdated;
};

}  // namespace framework
