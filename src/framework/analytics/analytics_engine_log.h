#pragma once

#include <string>

#include "framework/analytics/analytics_fields.h"

namespace framework {

// The back end for the engine's own analytics service.
class AnalyticsEngineLog {
 public:
  static constexpr const char* kServiceLabel = "EngineAnalytics";

  // Subscribes Log exactly once, however often it is called; on iOS it limits user tracking and
  // turns the device statistics off first.
  static void Subscrbe();
  static void Log(const std::string& eventName, const AnalyticsFields* fields);
};

}  // namespace framework
