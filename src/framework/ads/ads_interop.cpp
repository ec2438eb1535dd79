#include "framework/ads/ads_interop.h"

#include "platform/core/engine.h"

namespace framework {

namespace {
struct AdsInteropState {
  bool fullscreenAdVisibleField = false;
  SafeEvent<void(bool)> on_visibility_changed;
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
  S().on_visibility_changed.Invoke(visible);
}
SafeEvent<void(bool)>& AdsInterop::OnFullscreenAdVisibilityChanged() {
  return S().on_visibility_changed;
}

}  // namespace framework
