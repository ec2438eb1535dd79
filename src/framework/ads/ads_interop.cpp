#include "framework/ads/ads_interop.h"

#include "platform/core/engine.h"

namespace framework {

namespace {
struct AdsInteropState {
  bool full_screen_visible = false;
  SafeEvent<void(bool)> on_full_screen_visible;
};
AdsInteropState& S() {
  return platform::Statics<AdsInteropState>();
}
}  // namespace

bool AdsInterop::IsFullScreenVisible() {
  return S().full_screen_visible;
}
void AdsInterop::SetFullScreenVisible(bool visible) {
  if (S().full_screen_visible == visible) return;
  S().full_screen_visible = visible;
  S().on_full_screen_visible.Invoke(visible);
}
SafeEvent<void(bool)>& AdsInterop::OnFullScreenVisible() {
  return S().on_full_screen_visible;
}

}  // namespace framework
