#pragma once

#include "framework/ads/ad_type_flags.h"
#include "framework/runtime/safe_event.h"

namespace framework {

// What the rest of the framework may ask of the advertising layer without the manager: the
// enabled ad types (kept in the preferences), muting, and whether a full-screen ad is on
// screen. While one is, the ad owns the pause, so application events must not touch it.
class AdsInterop {
 public:
  static constexpr const char* kEnabledAdsKey = "typesadsavailable";
  static constexpr const char* kOldDisabledKey = "AdmobDisabled";

  static AdTypeFlags enabledAds();
  // Masked with the supported types; a change is stored, the older key is deleted, a save is
  // asked for the next frame, then OnEnabledAdsChanged is raised.
  static void SetEnabledAds(AdTypeFlags value);
  static AdTypeFlags supportedAds();
  static void SetSupportedAds(AdTypeFlags value);
  static AdTypeFlags minimumAds() { return AdTypeFlags::None; }
  // Some type is enabled and the device is a phone (or the editor).
  static bool AllowAdditionalAd();
  // The enabled types at start and when the manager is made; see the .cpp for the order.
  static AdTypeFlags InitAndGetAd(AdTypeFlags supported, AdTypeFlags minimum);

  // Advertisements play without sound (the audio layer follows the master volume).
  static bool muteSounds();
  // Only a change is taken, then raised.
  static void SetMuteSounds(bool mute);

  static bool isFullscreenAdVisible();
  // Always raises OnFullscreenAdVisibilityChanged, even without a change: a transition waiting
  // for an ad to close listens for the "not visible" report that follows every show request.
  static void SetFullscreenAdVisible(bool visible);

  static SafeEvent<void(AdTypeFlags)>& OnEnabledAdsChanged();
  static SafeEvent<void(bool)>& OnMuteSoundsChanged();
  static SafeEvent<void(bool)>& OnFullscreenAdVisibilityChanged();
};

}  // namespace framework
