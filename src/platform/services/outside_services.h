#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/signal.h"
#include "platform/services/mediation.h"

namespace platform {

// The outside services a phone build talks to. A desktop has none of them; `--platform`
// installs local stand-ins (local_services.h) that behave like the real ones.

// A typed parameter of the mobile analytics service.
struct AnalyticsParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

class MobileAnalyticsService {
 public:
  // The service's standard screen-view event and its parameters.
  static constexpr const char* kScreenViewEvent = "screen_view";
  static constexpr const char* kScreenClass = "screen_class";
  static constexpr const char* kScreenName = "screen_name";

  virtual ~MobileAnalyticsService() = default;
  // May throw when the service refuses the event.
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) = 0;
};

using EngineAnalyticsValue = std::variant<std::string, int32_t, float>;
using EngineAnalyticsData = std::vector<std::pair<std::string, EngineAnalyticsValue>>;

// The engine's own analytics service.
class EngineAnalyticsService {
 public:
  virtual ~EngineAnalyticsService() = default;
  // May throw when the service refuses the event.
  virtual void CustomEvent(const std::string& name, const EngineAnalyticsData& data) = 0;
  virtual void SetLimitUserTracking(bool limit) = 0;
  virtual void SetDeviceStatsEnabled(bool enabled) = 0;
};

// The engine's remote settings: integers by key, with a notification when fresh ones arrive
// (on the main thread).
class RemoteSettingsService {
 public:
  virtual ~RemoteSettingsService() = default;
  virtual int GetInt(const std::string& key, int default_value) = 0;
  Signal<> updated;
};

// A remote configuration service. Its work runs on its own thread; the completions are called
// there. Lookups answer from the activated values and may be called from any thread.
class RemoteConfigurationService {
 public:
  // `ok`: whether the step succeeded; a failed step keeps the values activated before.
  using Completion = std::function<void(bool ok, const std::string& problem)>;

  virtual ~RemoteConfigurationService() = default;
  // Activates the values fetched in an earlier run.
  virtual void ActivateStored(Completion done) = 0;
  // Fetches fresh values and activates them.
  virtual void FetchAndActivate(Completion done) = 0;
  // None when the key has no value. Numbers and booleans read as their JSON text; objects and
  // arrays as their JSON text.
  virtual std::optional<std::string> GetString(const std::string& key) = 0;
  // None when the key has no value or it is not an integer (a whole number or its text).
  virtual std::optional<int64_t> GetLong(const std::string& key) = 0;
  // None when the key has no value or it is not a boolean (true/false or their text).
  virtual std::optional<bool> GetBool(const std::string& key) = 0;
  // Ends any work in progress and waits for its thread; no completion runs afterwards.
  virtual void Shutdown() = 0;
};

// The platform's in-app review: asks the player to rate the application. `done` runs once the
// request is over, whatever came of it (the service may show nothing), with false only when it
// was refused on the player's side (a grown-ups' gate not passed): that is no rating.
class InAppReviewService {
 public:
  virtual ~InAppReviewService() = default;
  virtual void RequestReview(std::function<void(bool reached)> done) = 0;
};

// The services installed in the current engine context; null where there is none.
class OutsideServices {
 public:
  static MobileAnalyticsService* mobileAnalytics();
  static EngineAnalyticsService* engineAnalytics();
  static RemoteSettingsService* remoteSettings();
  static InAppReviewService* inAppReview();
  static MediationService* mediation();
  static void InstallMobileAnalytics(std::shared_ptr<MobileAnalyticsService> service);
  static void InstallEngineAnalytics(std::shared_ptr<EngineAnalyticsService> service);
  static void InstallRemoteSettings(std::shared_ptr<RemoteSettingsService> service);
  static void InstallInAppReview(std::shared_ptr<InAppReviewService> service);
  static void InstallMediation(std::shared_ptr<MediationService> service);
};

}  // namespace platform
