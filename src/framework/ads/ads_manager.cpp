/*
 * Connects the game's ad requests to the mediation service. AwakeManager leads to CreateManager,
 * at once or after a delay on phones, which builds the manager, its banner view and the callbacks.
 * Full-screen requests pass through ShowInternal, and their outcome comes back through the
 * Callback methods, which run the waiting callers' functions, raise the public events and lower
 * the full-screen flag kept in AdsInterop. Banner requests go to a replaceable lifecycle object,
 * and SetBannerActiveInternal shows or hides the actual view. All of it shares one
 * AdsManagerState.
 */
#include "framework/ads/ads_manager.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "framework/ads/ads_interop.h"
#include "framework/ads/banner_lifecycle.h"
#include "framework/runtime/awake_static.h"
#include "framework/runtime/delayed_call_handler.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/next_frame_call.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/event_channel.h"
#include "platform/core/prefs.h"
#include "platform/services/outside_services.h"

namespace framework {

namespace {
using platform::MediationAdType;

// One ad network's limited-data-use option, passed as the setup asks.
constexpr const char* kLimitedDataUseOption = "YFD_2_6768";

struct AdsManagerState {
  std::shared_ptr<platform::MediationManager> current;
  // Comes from the current manager and is not deleted here; null until CreateManager gets one.
  platform::MediationBannerView* bannerView = nullptr;
  bool bannerSizeChosen = false;
  platform::MediationBannerSize bannerSize = platform::kStandardBanner;
  std::unique_ptr<BaseBannerLifecycle> bannerLifecycle;
  SafeEvent<void(bool)> on_ads_enabled;
  SafeEvent<void()> on_banner_shown, on_banner_hidden, on_interstitial_shown,
      on_interstitial_closed, on_rewarded_shown, on_rewarded_complete, on_rewarded_closed;
  // Each rewarded request adds one entry to both lists, and its outcome runs one list and clears
  // the other.
  std::vector<std::function<void()>> rewardedSuccessfulOnceEvent;
  std::vector<std::function<void()>> rewardedFailOnceEvent;
  std::function<void()> revenue_init;
  std::function<void(const platform::MediationImpression&)> revenue_collect;
  std::function<void()> last_page_promotion;
  std::function<bool()> interstitial_provider;
  bool mediation_settings = false;  // the service's settings were applied
};
// Makes the default lifecycle on first use, so bannerLifecycle() can dereference it without a
// check.
AdsManagerState& S() {
  auto& s = platform::Statics<AdsManagerState>();
  if (!s.bannerLifecycle) s.bannerLifecycle = std::make_unique<SmallBannerAdLifecycle>();
  return s;
}

std::string TypeName(AdType type) {
  return platform::MediationAdTypeName(type);
}
std::string Kind(AdType type) {
  switch (type) {
    case AdType::Banner:
      return "banner";
    case AdType::Interstitial:
      return "interstitial";
    case AdType::Rewarded:
      return "rewarded";
  }
  return "unknown";
}

// The event is built only while something listens for AdsEvent.
void Emit(const char* event, AdType type, std::string network = {}) {
  if (auto& events = platform::Events(); events.Listening<AdsEvent>())
    events.Emit(AdsEvent{event, Kind(type), std::move(network)});
}

// The list is emptied before anything runs, so a callback that asks for another ad adds to a fresh
// list and is not run in this round. Empty functions are skipped, and a std::exception is logged
// so that the remaining callbacks still run.
void RunAndClear(std::vector<std::function<void()>>& list) {
  std::vector<std::function<void()>> run;
  run.swap(list);
  for (auto& f : run) {
    if (!f) continue;
    try {
      f();
    } catch (const std::exception& e) {
      KRYDebugExtensions::Exception(KRYDebug::ADS, "Rewarded callback", e);
    }
  }
}

// True means the request is taken: an ad was asked for, one is already up, or the reward comes
// without one. False means nothing will follow, and it is up to the caller to report a close.
bool ShowInternal(AdType type, platform::MediationManager* manager) {
  if (type != AdType::Interstitial && type != AdType::Rewarded) return false;
  if (AdsInterop::isFullscreenAdVisible()) {
    // The ad on screen stands for this request.
    KRYDebugExtensions::Error(KRYDebug::ADS,
                              "Show " + TypeName(type) + " failed: Fullscreen Ad already visible");
    return true;
  }
  if (type == AdType::Rewarded && !AdsManager::IsAdsEnabled(AdTypeFlags::Rewarded)) {
    // The reward is granted without an advertisement.
    NextFrameCall::Add(&AdsManager::CallbackRewardCompleted);
    // Queued after the completion, which runs the success callbacks and empties the fail list; a
    // close coming first would do the opposite.
    NextFrameCall::Add(&AdsManager::CallbackRewardClosed);
    return true;
  }
  // Stands before the manager check, so a provider works with no manager at all. Its answer is
  // returned as it is, and the full-screen flag is left to it.
  if (type == AdType::Interstitial && S().interstitial_provider) return S().interstitial_provider();
  if (!manager) {
    // A desktop without a service asks for nothing, and in a phone's first seconds the manager
    // is still to come; only a phone without its service reports the missing bridge.
    const std::string text = "Show " + TypeName(type) + " failed: Ads Manager bridge not created";
    if (platform::OutsideServices::mediation())
      KRYDebugExtensions::Log(KRYDebug::ADS, text);
    else if (platform::Application::isMobilePlatform() || platform::Application::isEditor())
      KRYDebugExtensions::Error(KRYDebug::ADS, text);
    return false;
  }
  if (!manager->IsReady(type)) {
    KRYDebugExtensions::Log(KRYDebug::ADS, "Show " + TypeName(type) + " failed. Ad not ready.");
    return false;
  }
  // Raised before Show because the service may answer from inside that call; raised afterwards, it
  // would overwrite the lowering done by a close and stay up.
  AdsInterop::SetFullscreenAdVisible(true);
  if (type == AdType::Rewarded)
    S().on_rewarded_shown.Invoke();
  else
    S().on_interstitial_shown.Invoke();
  KRYDebugExtensions::Log(KRYDebug::ADS, "Call Show " + TypeName(type));
  manager->Show(type);
  return true;
}
}  // namespace

bool AdsManager::IsAdsEnabled() {
  return AdsInterop::AllowAdditionalAd();
}
// All the given types must be enabled: asking for Small and Rewarded together fails if one of them
// is off.
bool AdsManager::IsAdsEnabled(AdTypeFlags types) {
  return HasFlags(AdsInterop::enabledAds(), types);
}
bool AdsManager::IsAdsProcessing(AdType type) {
  return S().current && S().current->IsEnabled(type);
}
bool AdsManager::IsAdReady(AdType type) {
  // Counts as ready because ShowInternal then grants the reward without an ad.
  if (type == AdType::Rewarded && !IsAdsEnabled(AdTypeFlags::Rewarded)) return true;
  if (type == AdType::Banner) return S().bannerView && S().bannerView->IsReady();
  return S().current && S().current->IsReady(type);
}
// Reads what CallbackSaveImpression stored for this type.
std::string AdsManager::GetInfoLastActiveAd(AdType type) {
  return platform::PlayerPrefs::GetString(kLastActiveNetworkKey + TypeName(type));
}

// A refused request still reports a close on the next frame, so whoever waits for one after asking
// can go on.
bool AdsManager::ShowInterstitial(bool) {
  const bool shown = ShowInternal(AdType::Interstitial, S().current.get());
  if (!shown) NextFrameCall::Add(&AdsManager::CallbackInterstitialClosed);
  return shown;
}
bool AdsManager::ShowRewardedVideoAd(bool) {
  const bool shown = ShowInternal(AdType::Rewarded, S().current.get());
  if (!shown) NextFrameCall::Add(&AdsManager::CallbackRewardClosed);
  return shown;
}

// Exactly one of the two functions is meant to run per request: `successful` on completion, `fail`
// on a failure or on a close without a completion.
bool AdsManager::TryShowRewardedVideoAd(std::function<void()> successful,
                                        std::function<void()> fail, bool, bool) {
  AdsManagerState& s = S();
  if (AdsInterop::isFullscreenAdVisible()) {
    // No second ad is asked for; the functions join the lists and share the outcome of the ad on
    // screen.
    KRYDebugExtensions::Warning(
        KRYDebug::ADS, "Rewarded video ad already displayed, subscribed to current shown.");
    s.rewardedSuccessfulOnceEvent.push_back(std::move(successful));
    s.rewardedFailOnceEvent.push_back(std::move(fail));
    return true;
  }
  // Listed before asking: a service may answer a show at once with its failure.
  s.rewardedSuccessfulOnceEvent.push_back(std::move(successful));
  // Remembered to tell later whether the lists were used up during the show call.
  const size_t listed = s.rewardedSuccessfulOnceEvent.size();
  s.rewardedFailOnceEvent.push_back(std::move(fail));
  if (!ShowInternal(AdType::Rewarded, s.current.get())) {
    // With two requests waiting before, `listed` is 3; if the size is still 3, the last entry is
    // this request's and is taken out. A different size means a callback has already emptied the
    // list. The fail entry stays, for the close queued next to run.
    if (s.rewardedSuccessfulOnceEvent.size() == listed) s.rewardedSuccessfulOnceEvent.pop_back();
    NextFrameCall::Add(&AdsManager::CallbackRewardClosed);
    return false;
  }
  return true;
}

// Unlike ShowInterstitial and ShowRewardedVideoAd, a false here is not followed by a close
// callback. A banner request reports true whatever the lifecycle decides.
bool AdsManager::Show(AdType type) {
  if (type == AdType::Banner) {
    ShowSmallBanner();
    return true;
  }
  return ShowInternal(type, S().current.get());
}
// One flag serves both kinds, so this is also true during a rewarded ad, and
// IsDisplayedRewardedVideo during an interstitial.
bool AdsManager::IsDisplayedInterstitial() {
  return AdsInterop::isFullscreenAdVisible();
}
bool AdsManager::IsDisplayedRewardedVideo() {
  return AdsInterop::isFullscreenAdVisible();
}

void AdsManager::ResetLastInterstitialTime() {
  if (auto* service = platform::OutsideServices::mediation()) service->ResetInterstitialInterval();
}

void AdsManager::ShowSmallBanner() {
  bannerLifecycle().Show();
}
void AdsManager::ShowSmallBanner(BannerPosition position) {
  bannerLifecycle().SetPositionInternal(position);
  bannerLifecycle().Show();
}
void AdsManager::HideSmallBanner() {
  bannerLifecycle().Hide();
}
void AdsManager::SetBannerPosition(BannerPosition position) {
  bannerLifecycle().SetPositionInternal(position);
}
// Only the position is taken; the size argument is ignored.
void AdsManager::RefreshSmallBanner(BannerPosition position, platform::MediationBannerSize) {
  bannerLifecycle().SetPositionInternal(position);
}
// Drops the position and the visibility set by earlier API calls before RestoreImpression, so that
// it runs without them.
void AdsManager::RefreshSmallBannerForCurrentScene() {
  BaseBannerLifecycle& l = bannerLifecycle();
  l.positionByAPI = BannerPosition::Undefined;
  l.visibleByAPI = 0;
  l.RestoreImpression();
}
bool AdsManager::GetBannerVisible() {
  return bannerLifecycle().visibleNow;
}
platform::MediationBannerSize AdsManager::GetAdSize() {
  return S().bannerView ? S().bannerView->size() : platform::kStandardBanner;
}
BannerPosition AdsManager::GetAdPos() {
  return S().bannerView ? S().bannerView->position() : BannerPosition::BottomCenter;
}
// Zero by zero until there are both a manager and a banner view, so layout code can add it
// unconditionally.
std::pair<float, float> AdsManager::GetBannerSizeInPX() {
  if (!S().current || !S().bannerView) return {0.f, 0.f};
  return S().bannerView->SizeInPixels();
}

SafeEvent<void(bool)>& AdsManager::OnAdsEnabled() {
  return S().on_ads_enabled;
}
SafeEvent<void()>& AdsManager::OnBannerShown() {
  return S().on_banner_shown;
}
SafeEvent<void()>& AdsManager::OnBannerHidden() {
  return S().on_banner_hidden;
}
SafeEvent<void()>& AdsManager::OnInterstitialShown() {
  return S().on_interstitial_shown;
}
SafeEvent<void()>& AdsManager::OnInterstitialClosed() {
  return S().on_interstitial_closed;
}
SafeEvent<void()>& AdsManager::OnRewardedShown() {
  return S().on_rewarded_shown;
}
SafeEvent<void()>& AdsManager::OnRewardedComplete() {
  return S().on_rewarded_complete;
}
SafeEvent<void()>& AdsManager::OnRewardedClosed() {
  return S().on_rewarded_closed;
}

void AdsManager::AwakeManager() {
  try {
    // When this throws SkipAwakeStatic, the call ends before anything is set up.
    AwakeStatic::Done<AdsManager>(nullptr);
  } catch (const SkipAwakeStatic&) {
    return;
  }
  platform::MediationService* service = platform::OutsideServices::mediation();
  const bool phone = platform::Application::isMobilePlatform();
  // A desktop without a service asks for none; a phone without one reports it at creation.
  if (!service && !phone) return;
  KRYDebugExtensions::SetEnabled(KRYDebug::ADS, service && service->debug());
  if (!phone || platform::Application::isEditor()) {
    CreateManager();
    return;
  }
  // Until the delay is over there is no manager, and ShowInternal refuses what would need one.
  DelayedCallHandler::DelayedCallScaled(&AdsManager::CreateManager, kPhoneStartDelay);
}

// The steps build on each other: settings and banner size go to the service before Build, and the
// callbacks are attached once there is a manager. Each early return leaves `current` as it was.
void AdsManager::CreateManager() {
  AdsManagerState& s = S();
  platform::MediationService* service = platform::OutsideServices::mediation();
  if (!service) {
    KRYDebugExtensions::Error(KRYDebug::ADS, "Mediation service is not supported on this device");
    return;
  }
  // 1. The service's settings; the consent stays denied in a child's application.
  ApplyStoredTestSwitches();
  service->ResetInterstitialInterval();
  platform::MediationSettings settings;
  settings.callbacks_on_main_thread = true;
  settings.analytics_collection = true;
  settings.interstitial_when_video_pays_less = true;
  settings.consent_accepted = false;
  service->Configure(settings);
  // 2. The banner is ours, not the service's own.
  if (!s.bannerSizeChosen) {
    // The size set up in the service is adopted only while none has been chosen; after that, the
    // chosen one stays even if the manager is created again.
    if (const platform::MediationBannerSize* size = service->setup_banner_size()) {
      s.bannerSize = *size;
      s.bannerSizeChosen = true;
    }
  }
  service->ClearSetupBannerSize();
  if (!s.bannerSizeChosen) s.bannerSize = platform::kStandardBanner;
  // 3. The manager.
  const AdTypeFlags allowed = static_cast<AdTypeFlags>(service->allowed_formats());
  const AdTypeFlags f = AdsInterop::InitAndGetAd(allowed, AdTypeFlags::None);
  platform::MediationRequest request;
  // Masked again because InitAndGetAd may return types enabled earlier. With nothing stored, 31
  // enabled and 7 allowed, it stores 7 but returns 31.
  request.enabled_formats = static_cast<int>(f & allowed);
  request.network_extras = {{kLimitedDataUseOption, ""},
                            {"advertiser_tracking", settings.consent_accepted ? "1" : "0"}};
  std::shared_ptr<platform::MediationManager> manager;
  try {
    // A device the service does not support is an ordinary log entry, other exceptions are
    // reported as such; either way the game goes on without a manager.
    manager = service->Build(request);
  } catch (const platform::MediationNotSupported& e) {
    KRYDebugExtensions::Log(KRYDebug::ADS, e.what());
    return;
  } catch (const std::exception& e) {
    KRYDebugExtensions::Exception(KRYDebug::ADS, "Initialization", e);
    return;
  }
  if (!manager) return;
  // 4.
  s.current = manager;
  // Added after InitAndGetAd, so on the first creation a change raised there does not come back
  // here; the request already carries those types.
  AdsInterop::OnEnabledAdsChanged().Add(&AdsManager::CallEnabledAdsChanged);
  AdsInterop::OnMuteSoundsChanged().Add(&AdsManager::CallMuteSoundsChanged);
  // 5. The banner view.
  s.bannerView = manager->GetBannerView(s.bannerSize);
  // The manager may offer no banner view; the rest of the set-up goes on without one.
  if (s.bannerView) {
    s.bannerView->on_impression = &AdsManager::CallbackBannerImpression;
    s.bannerView->on_failed = [](const std::string& error) {
      KRYDebugExtensions::Log(KRYDebug::ADS, "Banner Ad Failed to Load: " + error);
    };
  }
  // 6. The service's callbacks.
  manager->on_opening = [](const platform::MediationImpression& meta) {
    Emit("shown", meta.type, meta.network);
    CallbackSaveImpression(meta);
  };
  // A failure may come from inside the show request; it is taken on the next frame so that
  // whoever asked has started waiting for the close.
  manager->on_interstitial_failed = [](const std::string& error) {
    NextFrameCall::Add([error] { CallbackInterstitialFail(error); });
  };
  // Taken at once, unlike the failures above, which wait a frame.
  manager->on_interstitial_closed = &AdsManager::CallbackInterstitialClosed;
  manager->on_rewarded_failed = [](const std::string& error) {
    NextFrameCall::Add([error] { CallbackRewardFail(error); });
  };
  manager->on_rewarded_completed = &AdsManager::CallbackRewardCompleted;
  manager->on_rewarded_closed = &AdsManager::CallbackRewardClosed;
  manager->on_ready = [](AdType type) { Emit("ready", type); };
  manager->SetAdsOnReturnToApplication(true);
  // 7.
  if (s.revenue_init) s.revenue_init();
  // 8.
  if (f != AdTypeFlags::None && !manager->IsTestMode() && s.last_page_promotion)
    s.last_page_promotion();
  // 9.
  bannerLifecycle().RestoreImpression();
}

platform::MediationManager* AdsManager::current() {
  return S().current.get();
}
platform::MediationBannerView* AdsManager::bannerView() {
  return S().bannerView;
}

// After ReplaceLifecycle a reference got earlier still names the old object, which lives only as
// long as the caller keeps the returned pointer. Fetch it anew for each use.
BaseBannerLifecycle& AdsManager::bannerLifecycle() {
  return *S().bannerLifecycle;
}

// `next` must not be null. The previous lifecycle is handed back, so the caller can put it in
// again later.
std::unique_ptr<BaseBannerLifecycle> AdsManager::ReplaceLifecycle(
    std::unique_ptr<BaseBannerLifecycle> next) {
  AdsManagerState& s = S();
  std::unique_ptr<BaseBannerLifecycle> previous = std::move(s.bannerLifecycle);
  BannerLifecycleLinks& links = BannerLifecycleLinks::Get();
  if (previous) {
    // The state is carried over so that the swap itself neither forgets a request for the banner
    // nor loses track of what is on screen.
    next->visibleNow = previous->visibleNow;
    next->shouldVisible = previous->shouldVisible;
    next->visibleByAPI = previous->visibleByAPI;
    next->positionByAPI = previous->positionByAPI;
    next->screenIsFaded = previous->screenIsFaded;
    // The links know a lifecycle by its raw pointer, so the old one is taken out while it is still
    // alive.
    if (links.remove_ordered_view) links.remove_ordered_view(previous.get());
    if (links.remove_fade_receiver) links.remove_fade_receiver(previous.get());
  }
  s.bannerLifecycle = std::move(next);
  if (links.add_fade_receiver) links.add_fade_receiver(s.bannerLifecycle.get());
  // A banner asked for stays in the ordered views under its new rules.
  if (s.bannerLifecycle->shouldVisible && s.bannerLifecycle->IsAllowedToShow() &&
      links.add_ordered_view)
    links.add_ordered_view(s.bannerLifecycle.get(), s.bannerLifecycle->GetVisibleOrder());
  return previous;
}

// Listeners run while the flag is still up: an interstitial or rewarded request made from one is
// treated as already on screen. The flag is lowered last, which also sends the "not visible"
// report after a refused request.
void AdsManager::CallbackInterstitialClosed() {
  KRYDebugExtensions::Log(KRYDebug::ADS, "Interstitial closed");
  // A refused request closes too; only an ad that was on screen is traced.
  if (AdsInterop::isFullscreenAdVisible()) Emit("closed", AdType::Interstitial);
  S().on_interstitial_closed.Invoke();
  AdsInterop::SetFullscreenAdVisible(false);
}

// Here the flag goes down first, so listeners of the close already see no ad and may ask for
// another.
void AdsManager::CallbackInterstitialFail(const std::string& error) {
  KRYDebugExtensions::Warning(KRYDebug::ADS, "Interstitial Ad Failed to Show: " + error);
  Emit("failed", AdType::Interstitial);
  AdsInterop::SetFullscreenAdVisible(false);
  S().on_interstitial_closed.Invoke();
}

// Empties the fail list first, so the close that follows a completed ad finds no fail callbacks to
// run. The full-screen flag stays up until that close.
void AdsManager::CallbackRewardCompleted() {
  KRYDebugExtensions::Log(KRYDebug::ADS, "Rewarded completed");
  Emit("completed", AdType::Rewarded);
  AdsManagerState& s = S();
  s.rewardedFailOnceEvent.clear();
  RunAndClear(s.rewardedSuccessfulOnceEvent);
  s.on_rewarded_complete.Invoke();
}

// Ends the request by itself: the success callbacks are dropped, the fail ones run, and
// on_rewarded_closed is raised for those who wait only for the end.
void AdsManager::CallbackRewardFail(const std::string& error) {
  KRYDebugExtensions::Warning(KRYDebug::ADS, "Rewarded Ad Failed to Show: " + error);
  Emit("failed", AdType::Rewarded);
  AdsManagerState& s = S();
  AdsInterop::SetFullscreenAdVisible(false);
  s.rewardedSuccessfulOnceEvent.clear();
  RunAndClear(s.rewardedFailOnceEvent);
  s.on_rewarded_closed.Invoke();
}

// Serves both endings. After a completion both lists are empty and only the event is raised;
// without one, the viewer left early or the request was refused, and the fail callbacks run.
void AdsManager::CallbackRewardClosed() {
  KRYDebugExtensions::Log(KRYDebug::ADS, "Rewarded closed");
  if (AdsInterop::isFullscreenAdVisible()) Emit("closed", AdType::Rewarded);
  AdsManagerState& s = S();
  ResetLastInterstitialTime();
  s.rewardedSuccessfulOnceEvent.clear();
  RunAndClear(s.rewardedFailOnceEvent);
  s.on_rewarded_closed.Invoke();
  AdsInterop::SetFullscreenAdVisible(false);
}

// Stores the network with the creative in brackets: network "A" and creative "12" give "A(12)",
// and an empty creative gives just "A". The revenue hook gets the whole impression.
void AdsManager::CallbackSaveImpression(const platform::MediationImpression& meta) {
  std::string value = meta.network;
  if (!meta.creative_id.empty()) value += "(" + meta.creative_id + ")";
  platform::PlayerPrefs::SetString(kLastActiveNetworkKey + TypeName(meta.type), value);
  if (S().revenue_collect) S().revenue_collect(meta);
}

// Works on a copy with the type set to Banner, so the impression is stored under the banner's key
// whatever type the view reported.
void AdsManager::CallbackBannerImpression(const platform::MediationImpression& meta) {
  platform::MediationImpression banner = meta;
  banner.type = AdType::Banner;
  CallbackSaveImpression(banner);
}

// Passes on the three types the manager is asked to show here; Native and MediumRectangle change
// nothing in it. The event is raised even without a manager.
void AdsManager::CallEnabledAdsChanged(AdTypeFlags flags) {
  KRYDebugExtensions::Log(KRYDebug::ADS, "Call Enabled Ads Changed to " + AdTypeFlagsName(flags));
  if (auto* m = S().current.get()) {
    m->SetEnabled(AdType::Banner, HasFlags(flags, AdTypeFlags::Small));
    m->SetEnabled(AdType::Interstitial, HasFlags(flags, AdTypeFlags::Interstitial));
    m->SetEnabled(AdType::Rewarded, HasFlags(flags, AdTypeFlags::Rewarded));
  }
  S().on_ads_enabled.Invoke(AdsInterop::AllowAdditionalAd());
}

void AdsManager::CallMuteSoundsChanged(bool mute) {
  KRYDebugExtensions::Log(KRYDebug::ADS,
                          std::string("Call Mute Sounds Changed to ") + (mute ? "True" : "False"));
  if (auto* m = S().current.get()) m->SetMuteAdSounds(mute);
}

// Listeners are told before the view changes. Asked to show without a view, it falls through and
// reports the banner as hidden, and no AdsEvent is emitted.
void AdsManager::SetBannerActiveInternal(bool active) {
  AdsManagerState& s = S();
  if (active && s.bannerView) {
    s.on_banner_shown.Invoke();
    Emit("banner_shown", AdType::Banner);
    s.bannerView->Show();
    return;
  }
  s.on_banner_hidden.Invoke();
  if (s.bannerView) {
    Emit("banner_hidden", AdType::Banner);
    s.bannerView->Hide();
  }
}

// `init` is called near the end of CreateManager, so hooks set after that miss it until a manager
// is created again; `collect` is looked up at each impression.
void AdsManager::SetRevenueHooks(
    std::function<void()> init, std::function<void(const platform::MediationImpression&)> collect) {
  S().revenue_init = std::move(init);
  S().revenue_collect = std::move(collect);
}
// Called at most once per CreateManager, and only with some ad type enabled and the manager not in
// test mode; it must be set before then.
void AdsManager::SetLastPagePromotion(std::function<void()> start) {
  S().last_page_promotion = std::move(start);
}
// An empty function restores the normal path through the manager.
void AdsManager::SetInterstitialProviderForTests(std::function<bool()> provider) {
  S().interstitial_provider = std::move(provider);
}

}  // namespace framework
