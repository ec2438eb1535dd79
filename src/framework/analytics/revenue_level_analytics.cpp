/*
 * Turns remote milestones into one-time analytics events. Init hands ReadConfig to
 * RemoteConfig::Update, and ReadConfig stores a list sorted from the largest threshold down.
 * Collect searches that list for each impression and shortens it as milestones pass; until the
 * list exists it does nothing. A PlayerPrefs flag per milestone name holds back an event that was
 * already sent.
 */
#include "framework/analytics/revenue_level_analytics.h"

#include <algorithm>

#include "framework/analytics/analytics_manager.h"
#include "framework/analytics/remote_config.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace framework {

namespace {
struct RevenueState {
  // No value means that no milestones were read yet; an empty list means that none is left to
  // send.
  std::optional<std::vector<std::pair<std::string, double>>> config;
};
RevenueState& S() {
  return platform::Statics<RevenueState>();
}
bool OnIos() {
  return platform::Application::platform() == platform::RuntimePlatform::IPhonePlayer;
}

void ReadConfig() {
  const auto dictionary = RemoteConfig::GetDictionary(RevenueLevelAnalytics::ConfigKey());
  if (!dictionary) return;
  std::vector<std::pair<std::string, double>> list;
  for (const auto& [name, value] : *dictionary) {
    double threshold = 0;
    // Only the two number types count as thresholds. Null, truth values and text are skipped
    // without a warning.
    if (auto* i = std::get_if<int64_t>(&value))
      threshold = static_cast<double>(*i);
    else if (auto* d = std::get_if<double>(&value))
      threshold = *d;
    else
      continue;
    // A milestone below 0 would fire on the first impression; one past the bound never.
    if (!(threshold >= 0 && threshold <= RevenueLevelAnalytics::kMaxThreshold)) {
      // The test above is a negated range check, so a NaN, which fails both comparisons, ends up
      // here too.
      platform::Log::Warning(
          "Remote '" + RevenueLevelAnalytics::ConfigKey() + "' milestone '" + name +
          "' = " + std::to_string(threshold) + " is outside 0.." +
          std::to_string(static_cast<int64_t>(RevenueLevelAnalytics::kMaxThreshold)) +
          "; it is left out");
      continue;
    }
    list.emplace_back(name, threshold);
  }
  // Descending order lets Collect stop at the highest milestone reached. Equal thresholds keep the
  // document's order, so the first of them wins.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  S().config = std::move(list);
}
}  // namespace

void RevenueLevelAnalytics::Init() {
  RemoteConfig::Update(ReadConfig);
}

std::string RevenueLevelAnalytics::GetRevenueLevelKey() {
  return OnIos() ? "Revenue" : "Depth";
}

// Gives "KRYAdsRevenueLevel" on iOS and "KRYAdsDepthLevel" elsewhere.
std::string RevenueLevelAnalytics::ConfigKey() {
  return "KRYAds" + GetRevenueLevelKey() + "Level";
}

const std::optional<std::vector<std::pair<std::string, double>>>& RevenueLevelAnalytics::config() {
  return S().config;
}

void RevenueLevelAnalytics::Collect(const AdImpressionMeta& meta) {
  auto& config = S().config;
  if (!config || config->empty()) return;
  const double measure = OnIos() ? meta.lifetime_revenue : meta.impression_depth;
  // With thresholds 50, 10 and 1 and a measure of 12, the match is 10; then 10 and 1 are erased
  // and 50 stays.
  const auto match = std::find_if(config->begin(), config->end(),
                                  [measure](const auto& e) { return e.second <= measure; });
  if (match == config->end()) return;
  // Copied because the erase below destroys the element that match points to.
  const std::string name = match->first;
  // The lower milestones are passed as well: they are never sent later in this run, so the
  // events keep the order of the milestones.
  config->erase(match, config->end());
  const std::string key = kSentPrefPrefix + name;
  // Checked after the erase, so a milestone sent earlier still removes itself and the lower ones
  // from the list.
  if (platform::PlayerPrefs::GetInt(key, 0) != 0) return;
  platform::PlayerPrefs::SetInt(key, 1);
  // The value is the lifetime revenue on every platform, also where the impression depth chose the
  // milestone.
  AnalyticsManager::Log(
      name, AnalyticsFields{{"value", meta.lifetime_revenue}, {"currency", std::string("USD")}});
}

}  // namespace framework
