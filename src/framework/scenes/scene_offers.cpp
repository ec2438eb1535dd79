// The offer registry of the scene loader: discovery, the check every transition runs once the
// screen is covered, and the previous/suspended scene bookkeeping.

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/runtime/kry_debug.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scene_loader_state.h"
#include "framework/scenes/scene_offer.h"
#include "framework/scenes/transition_handler.h"

namespace framework {

namespace {

using scenes_detail::State;

std::string Describe(ISceneOffer& offer) {
  return ShortTypeName(typeid(offer)) + ":" + offer.OfferScene();
}

void Sort(std::vector<std::shared_ptr<ISceneOffer>>& list) {
  // Stable, so offers of equal priority keep their registration order.
  std::stable_sort(list.begin(), list.end(), &SceneLoaderBase::SortByPriority);
}

bool IsRegistered(const ISceneOffer* offer) {
  const auto& list = State().offers_list;
  return std::any_of(list.begin(), list.end(), [&](const auto& o) { return o.get() == offer; });
}

void Erase(const ISceneOffer* offer) {
  auto& list = State().offers_list;
  list.erase(
      std::remove_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == offer; }),
      list.end());
}

// Makes one offer of a registered kind; none when it fails or has nothing to do here.
std::shared_ptr<ISceneOffer> CreateOffer(const SceneLoaderBase::OfferFactory& factory) {
  try {
    auto offer = factory();
    if (offer && !offer->IsEmpty()) return offer;
  } catch (const std::exception& e) {
    KRYDebugExtensions::Exception(KRYDebug::SceneLoader, "create offer", e);
  } catch (...) {
    KRYDebugExtensions::Error(KRYDebug::SceneLoader, "create offer: unknown exception");
  }
  return nullptr;
}

}  // namespace

void SceneLoaderBase::RegisterOfferType(OfferFactory factory) {
  if (!factory) return;
  auto& s = State();
  s.offer_types.push_back(factory);
  // A kind registered after discovery still gets its one instance.
  if (s.offers_created)
    if (auto offer = CreateOffer(factory)) AddOffer(std::move(offer));
}

void SceneLoaderBase::InitializeSceneOffers() {
  auto& s = State();
  // Instances are made once per context; a second call must not replace them.
  if (s.offers_created) return;
  s.offers_created = true;
  s.offers_list.clear();
  s.offers_list.reserve(4);
  // A copy: a constructor may register further kinds.
  const auto types = s.offer_types;
  for (const auto& factory : types)
    if (auto offer = CreateOffer(factory)) s.offers_list.push_back(std::move(offer));
  if (!s.offers_list.empty()) Sort(s.offers_list);
  KRYDebugExtensions::Log(KRYDebug::SceneLoader,
                          "Initialize Scene Offers count: " + std::to_string(s.offers_list.size()));
}

const std::vector<std::shared_ptr<ISceneOffer>>& SceneLoaderBase::Offers() {
  if (!State().offers_created) InitializeSceneOffers();
  return State().offers_list;
}

void SceneLoaderBase::AddOffer(std::shared_ptr<ISceneOffer> offer) {
  if (!offer || offer->IsEmpty()) return;
  Offers();
  if (IsRegistered(offer.get())) return;
  auto& list = State().offers_list;
  list.push_back(offer);
  Sort(list);
  KRYDebugExtensions::Log(KRYDebug::SceneLoader, "Add Scene Offer: " + Describe(*offer));
}

void SceneLoaderBase::RemoveOffer(const ISceneOffer* offer) {
  if (!offer || !State().offers_created) return;
  const auto& list = State().offers_list;
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == offer; });
  if (it == list.end()) return;
  const auto kept = *it;
  KRYDebugExtensions::Log(KRYDebug::SceneLoader, "Remove Scene Offer: " + Describe(*kept));
  Erase(offer);
}

void SceneLoaderBase::RemoveOffersIf(const std::function<bool(ISceneOffer&)>& match) {
  // Discovered first, so that a removal is not undone by a later discovery.
  Offers();
  auto& list = State().offers_list;
  for (size_t i = list.size(); i-- > 0;) {
    if (i >= list.size() || !match(*list[i])) continue;
    KRYDebugExtensions::Log(KRYDebug::SceneLoader, "Remove Scene Offer: " + Describe(*list[i]));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool SceneLoaderBase::SortByPriority(const std::shared_ptr<ISceneOffer>& x,
                                     const std::shared_ptr<ISceneOffer>& y) {
  return x->priority() < y->priority();
}

bool SceneLoaderBase::TrySetPreviousSceneName(const std::string& scene) {
  for (const auto& offer : Offers()) {
    const std::string offer_scene = offer->OfferScene();
    if (!offer_scene.empty() && offer_scene == scene) return false;
  }
  State().previous_scene = scene;
  return true;
}

OfferReply SceneLoaderBase::CheckAllOffers(const std::string& current_scene_ref,
                                           const std::string& target_scene_ref) {
  // Copies: the caller may pass the running handler's target, which a redirect rewrites.
  const std::string current_scene = current_scene_ref;
  const std::string target_scene = target_scene_ref;
  auto& s = State();
  if (Offers().empty()) {
    KRYDebugExtensions::Log(KRYDebug::SceneLoader, "Check Scene Offers skipped, offers not found");
    s.suspended_scene.clear();
    TrySetPreviousSceneName(current_scene);
    KRYDebugExtensions::Log(KRYDebug::SceneLoader, "All Offers are checked and skipped");
    return OfferReply::Skipped;
  }
  KRYDebugExtensions::Log(KRYDebug::SceneLoader,
                          "Check Scene Offers found: " + std::to_string(s.offers_list.size()));

  // A snapshot, so an offer may add or remove offers while it is asked; one removed meanwhile
  // is not asked any more.
  const auto snapshot = s.offers_list;
  for (size_t i = snapshot.size(); i-- > 0;) {
    const auto& offer = snapshot[i];
    if (!IsRegistered(offer.get())) continue;
    OfferReply reply = OfferReply::Skipped;
    try {
      if (!offer->IsValid()) {
        KRYDebugExtensions::Log(KRYDebug::SceneLoader,
                                "Check Scene Offers removed invalid: " + Describe(*offer));
        Erase(offer.get());
        continue;
      }
      reply = offer->TryShow(current_scene, target_scene);
    } catch (const std::exception& e) {
      KRYDebugExtensions::Exception(KRYDebug::SceneLoader, "offer", e);
      continue;
    } catch (...) {
      KRYDebugExtensions::Error(KRYDebug::SceneLoader, "offer: unknown exception");
      continue;
    }
    switch (reply) {
      case OfferReply::ShownNoAds:
        KRYDebugExtensions::Log(
            KRYDebug::SceneLoader,
            "Scene Offer redirect to " + GetTargetSceneName() + ": " + Describe(*offer));
        s.suspended_scene = target_scene;
        TrySetPreviousSceneName(current_scene);
        return OfferReply::ShownNoAds;
      case OfferReply::ShowWithAds:
        s.suspended_scene.clear();
        KRYDebugExtensions::Log(KRYDebug::SceneLoader,
                                "Scene Offer Shown with Ads: " + Describe(*offer));
        TrySetPreviousSceneName(current_scene);
        return OfferReply::ShowWithAds;
      case OfferReply::Skipped:
        break;
    }
  }
  s.suspended_scene.clear();
  TrySetPreviousSceneName(current_scene);
  KRYDebugExtensions::Log(KRYDebug::SceneLoader, "All Offers are checked and skipped");
  return OfferReply::Skipped;
}

void SceneOfferExtension::CompleteOffer(ISceneOffer* offer) {
  if (auto handler = SceneLoaderBase::GetTransitionHandler()) {
    handler->CompleteOffer(offer);
    return;
  }
  // Consumed: a second completion must not switch again.
  const std::string scene = std::move(scenes_detail::State().suspended_scene);
  scenes_detail::State().suspended_scene.clear();
  KRYDebugExtensions::Log(KRYDebug::SceneLoader, "Complete Offer and continue load: " + scene);
  SceneLoaderBase::SwitchToScene(scene);
}

}  // namespace framework
