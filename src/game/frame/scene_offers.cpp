/*
 * Supplies the game's side of the framework's offers: the scenes listed against interstitials, the
 * rating scene and its extra condition, and the registration of all three kinds with the scene
 * loader.
 */
#include "game/frame/scene_offers.h"

#include "framework/scenes/scene_loader_base.h"
#include "game/frame/scenes.h"

namespace game {

InterstitialAdsOffer::InterstitialAdsOffer()
    : not_allowed_interstitial{SceneName(Scenes::None), SceneName(Scenes::HomeADSBox)} {}

std::string RateMeOffer::OfferScene() {
  return SceneName(Scenes::RateMeScene);
}

// The list is tested first, so an empty one refuses every scene.
bool RateMeOffer::CanBeShown(const std::string& current_scene) {
  // The base keeps the dialogue's limits and the connection check.
  return rate_me_after_end.contains(current_scene) && RataMeBaseOffer::CanBeShown(current_scene);
}

void RegisterGameOffers() {
  using framework::SceneLoaderBase;
  SceneLoaderBase::RegisterOfferType<SleeplessSceneOffer>();
  SceneLoaderBase::RegisterOfferType<InterstitialAdsOffer>();
  SceneLoaderBase::RegisterOfferType<RateMeOffer>();
}

}  // namespace game
