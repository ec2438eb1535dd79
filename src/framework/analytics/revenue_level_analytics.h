#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace framework {

// What the advertising layer knows of an ad impression.
struct AdImpressionMeta {
  double lifetime_revenue = 0;  // in US dollars
  int impression_depth = 0;     // impressions shown so far
};

// One-time events when the advertising revenue (iOS) or the impression depth (elsewhere)
// passes a milestone from the remote configuration.
class RevenueLevelAnalytics {
 public:
  static constexpr const char* kSentPrefPrefix = "kryAdsAnalytic";
  // Milestones outside 0..this (dollars or impressions) are left out with a warning.
  static constexpr double kMaxThreshold = 1e9;

  // Reads the milestones once remote configuration is up to date.
  static void Init();
  static void Collect(const AdImpressionMeta& meta);
  static std::string GetRevenueLevelKey();
  // "KRYAds" + GetRevenueLevelKey() + "Level".
  static std::string ConfigKey();

  // (event name, threshold), largest first; none until remote configuration has arrived.
  static const std::optional<std::vector<std::pair<std::string, double>>>& config();
};

}  // namespace framework
