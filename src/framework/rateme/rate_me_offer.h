#pragma once

#include <string>

#include "framework/scenes/scene_offer.h"

namespace framework {

// The rate-me dialogue's offer scene; empty unless on a mobile platform with a scene list.
class RataMeBaseOffer : public SceneOfferBase {
 public:
  RataMeBaseOffer() { allowOnSameScene = true; }
  int priority() override { return 50; }
  bool IsEmpty() override;
  // Refused for good once the dialogue's limits are reached.
  bool CanBeShown(const std::string& current_scene) override;
  OfferReply OnShow(const std::string& current_scene) override;

 protected:
  virtual bool ExtraConditions(const std::string&, const std::string&) { return true; }
  virtual bool IsCanBeShown(const std::string&) { return true; }
  virtual void OnShowDialog(const std::string&, const std::string&) {}
  // The dialogue was answered: the transition goes on to its target.
  void OnCloseDialog(bool positive);
};

}  // namespace framework
