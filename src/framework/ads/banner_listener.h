#pragma once

#include "framework/ads/ads_manager.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace framework {

// UI that makes room for the banner: told the banner's size in pixels and the screen corner it
// hangs from whenever the banner shows or hides.
class BannerListener : public platform::Component {
  RC_COMPONENT(BannerListener)
 public:
  virtual void BannerUpdated(platform::Vec2 size_px, platform::Vec2 anchor);
  // (0.5, 1), (0, 1), (1, 1), (0.5, 0), (0, 0), (1, 0) for positions 0 to 5, else (0, 0).
  static platform::Vec2 AnchorOf(BannerPosition position);
  void UpdateBanner();
  void UpdateAds(bool) { UpdateBanner(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// A touch blocker over the banner, so a tap meant for the game never lands on the ad: a box
// collider from the banner's screen corner into the screen, enlarged by `margin` banner heights.
class BannerPannelCollider : public BannerListener {
  RC_COMPONENT(BannerPannelCollider)
 public:
  float margin = 0.25f;
  void BannerUpdated(platform::Vec2 size_px, platform::Vec2 anchor) override;
  void Fields(platform::FieldVisitor& f) override;
};

// Moves its object up (or down, for a banner at the top) by the banner's height while the
// banner shows, so no button under it is covered. Works for a UI rectangle (in canvas units)
// and for a world object (in world units of the main camera).
class BannerRoom : public BannerListener {
  RC_COMPONENT(BannerRoom)
 public:
  void BannerUpdated(platform::Vec2 size_px, platform::Vec2 anchor) override;
  float shift() const { return shift_; }

 private:
  float shift_ = 0;  // the distance moved now, in the object's units
};

}  // namespace framework
