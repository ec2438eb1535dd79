#pragma once

#include <string>

#include "framework/rateme/rate_me_offer.h"
#include "framework/scenes/scene_offer.h"

namespace game {

// No scene of the game keeps the screen awake, so this offer is never registered.
class SleeplessSceneOffer : public framework::SleeplessSceneBaseOffer {
 public:
  const SceneList* ScenesList() override { return &slepless_scenes; }

  SceneList slepless_scenes;
};

// An interstitial between any two screens, except on the way out of these.
class InterstitialAdsOffer : public framework::InterstitialAdsBaseOffer {
 public:
  InterstitialAdsOffer();
  const SceneList* ScenesList() override { return &not_allowed_interstitial; }

  SceneList not_allowed_interstitial;
};

// The rate-me dialogue as an offer scene; the game has no scenes to show it after, so it is
// never registered and the game opens the dialogue from its rate button instead.
class RateMeOffer : public framework::RataMeBaseOffer {
 public:
  std::string OfferScene() override;
  const SceneList* ScenesList() override { return &rate_me_after_end; }
  float Interval(const std::string&) override { return 0; }
  bool CanBeShown(const std::string& current_scene) override;

  SceneList rate_me_after_end;
};

// Registers the game's offer kinds with the scene loader of the current engine context.
void RegisterGameOffers();

}  // namespace game
