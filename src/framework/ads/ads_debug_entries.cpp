// The test stand-in's switches in the diagnostics menu. A switch is stored at once, so it holds
// over restarts, and goes to the service at once; the manager's creation gives the service the
// stored ones again, before its first loads.
#include <algorithm>
#include <cmath>

#include "framework/ads/ads_manager.h"
#include "framework/runtime/debug_menu.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/prefs.h"
#include "platform/services/outside_services.h"

namespace framework {

namespace {

constexpr const char* kSection = "Advertising";
// Limits both what the menu offers and what is stored.
constexpr int kMaxIntervalSeconds = 600;

// Builds the full set from three layers, the later winning: the settings give the interval, the
// service's present switches replace the whole set, and stored preferences replace single values.
// With 60 in the settings, 30 in the service and 0 stored, the interval is 0.
platform::MediationTestSwitches Switches() {
  platform::MediationTestSwitches s;
  s.interstitial_interval = KRYSettings::settings().ads_interstitial_interval;
  if (const platform::MediationService* service = platform::OutsideServices::mediation())
    if (auto now = service->test_switches()) s = *now;
  using platform::PlayerPrefs;
  // HasKey tells a stored 0, which means off, from nothing stored, which leaves the layer below in
  // force.
  if (PlayerPrefs::HasKey(AdsManager::kStandInFillKey))
    s.fill = PlayerPrefs::GetInt(AdsManager::kStandInFillKey) != 0;
  if (PlayerPrefs::HasKey(AdsManager::kStandInFailKey))
    s.fail_to_show = PlayerPrefs::GetInt(AdsManager::kStandInFailKey) != 0;
  if (PlayerPrefs::HasKey(AdsManager::kStandInIntervalKey))
    s.interstitial_interval = float(PlayerPrefs::GetInt(AdsManager::kStandInIntervalKey));
  return s;
}

// A service that reports no test switches is left alone.
void Give(const platform::MediationTestSwitches& s) {
  if (platform::MediationService* service = platform::OutsideServices::mediation())
    if (service->test_switches()) service->SetTestSwitches(s);
}

}  // namespace

void AdsManager::ApplyStoredTestSwitches() {
  Give(Switches());
}

// Each setter writes its preference before calling Switches, which reads the preferences back; the
// other way round the service would get the old value.
void AdsManager::RegisterDebugEntries() {
  using platform::PlayerPrefs;
  DebugMenu::RegisterToggle(
      kSection, "Test ads fill", [] { return Switches().fill; },
      [](bool on) {
        PlayerPrefs::SetInt(kStandInFillKey, on ? 1 : 0);
        Give(Switches());
      });
  DebugMenu::RegisterToggle(
      kSection, "Test ads fail to show", [] { return Switches().fail_to_show; },
      [](bool on) {
        PlayerPrefs::SetInt(kStandInFailKey, on ? 1 : 0);
        Give(Switches());
      });
  DebugMenu::RegisterNumber(
      kSection, "Seconds between interstitials", 0, kMaxIntervalSeconds, 10,
      [] { return int(std::lround(Switches().interstitial_interval)); },
      [](int seconds) {
        // Clamped again on storing: 700 is kept as 600 and -10 as 0.
        PlayerPrefs::SetInt(kStandInIntervalKey, std::clamp(seconds, 0, kMaxIntervalSeconds));
        Give(Switches());
      });
}

}  // namespace framework
