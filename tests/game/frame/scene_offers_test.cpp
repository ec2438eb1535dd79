#include "game/frame/scene_offers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/ads/ads_manager.h"
#include "framework/rateme/rate_me_module.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scene_loader_state.h"
#include "framework/scenes/transition_handler.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace game {
namespace {

using framework::OfferReply;
using framework::SceneLoaderBase;

// A scenes folder holding only the rate-me offer scene, so the offer's scene exists.
std::string RateMeScenesFolder() {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "rc_game_offer_scenes";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "RateMeScene.json") << R"({"objects": [{"id": 1, "name": "Root"}]})";
  return dir.string();
}

class GameSceneOffersTest : public ::testing::Test {
 protected:
  static platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.scenes_root = RateMeScenesFolder();
    o.persistent_prefs = false;
    o.seed = 5;
    return o;
  }
  platform::Engine engine{Options()};
  platform::LogCapture log;
};

TEST_F(GameSceneOffersTest, OnlyTheInterstitialOfferIsRegistered) {
  RegisterGameOffers();
  const auto& offers = SceneLoaderBase::Offers();
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_NE(SceneLoaderBase::FindOffer<InterstitialAdsOffer>(), nullptr);
  EXPECT_EQ(offers.front()->priority(), -300);
  // Even on a phone: neither has scenes to act on.
  EXPECT_TRUE(SleeplessSceneOffer().IsEmpty());
  engine.app().platform = platform::RuntimePlatform::Android;
  EXPECT_TRUE(RateMeOffer().IsEmpty());
}

TEST_F(GameSceneOffersTest, InterstitialNeverFromTheStartOrTheExcludedScenes) {
  int requests = 0;
  framework::AdsManager::SetInterstitialProviderForTests([&] {
    ++requests;
    return true;
  });
  InterstitialAdsOffer offer;
  EXPECT_EQ(offer.not_allowed_interstitial,
            (framework::ISceneOffer::SceneList{"None", "HomeADSBox"}));
  for (const char* scene : {"InitScene", "None", "HomeADSBox"})
    EXPECT_EQ(offer.TryShow(scene, "Map"), OfferReply::Skipped) << scene;
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(offer.TryShow("PlayGround", "Map"), OfferReply::ShowWithAds);
  EXPECT_EQ(requests, 1);
}

TEST_F(GameSceneOffersTest, InterstitialSkippedWhenNoAdIsReady) {
  // The real advertising layer has no service, so it refuses every request.
  InterstitialAdsOffer offer;
  EXPECT_EQ(offer.TryShow("PlayGround", "Map"), OfferReply::Skipped);
}

// The rate-me offer as it would act on a phone once it has scenes to follow.
TEST_F(GameSceneOffersTest, RateMeOfferOnAPhoneWithScenes) {
  RateMeOffer offer;
  EXPECT_EQ(offer.OfferScene(), "RateMeScene");
  offer.rate_me_after_end = {"PlayGround"};
  EXPECT_TRUE(offer.IsEmpty());  // desktop
  engine.app().platform = platform::RuntimePlatform::Android;
  platform::Application::ForceInternetReachability(
      platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_FALSE(offer.IsEmpty());

  class Idle : public framework::TransitionHandler {
   public:
    Idle() : TransitionHandler("PlayGround", 0) {}
    void PrepareTransition() override {}
    platform::Routine LoadAction() override { co_return; }
    void CompleteOffer(framework::ISceneOffer*) override {}
    const char* TypeName() const override { return "Idle"; }
  };
  auto handler = std::make_shared<Idle>();
  framework::scenes_detail::State().transition_handler = handler;
  // A replay of the same screen may be followed by the dialogue, with no interval.
  EXPECT_EQ(offer.TryShow("PlayGround", "PlayGround"), OfferReply::ShownNoAds);
  EXPECT_EQ(handler->target_scene, "RateMeScene");
  EXPECT_EQ(framework::RateMeModule::dialogState(),
            framework::RateMeModule::DialogState::ShowWithScene);
  // Answering the dialogue completes the offer.
  framework::RateMeModule::OnDialogClosed();
  EXPECT_FALSE(framework::RateMeModule::IsVisible());
  engine.RunFrame();
  handler->target_scene = "Map";
  EXPECT_EQ(offer.TryShow("PlayGround", "Map"), OfferReply::ShownNoAds);
  EXPECT_EQ(offer.TryShow("Map", "PlayGround"), OfferReply::Skipped);

  // Past its limits the offer stays away, whatever the scene list says.
  framework::RateMeModule::OnDialogClosed();
  framework::RateMeModule::ShowDialogue(true, true, true);
  framework::RateMeModule::OnDialogClosed();
  EXPECT_EQ(framework::RateMeModule::countOfCloseDialog(), 3);
  engine.RunFrame();
  EXPECT_EQ(offer.TryShow("PlayGround", "Map"), OfferReply::Skipped);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Rate me dialogue display limits exceeded."), 1);
}

}  // namespace
}  // namespace game
