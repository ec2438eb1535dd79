/*
 * Keeps two flags, full-screen ad visible and sounds muted, in one state object fetched through
 * platform::Statics, and pairs each with an event. Both setters store the flag before they invoke,
 * so a listener that reads it back gets the new value.
 */
#include "framework/ads/ads_interop.h"

#include "platform/core/engine.h"

namespace framework {

namespace {
struct AdsInteropState {
  bool fullscreenAdVisibleField = false;
  SafeEvent<void(bool)> on_visibility_changed;
  bool muteSoundsField = false;
  SafeEvent<void(bool)> on_mute_sounds_changed;
};
AdsInteropState& S() {
  return platform::Statics<AdsInteropState>();
}
}  // namespace

bool AdsInterop::isFullscreenAdVisible() {
  return S().fullscreenAdVisibleField;
}
void AdsInterop::SetFullscreenAdVisible(bool visible) {
  S().fullscreenAdVisibleField = visible;
  // Invoked without comparing old and new: after a refused show, false over false still has to
  // reach the listeners.
  S().on_visibility_changed.Invoke(visible);
}
SafeEvent<void(bool)>& AdsInterop::OnFullscreenAdVisibilityChanged() {
  return S().on_visibility_changed;
}

bool AdsInterop::muteSounds() {
  return S().muteSoundsField;
}
void AdsInterop::SetMuteSounds(bool mute) {
  if (S().muteSoundsField == mute) return;
  S().muteSoundsField = mute;
  S().on_mute_sounds_changed.Invoke(mute);
}
SafeEvent<void(bool)>& AdsInterop::OnMuteSoundsChanged() {
  return S().on_mute_sounds_changed;
}

}  // namespace framework
