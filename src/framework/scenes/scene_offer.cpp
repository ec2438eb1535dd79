/*
 * Decides whether an offer acts once a transition has covered the screen, and ends the visit to an
 * offer scene. The loader calls IsEmpty at registration, then IsValid and TryShow during its
 * checks. An offer with a scene of its own redirects by making that scene the running handler's
 * target; the loader keeps the original target as postponed, and OnComplete resumes from there.
 * The two other kinds keep the device awake or ask for an interstitial, and leave the target
 * alone.
 */
#include "framework/scenes/scene_offer.h"

#include <string>

#include "framework/ads/ads_manager.h"
#include "framework/runtime/kry_debug.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/core/application.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace framework {

namespace {
// The engine's sleep timeout values: never dim, or dim after this many seconds.
constexpr int kNeverSleep = -1;
constexpr int kSleepAfterSeconds = 60;

bool Contains(const ISceneOffer::SceneList* list, const std::string& scene) {
  return list && list->contains(scene);
}
}  // namespace

// --- SceneOfferBase ---

bool SceneOfferBase::IsEmpty() {
  if (IsInvalidScenesList(ScenesList())) return true;
  return IsInvalidOfferScene(OfferScene());
}

OfferReply SceneOfferBase::TryShow(const std::string& current_scene,
                                   const std::string& target_scene) {
  const std::string offer_scene = OfferScene();
  if (!offer_scene.empty() && target_scene == offer_scene) {
    KRYDebugExtensions::Error(KRYDebug::SceneLoader,
                              "You can't call transition to " + offer_scene +
                                  "! You must configure offer handler in CustomSettings scripts.");
    return OfferReply::Skipped;
  }
  // Leaving the offer scene itself must pass, or the visit would redirect to the same scene again.
  if (current_scene == offer_scene) return OfferReply::Skipped;
  if (!allowOnSameScene && current_scene == target_scene) return OfferReply::Skipped;
  if (!IsDelayShowPassed(current_scene) || !CanBeShown(current_scene)) return OfferReply::Skipped;
  // Without a running transition there is nothing to redirect: acting would record a
  // postponed scene that no transition will ever reach.
  if (!SceneLoaderBase::GetTransitionHandler()) {
    SceneLoaderBase::SetTargetScene(offer_scene);  // logs why nothing happens
    return OfferReply::Skipped;
  }
  const OfferReply reply = OnShow(current_scene);
  if (reply == OfferReply::Skipped) return reply;
  SceneLoaderBase::SetTargetScene(offer_scene);
  return reply;
}

bool SceneOfferBase::CanBeShown(const std::string& current_scene) {
  if (platform::Application::internetReachability() == platform::NetworkReachability::NotReachable)
    return false;
  return Contains(ScenesList(), current_scene);
}

float SceneOfferBase::Interval(const std::string&) {
  return default_interval;
}

OfferReply SceneOfferBase::OnShow(const std::string&) {
  return OfferReply::ShownNoAds;
}

// The time is stored before CompleteOffer, so that a transition it starts already sees the new
// interval; OnClose runs last.
void SceneOfferBase::OnComplete() {
  // The interval counts from the end of the visit, not from its start.
  last_show_time = platform::Time::time();
  SceneOfferExtension::CompleteOffer(this);
  OnClose();
}

bool SceneOfferBase::IsDelayShowPassed(const std::string& current_scene) {
  // In double: the initial lowest float plus an interval must not overflow.
  return platform::Time::timeAsDouble() >
         static_cast<double>(last_show_time) + static_cast<double>(Interval(current_scene));
}

std::string SceneOfferBase::target_scene() const {
  return SceneLoaderBase::GetTargetSceneName();
}

bool SceneOfferBase::IsInvalidOfferScene(const std::string& name) {
  return name.empty() || name == SceneLoaderBase::none_scene || !SceneExistInBuild(name);
}

bool SceneOfferBase::IsInvalidScenesList(const SceneList* list) {
  return !list || list->empty();
}

bool SceneOfferBase::SceneExistInBuild(const std::string& name) {
  return platform::SceneManager::IsSceneInBuild(name);
}

// --- SleeplessSceneBaseOffer ---

bool SleeplessSceneBaseOffer::IsEmpty() {
  // The timeout is set once here and the offer then reports itself empty, so it is not registered
  // and none of its later checks can reset it.
  if (IsNeverSleepScreen()) {
    SetNeverSleep(true);
    return true;
  }
  return SceneOfferBase::IsInvalidScenesList(ScenesList());
}

bool SleeplessSceneBaseOffer::IsValid() {
  if (!SceneOfferBase::IsInvalidScenesList(ScenesList())) return true;
  // An offer whose list has become null or empty is about to be erased, so the 60 second timeout
  // is restored first.
  SetNeverSleep(false);
  return false;
}

OfferReply SleeplessSceneBaseOffer::TryShow(const std::string& current_scene,
                                            const std::string& target_scene) {
  if (current_scene != target_scene) SetNeverSleep(Contains(ScenesList(), target_scene));
  return OfferReply::Skipped;
}

void SleeplessSceneBaseOffer::SetNeverSleep(bool never) {
  platform::Screen::SetSleepTimeout(never ? kNeverSleep : kSleepAfterSeconds);
}

// --- InterstitialAdsBaseOffer ---

bool InterstitialAdsBaseOffer::CanBeShown(const std::string& current_scene) {
  if (current_scene == SceneLoaderBase::zero_scene) return false;
  // Here the list names the scenes without ads, the reverse of SceneOfferBase, so a null list
  // allows all but zero_scene.
  return !Contains(ScenesList(), current_scene);
}

OfferReply InterstitialAdsBaseOffer::TryShow(const std::string& current_scene, const std::string&) {
  // CanBeShown must come first, because ShowInterstitial already asks for the ad; ShowWithAds then
  // makes the handler wait until it closes.
  if (!CanBeShown(current_scene) || !AdsManager::ShowInterstitial(false))
    return OfferReply::Skipped;
  OnShow(current_scene);
  return OfferReply::ShowWithAds;
}

}  // namespace framework
