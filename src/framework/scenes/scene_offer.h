#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>

namespace framework {

enum class OfferReply : uint8_t { Skipped = 0, ShownNoAds = 1, ShowWithAds = 2 };

// A rule the scene loader asks each time a transition has covered the screen: let it go on,
// send it through an offer scene of its own, or show an interstitial while it waits.
class ISceneOffer {
 public:
  using SceneList = std::set<std::string>;

  virtual ~ISceneOffer() = default;
  // Nothing to do in this application: never registered.
  virtual bool IsEmpty() = 0;
  // False once the offer may no longer act: dropped by the next check.
  virtual bool IsValid() = 0;
  // Higher is asked first.
  virtual int priority() = 0;
  virtual OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) = 0;
  // None (null) or a set of scene names; what they mean depends on the offer.
  virtual const SceneList* ScenesList() = 0;
  // Empty for offers without a scene of their own.
  virtual std::string OfferScene() = 0;
};

// Base of offers that show an offer scene between two others.
class SceneOfferBase : public ISceneOffer {
 public:
  static constexpr float default_interval = 65.0f;

  int priority() override = 0;
  std::string OfferScene() override = 0;
  const SceneList* ScenesList() override = 0;
  bool IsValid() override { return true; }
  bool IsEmpty() override;
  OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;

  virtual bool CanBeShown(const std::string& current_scene);
  virtual float Interval(const std::string& current_scene);
  virtual OfferReply OnShow(const std::string& current_scene);
  // The offer scene calls this when the player is done with it.
  virtual void OnComplete();
  virtual OfferReply OnClose() { return OfferReply::Skipped; }

  bool IsDelayShowPassed(const std::string& current_scene);
  std::string target_scene() const;

  static bool IsInvalidOfferScene(const std::string& name);
  static bool IsInvalidScenesList(const SceneList* list);
  static bool SceneExistInBuild(const std::string& name);

  float last_show_time = std::numeric_limits<float>::lowest();
  bool allowOnSameScene = false;
};

// Keeps the device screen awake in chosen scenes; never acts.
class SleeplessSceneBaseOffer : public ISceneOffer {
 public:
  bool IsEmpty() override;
  bool IsValid() override;
  int priority() override { return 80; }
  OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
  std::string OfferScene() override { return {}; }
  // True: the whole application never dims.
  virtual bool IsNeverSleepScreen() { return false; }

  static void SetNeverSleep(bool never);
  static void SetSleepTimeout(bool never) { SetNeverSleep(never); }
};

// Asks the advertising layer for an interstitial on the way between scenes; asked last.
class InterstitialAdsBaseOffer : public ISceneOffer {
 public:
  bool IsEmpty() override { return false; }
  bool IsValid() override { return true; }
  int priority() override { return -300; }
  OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
  std::string OfferScene() override { return {}; }
  virtual bool CanBeShown(const std::string& current_scene);
  virtual void OnShow(const std::string&) {}
};

// Completing an offer: resumes the running transition, or with none running switches on to
// the scene the offer postponed.
class SceneOfferExtension {
 public:
  static void CompleteOffer(ISceneOffer* offer);
};

// Short class name of an offer or handler for the log ("SleeplessSceneOffer").
std::string ShortTypeName(const std::type_info& type);

}  // namespace framework
