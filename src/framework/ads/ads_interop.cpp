/*
 * Keeps the enabled and supported ad types, the mute flag and the full-screen flag in one shared
 * state, and raises an event when they are set. The accessors reach it through S(), which on first
 * use works out the enabled types from the preferences. SetEnabledAds is the path that stores a
 * choice; InitAndGetAd decides the starting one and can be run again with a narrower supported
 * set.
 */
#include "framework/ads/ads_interop.h"

#include "framework/runtime/next_frame_call.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"

namespace framework {

namespace {
struct AdsInteropState {
  // The class set-up: every type supported, none enabled until InitAndGetAd says otherwise.
  bool initialized = false;
  // None also tells InitAndGetAd that there is no earlier choice to keep or to report a change
  // from.
  AdTypeFlags enabledAdsFlags = AdTypeFlags::None;
  AdTypeFlags supportedAds = AdTypeFlags::Everything;
  bool muteSoundsField = false;
  bool fullscreenAdVisibleField = false;
  SafeEvent<void(AdTypeFlags)> on_enabled_changed;
  SafeEvent<void(bool)> on_mute_sounds_changed;
  SafeEvent<void(bool)> on_visibility_changed;
};
// The state without the set-up; InitAndGetAd uses it because S() itself calls InitAndGetAd.
AdsInteropState& Raw() {
  return platform::Statics<AdsInteropState>();
}
AdsInteropState& S() {
  AdsInteropState& s = Raw();
  if (!s.initialized) {
    // Set before the call, so that a return to S() from inside the set-up does not start it again.
    s.initialized = true;
    AdsInterop::InitAndGetAd(AdTypeFlags::Everything, AdTypeFlags::None);
  }
  return s;
}
}  // namespace

// Flags are named in table order, so 3 gives "Small, Interstitial". A value with none of the known
// flags gives an empty string.
std::string AdTypeFlagsName(AdTypeFlags flags) {
  if (flags == AdTypeFlags::None) return "None";
  if (flags == AdTypeFlags::Everything) return "Everything";
  static constexpr std::pair<AdTypeFlags, const char*> kNames[] = {
      {AdTypeFlags::Small, "Small"},
      {AdTypeFlags::Interstitial, "Interstitial"},
      {AdTypeFlags::Rewarded, "Rewarded"},
      {AdTypeFlags::Native, "Native"},
      {AdTypeFlags::MediumRectangle, "MediumRectangle"}};
  std::string out;
  for (const auto& [flag, name] : kNames) {
    if (!HasFlags(flags, flag)) continue;
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

AdTypeFlags AdsInterop::enabledAds() {
  return S().enabledAdsFlags;
}

void AdsInterop::SetEnabledAds(AdTypeFlags value) {
  AdsInteropState& s = S();
  // Masked before the comparison: with 5 supported, asking for 7 while 5 is enabled is no change
  // and stores nothing.
  value = value & s.supportedAds;
  if (value == s.enabledAdsFlags) return;
  platform::PlayerPrefs::SetInt(kEnabledAdsKey, static_cast<int32_t>(value));
  platform::PlayerPrefs::DeleteKey(kOldDisabledKey);
  NextFrameCall::SavePrefs();
  // Set before the event, so listeners that ask enabledAds() get the new value.
  s.enabledAdsFlags = value;
  s.on_enabled_changed.Invoke(value);
}

AdTypeFlags AdsInterop::supportedAds() {
  return S().supportedAds;
}
void AdsInterop::SetSupportedAds(AdTypeFlags value) {
  S().supportedAds = value;
}

bool AdsInterop::AllowAdditionalAd() {
  return enabledAds() != AdTypeFlags::None &&
         (platform::Application::isMobilePlatform() || platform::Application::isEditor());
}

// The first source that applies wins: the stored key gives all supported types or none, the older
// disabled key gives `minimum`, and otherwise the types already enabled stay, or all supported
// ones if there are none. A stored 2 with 7 supported therefore gives 7.
AdTypeFlags AdsInterop::InitAndGetAd(AdTypeFlags supported, AdTypeFlags minimum) {
  AdsInteropState& s = Raw();
  s.initialized = true;
  s.supportedAds = supported;
  AdTypeFlags result;
  if (platform::PlayerPrefs::HasKey(kEnabledAdsKey)) {
    // The stored value counts only as zero or not.
    result =
        platform::PlayerPrefs::GetInt(kEnabledAdsKey) != 0 ? s.supportedAds : AdTypeFlags::None;
  } else if (platform::PlayerPrefs::GetInt(kOldDisabledKey) != 0) {
    result = minimum;
  } else {
    result = s.enabledAdsFlags != AdTypeFlags::None ? s.enabledAdsFlags : s.supportedAds;
  }
  // With types already enabled, the result goes through SetEnabledAds, which masks, stores and
  // reports it. From None it is set quietly: nothing is stored or raised.
  if (s.enabledAdsFlags != AdTypeFlags::None)
    SetEnabledAds(result);
  else
    s.enabledAdsFlags = result;
  return result;
}

bool AdsInterop::muteSounds() {
  return S().muteSoundsField;
}
void AdsInterop::SetMuteSounds(bool mute) {
  if (S().muteSoundsField == mute) return;
  S().muteSoundsField = mute;
  S().on_mute_sounds_changed.Invoke(mute);
}

bool AdsInterop::isFullscreenAdVisible() {
  return S().fullscreenAdVisibleField;
}
// The flag changes before the event, so a listener that asks sees the new state.
void AdsInterop::SetFullscreenAdVisible(bool visible) {
  S().fullscreenAdVisibleField = visible;
  S().on_visibility_changed.Invoke(visible);
}

SafeEvent<void(AdTypeFlags)>& AdsInterop::OnEnabledAdsChanged() {
  return S().on_enabled_changed;
}
SafeEvent<void(bool)>& AdsInterop::OnMuteSoundsChanged() {
  return S().on_mute_sounds_changed;
}
SafeEvent<void(bool)>& AdsInterop::OnFullscreenAdVisibilityChanged() {
  return S().on_visibility_changed;
}

}  // namespace framework
