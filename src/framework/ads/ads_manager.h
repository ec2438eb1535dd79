#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/ads/ad_type_flags.h"
#include "framework/runtime/safe_event.h"
#include "platform/services/mediation.h"

namespace framework {

class BaseBannerLifecycle;

using AdType = platform::MediationAdType;
using BannerPosition = platform::MediationBannerPosition;

// What happened to an ad, for whoever listens on the event channel (the trace). `event`: ready,
// shown, closed, failed, completed, banner_shown, banner_hidden; `kind`: banner, interstitial,
// rewarded.
struct AdsEvent {
  std::string event;
  std::string kind;
  std::string network;
};

// The framework's front to the advertising mediation service (platform::OutsideServices::
// mediation()). Without a service nothing is ever ready: every show request is refused and the
// closed callback still comes one frame later, so whoever waits for the ad goes on.
class AdsManager {
 public:
  static constexpr const char* kLastActiveNetworkKey = "LastActiveNetwork";
  static constexpr float kPhoneStartDelay = 5.f;
  // The test stand-in's switches as the diagnostics menu stores them (ints: 0/1, seconds).
  static constexpr const char* kStandInFillKey = "LocalMediation:fill";
  static constexpr const char* kStandInFailKey = "LocalMediation:fail_to_show";
  static constexpr const char* kStandInIntervalKey = "LocalMediation:interstitial_interval";

  static bool IsAdsEnabled();
  static bool IsAdsEnabled(AdTypeFlags types);
  static bool IsAdsProcessing(AdType type);
  static bool IsAdReady(AdType type);
  static bool IsInterstitialReady() { return IsAdReady(AdType::Interstitial); }
  static bool IsRewardedReady() { return IsAdReady(AdType::Rewarded); }
  static std::string GetInfoLastActiveAd(AdType type);

  static void ShowInterstitial() { ShowInterstitial(false); }
  // True when the interstitial started showing (or a full-screen ad is on screen already).
  static bool ShowInterstitial(bool ignore_delay);
  static void ShowRewardedVideoAd() { ShowRewardedVideoAd(false); }
  static bool ShowRewardedVideoAd(bool ignore_delay);
  // Exactly one of the two runs once the request is over: `successful` when the video was
  // watched to the end, `fail` when it was refused, failed or closed early.
  static bool TryShowRewardedVideoAd(std::function<void()> successful, std::function<void()> fail,
                                     bool successOnDisabled = false, bool not_used = false);
  static bool ShowRewardedAd(std::function<void()> success, std::function<void()> fail) {
    return TryShowRewardedVideoAd(std::move(success), std::move(fail));
  }
  static bool ShowRewardedElseInterAd(std::function<void()> successful, std::function<void()> fail,
                                      bool successOnDisabled = false, bool not_used = false) {
    return TryShowRewardedVideoAd(std::move(successful), std::move(fail), successOnDisabled,
                                  not_used);
  }
  static bool Show(AdType type);
  static bool IsDisplayedInterstitial();
  static bool IsDisplayedRewardedVideo();

  static void ResetLastInterstitialTime();
  // The interval between interstitials belongs to the mediation service.
  static bool IsInterDelayPassed() { return true; }
  static float GetInterDelayLeft() { return 0; }
  static void SetInterDelayDone() {}

  static void ShowSmallBanner();
  static void ShowSmallBanner(BannerPosition position);
  static void HideSmallBanner();
  static void SetBannerPosition(BannerPosition position);
  static void RefreshSmallBanner(BannerPosition position, platform::MediationBannerSize size);
  static void RefreshSmallBannerForCurrentScene();
  static bool GetBannerVisible();
  static platform::MediationBannerSize GetAdSize();
  static BannerPosition GetAdPos();
  // Zero without a manager.
  static std::pair<float, float> GetBannerSizeInPX();

  static SafeEvent<void(bool)>& OnAdsEnabled();
  static SafeEvent<void()>& OnBannerShown();
  static SafeEvent<void()>& OnBannerHidden();
  static SafeEvent<void()>& OnInterstitialShown();
  static SafeEvent<void()>& OnInterstitialClosed();
  static SafeEvent<void()>& OnRewardedShown();
  static SafeEvent<void()>& OnRewardedComplete();
  static SafeEvent<void()>& OnRewardedClosed();

  // Start-up hook: creates the manager, on a phone 5 seconds later (scaled time). A desktop
  // without a mediation service asks for none.
  static void AwakeManager();
  static void CreateManager();
  // The test stand-in's fill, failure and interval in the diagnostics menu; a service without
  // such switches ignores them.
  static void RegisterDebugEntries();
  // Gives the service the switches stored from the menu (CreateManager does, before the
  // manager's first loads).
  static void ApplyStoredTestSwitches();
  static platform::MediationManager* current();
  static platform::MediationBannerView* bannerView();

  // The banner's rules; a plain SmallBannerAdLifecycle until the game replaces it.
  static BaseBannerLifecycle& bannerLifecycle();
  // Used by a lifecycle created to replace the current one.
  static std::unique_ptr<BaseBannerLifecycle> ReplaceLifecycle(
      std::unique_ptr<BaseBannerLifecycle> next);

  // The service's callbacks, on the main thread.
  static void CallbackInterstitialClosed();
  static void CallbackInterstitialFail(const std::string& error);
  static void CallbackRewardCompleted();
  static void CallbackRewardFail(const std::string& error);
  static void CallbackRewardClosed();
  static void CallbackSaveImpression(const platform::MediationImpression& meta);
  static void CallbackBannerImpression(const platform::MediationImpression& meta);
  static void CallEnabledAdsChanged(AdTypeFlags flags);
  static void CallMuteSoundsChanged(bool mute);
  // Shows or hides the banner view itself.
  static void SetBannerActiveInternal(bool active);

  // Seams filled by the layers above, which the advertising layer may not include: the revenue
  // milestones (Init at creation, Collect per impression) and the store pages' last-page
  // promotion started by CreateManager.
  static void SetRevenueHooks(std::function<void()> init,
                              std::function<void(const platform::MediationImpression&)> collect);
  static void SetLastPagePromotion(std::function<void()> start);

  // Stands in for a mediation service in tests: answers whether an interstitial started
  // showing. Lives in the engine context; none restores the service.
  static void SetInterstitialProviderForTests(std::function<bool()> provider);
};

}  // namespace framework
