/*
 * Decides whether an interstitial request counts as shown and, when it does not, queues the closed
 * callback through NextFrameCall. ShowInternal checks the ad type first, then the visible flag
 * kept by AdsInterop, then an installed provider. CallbackInterstitialClosed ends the sequence by
 * raising the closed event and reporting the ad as not visible.
 */
#include "framework/ads/ads_manager.h"

#include <string>
#include <utility>

#include "framework/ads/ads_interop.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/next_frame_call.h"
#include "platform/core/engine.h"

namespace framework {

namespace {
struct AdsManagerState {
  SafeEvent<void()> on_interstitial_shown;
  SafeEvent<void()> on_interstitial_closed;
  std::function<bool()> interstitial_provider;
};
AdsManagerState& S() {
  return platform::Statics<AdsManagerState>();
}

const char* TypeName(AdsManager::AdType type) {
  switch (type) {
    case AdsManager::AdType::Banner:
      return "Banner";
    case AdsManager::AdType::Interstitial:
      return "Interstitial";
    case AdsManager::AdType::Rewarded:
      return "Rewarded";
  }
  return "Unknown";
}

bool ShowInternal(AdsManager::AdType type) {
  if (type != AdsManager::AdType::Interstitial && type != AdsManager::AdType::Rewarded)
    return false;
  if (AdsInterop::isFullscreenAdVisible()) {
    // The ad on screen stands for this request.
    KRYDebugExtensions::Error(KRYDebug::ADS, std::string("Show ") + TypeName(type) +
                                                 " failed: Fullscreen Ad already visible");
    // True keeps ShowInterstitial from queuing a closed callback, which would clear the visible
    // flag while the ad is still up.
    return true;
  }
  if (type == AdsManager::AdType::Interstitial && S().interstitial_provider)
    return S().interstitial_provider();
  KRYDebugExtensions::Error(KRYDebug::ADS, std::string("Show ") + TypeName(type) +
                                               " failed: Ads Manager bridge not created");
  return false;
}
}  // namespace

bool AdsManager::ShowInterstitial(bool) {
  const bool shown = ShowInternal(AdType::Interstitial);
  // Queued, not called here, so a caller that subscribes to the closed event after getting false
  // is still told.
  if (!shown) NextFrameCall::Add(&AdsManager::CallbackInterstitialClosed);
  return shown;
}

bool AdsManager::IsInterstitialReady() {
  return false;
}

SafeEvent<void()>& AdsManager::OnInterstitialShown() {
  return S().on_interstitial_shown;
}
SafeEvent<void()>& AdsManager::OnInterstitialClosed() {
  return S().on_interstitial_closed;
}

void AdsManager::SetInterstitialProviderForTests(std::function<bool()> provider) {
  S().interstitial_provider = std::move(provider);
}

void AdsManager::CallbackInterstitialClosed() {
  KRYDebugExtensions::Log(KRYDebug::ADS, "Interstitial closed");
  // Closed listeners run before the visibility report, so they still read the flag's earlier
  // value.
  S().on_interstitial_closed.Invoke();
  AdsInterop::SetFullscreenAdVisible(false);
}

}  // namespace framework
