/*
 * Turns logged analytics events into calls on two services, the phone's mobile analytics and the
 * engine's own. Each back end subscribes its Log to AnalyticsManager; Log runs a sender that looks
 * the service up for every event, does nothing without one, and converts the fields to types the
 * service takes. Exceptions end in Log, where they are reported. The mobile side also keeps a
 * random draw that decides whether this run sends screen views, repeated when the remote settings
 * report an update.
 */
#include <limits>
#include <stdexcept>

#include "framework/analytics/analytics_engine_log.h"
#include "framework/analytics/analytics_manager.h"
#include "framework/analytics/analytics_mobile_log.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/utils.h"
#include "platform/core/application.h"
#include "platform/core/bounded.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/services/outside_services.h"

namespace framework {

namespace {

// State shared by the mobile back end's functions. The factor is the local fallback for the remote
// one, collectScreenView holds the latest draw, and settings_connected prevents a second
// connection to the settings' update signal.
struct MobileLogState {
  int screenViewReduceFactor = 10;
  bool collectScreenView = true;
  bool settings_connected = false;
};
MobileLogState& M() {
  return platform::Statics<MobileLogState>();
}

// Refuses a value that narrowing would change: 3000000000 throws. The exception leaves SendMobile
// before LogEvent is reached, so the whole event is dropped and reported by Log.
int32_t CheckedInt32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    throw std::overflow_error("Value " + std::to_string(v) +
                              " was either too large or too small for an Int32.");
  return static_cast<int32_t>(v);
}

// Integers travel as 64-bit but must fit 32 bits, and an absent value becomes 0. Text and truth
// values are trimmed before the cut, so outer spaces do not use up the length limit.
platform::AnalyticsParameter MobileParameter(const std::string& name, const AnalyticsValue& value) {
  if (auto* i = std::get_if<int32_t>(&value)) return {name, int64_t{*i}};
  if (auto* l = std::get_if<int64_t>(&value)) return {name, int64_t{CheckedInt32(*l)}};
  if (auto* f = std::get_if<float>(&value)) return {name, double{*f}};
  if (auto* d = std::get_if<double>(&value)) return {name, *d};
  if (std::holds_alternative<std::monostate>(value)) return {name, int64_t{0}};
  return {name, CutCharacters(TrimWhitespace(AnalyticsValueText(value)),
                              AnalyticsMobileLog::kMaxTextLength)};
}

std::string MessageText(const AnalyticsFields& fields) {
  const AnalyticsValue* message = fields.Find(AnalyticsManager::default_field_name);
  return message ? AnalyticsValueText(*message) : std::string();
}

void SendMobile(const std::string& eventName, const AnalyticsFields* fields) {
  platform::MobileAnalyticsService* service = platform::OutsideServices::mobileAnalytics();
  if (!service) return;
  const std::string name = CutCharacters(eventName, AnalyticsManager::event_name_limit);
  // This comes before the screen-view test, so a LogScreen event without fields goes out under its
  // own name whatever collectScreenView says.
  if (!fields || fields->empty()) {
    service->LogEvent(name, {});
    return;
  }
  std::vector<platform::AnalyticsParameter> params;
  const bool screen_view = name == Utils::EnumName(AnalyticsEvents::LogScreen);
  if (screen_view) {
    // A run that was not drawn drops its screen views here; other events are unaffected.
    if (!M().collectScreenView) return;
    params.push_back({platform::MobileAnalyticsService::kScreenClass,
                      std::string(AnalyticsMobileLog::kScreenClass)});
    params.push_back({platform::MobileAnalyticsService::kScreenName, MessageText(*fields)});
  }
  for (const auto& [key, value] : *fields) {
    // The message field has already been sent as the screen name above.
    if (screen_view && key == AnalyticsManager::default_field_name) continue;
    params.push_back(MobileParameter(key, value));
  }
  service->LogEvent(screen_view ? platform::MobileAnalyticsService::kScreenViewEvent : name,
                    params);
}

void SendEngine(const std::string& eventName, const AnalyticsFields* fields) {
  platform::EngineAnalyticsService* service = platform::OutsideServices::engineAnalytics();
  if (!service) return;
  platform::EngineAnalyticsData data;
  if (fields && !fields->empty()) {
    // A screen event is reduced to one "screen" entry, its other fields left out. The mobile draw
    // has no effect here.
    if (eventName == Utils::EnumName(AnalyticsEvents::LogScreen)) {
      data.emplace_back("screen", MessageText(*fields));
    } else {
      for (const auto& [key, value] : *fields) {
        if (auto* s = std::get_if<std::string>(&value)) {
          data.emplace_back(key, *s);
        } else if (auto* f = std::get_if<float>(&value)) {
          data.emplace_back(key, *f);
        } else if (auto* i = std::get_if<int32_t>(&value)) {
          data.emplace_back(key, *i);
        } else {
          // 64-bit integers, doubles, truth values and absent values go as text, so a 64-bit
          // number needs no range check here.
          data.emplace_back(key, AnalyticsValueText(value));
        }
      }
    }
  }
  service->CustomEvent(eventName, data);
}

}  // namespace

int& AnalyticsMobileLog::screenViewReduceFactor() {
  return M().screenViewReduceFactor;
}
bool& AnalyticsMobileLog::collectScreenView() {
  return M().collectScreenView;
}

void AnalyticsMobileLog::Subscribe() {
  // Removing Log first means a repeated call replaces the subscription; a second entry would send
  // every event twice.
  AnalyticsManager::UnsubscribeOnLogEvent(&AnalyticsMobileLog::Log);
  AnalyticsManager::SubscribeOnLogEvent(&AnalyticsMobileLog::Log);
  RefreshCollectScreenViewEvent();
  if (platform::RemoteSettingsService* settings = platform::OutsideServices::remoteSettings();
      settings && !M().settings_connected) {
    // While there is no settings service the flag stays false, so a later Subscribe can still
    // connect.
    M().settings_connected = true;
    settings->updated.Connect([] { RefreshCollectScreenViewEvent(); });
  }
}

void AnalyticsMobileLog::RefreshCollectScreenViewEvent() {
  MobileLogState& m = M();
  // Starting from the local factor leaves a usable value when there is no settings service or
  // GetInt throws.
  int factor = m.screenViewReduceFactor;
  if (platform::RemoteSettingsService* settings = platform::OutsideServices::remoteSettings()) {
    try {
      factor = settings->GetInt(kReduceFactorKey, m.screenViewReduceFactor);
    } catch (const std::exception& e) {
      Utils::LogException(e, "AnalyticsMobileLog");
    }
  }
  // A remote value: one run in 2147483647 would overflow the draw below.
  factor =
      static_cast<int>(platform::WithinBounds(std::string("Remote '") + kReduceFactorKey + "'",
                                              factor, 0, AnalyticsMobileLog::kMaxReduceFactor));
  // Factors 0 and 1 skip the draw. With 10, the draw is from 1 to 10 and a 1 turns screen views
  // on.
  m.collectScreenView = factor < 2 || platform::Random::Range(1, factor + 1) == 1;
}

void AnalyticsMobileLog::Log(const std::string& eventName, const AnalyticsFields* fields) {
  try {
    SendMobile(eventName, fields);
  } catch (const std::exception& e) {
    Utils::LogException(e, "AnalyticsMobileLog " + eventName);
  } catch (...) {
    Utils::LogUnknownException("AnalyticsMobileLog " + eventName);
  }
}

void AnalyticsEngineLog::Subscrbe() {
  if (platform::Application::platform() == platform::RuntimePlatform::IPhonePlayer) {
    if (platform::EngineAnalyticsService* service = platform::OutsideServices::engineAnalytics()) {
      // A failure here is reported and does not stop the subscription below.
      try {
        service->SetLimitUserTracking(true);
        service->SetDeviceStatsEnabled(false);
      } catch (const std::exception& e) {
        KRYDebugExtensions::Exception(KRYDebug::Analytics, kServiceLabel, e);
      }
    }
  }
  AnalyticsManager::UnsubscribeOnLogEvent(&AnalyticsEngineLog::Log);
  AnalyticsManager::SubscribeOnLogEvent(&AnalyticsEngineLog::Log);
}

void AnalyticsEngineLog::Log(const std::string& eventName, const AnalyticsFields* fields) {
  try {
    SendEngine(eventName, fields);
  } catch (const std::exception& e) {
    KRYDebugExtensions::Exception(KRYDebug::Analytics, kServiceLabel, e);
  } catch (...) {
    // The reporter takes an exception object, so one is made for a thrown value of some other
    // type.
    KRYDebugExtensions::Exception(KRYDebug::Analytics, kServiceLabel,
                                  std::runtime_error("unknown exception"));
  }
}

}  // namespace framework
