#include "framework/ads/ads_interop.h"

#include "platform/core/engine.h"

namespace framework {

namespace {
struct AdsInteropState {
  bool full_screen_visible = false;
};
AdsInteropState& S() {
  return platform::Statics<AdsInteropState>();
}
}  // namespace

bool AdsInterop::IsFullScreenVisible() {
  return S().full_screen_visible;
}
void AdsInterop::SetFullScreenVisible(bool visible) {
  S().full_screen_visible = visible;
}

}  // namespace framework
