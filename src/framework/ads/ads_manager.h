#pragma once

#include <functional>

#include "framework/runtime/safe_event.h"

namespace framework {

// The framework's front to an advertising mediation service. This program has no service yet:
// nothing is ever ready, so every show request is refused, and the closed callback still comes
// one frame later so that whoever waits for the ad goes on.
class AdsManager {
 public:
  enum class AdType { Banner = 0, Interstitial = 1, Rewarded = 2 };

  // True when the interstitial started showing (or one is on screen already).
  static bool ShowInterstitial(bool ignore_delay);
  static void ShowInterstitial() { ShowInterstitial(false); }
  static bool IsInterstitialReady();

  static SafeEvent<void()>& OnInterstitialShown();
  static SafeEvent<void()>& OnInterstitialClosed();

  // The service's callbacks, on the main thread.
  static void CallbackInterstitialClosed();

  // Stands in for a mediation service in tests: answers whether an interstitial started
  // showing. Lives in the engine context; none restores the refusal.
  static void SetInterstitialProviderForTests(std::function<bool()> provider);
};

}  // namespace framework
