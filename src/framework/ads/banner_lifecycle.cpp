/*
 * Decides whether and where the small banner appears, by combining per-scene rules, temporary
 * overrides and the fade state. Requests record their override first and touch the banner only
 * while the screen is not faded. When the fade ends, RestoreImpression works out visibility and
 * position again from that stored state. Showing goes through the ordered views when they are
 * linked, and OnVisibilityChanged then switches the real banner through AdsManager; hiding
 * switches it off directly.
 */
#include "framework/ads/banner_lifecycle.h"

#include <exception>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "framework/ads/ads_interop.h"
#include "framework/runtime/kry_debug.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace framework {

namespace {
std::string PositionName(BannerPosition p) {
  switch (p) {
    case BannerPosition::TopCenter:
      return "TopCenter";
    case BannerPosition::TopLeft:
      return "TopLeft";
    case BannerPosition::TopRight:
      return "TopRight";
    case BannerPosition::BottomCenter:
      return "BottomCenter";
    case BannerPosition::BottomLeft:
      return "BottomLeft";
    case BannerPosition::BottomRight:
      return "BottomRight";
    case BannerPosition::Undefined:
      break;
  }
  // Reached by Undefined and by a value outside the enum.
  return "Undefined";
}
void Log(const std::string& message) {
  KRYDebugExtensions::Log(KRYDebug::ADS, message);
}
std::string ActiveScene() {
  return platform::SceneManager::GetActiveScene().name();
}
}  // namespace

BannerLifecycleLinks& BannerLifecycleLinks::Get() {
  return platform::Statics<BannerLifecycleLinks>();
}

bool BaseBannerLifecycle::Equals(const BaseBannerLifecycle& other) const {
  // Compares the exact dynamic type, so a derived lifecycle never equals its base, and field
  // values play no part.
  return typeid(*this) == typeid(other);
}
size_t BaseBannerLifecycle::GetHashCode() const {
  return std::type_index(typeid(*this)).hash_code();
}

void BaseBannerLifecycle::Show() {
  visibleByAPI = 1;
  Log("Force show banner until end of scene");
  // During a fade only the override is stored. For example, Show() while faded leaves visibleByAPI
  // at 1, and OnScreenBecameFullyVisible later finds it through RestoreImpression and shows the
  // banner.
  if (!screenIsFaded) ShowInternal();
}
void BaseBannerLifecycle::Hide() {
  visibleByAPI = 2;
  Log("Force hide banner until end of scene");
  if (!screenIsFaded) HideInternal();
}
void BaseBannerLifecycle::SetPositionInternal(BannerPosition position) {
  positionByAPI = position;
  Log("Force change banner position to " + PositionName(position) + " until end of scene");
  if (!screenIsFaded) SetPositionNative(position);
}

void BaseBannerLifecycle::ShowInternal() {
  // Set before the permission check because OnVisibilityChanged ignores calls while this is false.
  shouldVisible = true;
  if (!IsAllowedToShow()) return;
  auto& links = BannerLifecycleLinks::Get();
  if (links.add_ordered_view)
    links.add_ordered_view(this, GetVisibleOrder());
  else
    OnVisibilityChanged(true);
}
void BaseBannerLifecycle::HideInternal() {
  // Both flags are cleared before the view is removed, so a visibility callback arriving during
  // removal is ignored.
  visibleNow = false;
  shouldVisible = false;
  if (auto& links = BannerLifecycleLinks::Get(); links.remove_ordered_view)
    links.remove_ordered_view(this);
  AdsManager::SetBannerActiveInternal(false);
}

bool BaseBannerLifecycle::IsAllowedToShow() {
  // A lifecycle that has been replaced must not drive the banner its successor now controls.
  if (&AdsManager::bannerLifecycle() != this) {
    KRYDebugExtensions::Warning(KRYDebug::ADS, "No banner lifecycle found for this one");
    return false;
  }
  if (!platform::Application::isMobilePlatform() && !platform::Application::isEditor()) {
    Log("Banner not allowed: not a mobile platform");
    return false;
  }
  if (!AdsManager::bannerView()) {
    Log("Banner not allowed: no banner view");
    return false;
  }
  // No scene of this program places the mediation package's own banner object.
  if (!AdsManager::IsAdsEnabled(AdTypeFlags::Small)) {
    Log("Banner not allowed: small banner disabled");
    return false;
  }
  return true;
}

void BaseBannerLifecycle::OnVisibilityChanged(bool visible) {
  // An ordered view may report false and later true while shouldVisible stays set, which lets the
  // banner come back without a new request.
  if (!shouldVisible || visible == visibleNow) return;
  // Returns before visibleNow changes, so the same report is not dropped as a repeat once a view
  // exists.
  if (!AdsManager::bannerView()) {
    KRYDebugExtensions::Warning(KRYDebug::ADS, "Banner visibility changed without a banner view");
    return;
  }
  visibleNow = visible;
  Log(std::string("Banner visibility changed to ") + (visible ? "True" : "False"));
  AdsManager::SetBannerActiveInternal(visible);
}

bool BaseBannerLifecycle::IsVisibleOnScene(const std::string&) {
  return true;
}

bool BaseBannerLifecycle::IsVisible(const std::string& onScene) {
  // The override wins over both the InitScene rule and IsVisibleOnScene.
  if (visibleByAPI == 1) return true;
  if (visibleByAPI == 2) {
    Log("Banner hidden on " + onScene + ": hidden on request until end of scene");
    return false;
  }
  if (onScene == "InitScene") {
    Log("Banner hidden on InitScene");
    return false;
  }
  if (!IsVisibleOnScene(onScene)) {
    Log("Banner not visible on scene " + onScene);
    return false;
  }
  return true;
}

BannerPosition BaseBannerLifecycle::GetPosition(const std::string& onScene) {
  // Order of precedence: override, then the scene's rule, then the manager's position when no
  // scene name is given.
  if (positionByAPI != BannerPosition::Undefined) return positionByAPI;
  if (!onScene.empty()) return GetPositionOnScene(onScene);
  return AdsManager::GetAdPos();
}

void BaseBannerLifecycle::SetPositionNative(BannerPosition position) {
  if (auto* view = AdsManager::bannerView()) view->SetPosition(position);
  // An exception from an overridden OnPositionChanged is logged here, so callers still go on to
  // ShowInternal.
  try {
    OnPositionChanged(position);
  } catch (const std::exception& e) {
    KRYDebugExtensions::Exception(KRYDebug::ADS, "On position changed", e);
  }
}

void BaseBannerLifecycle::RestoreImpression() {
  if (screenIsFaded) return;
  const std::string scene = ActiveScene();
  if (!IsVisible(scene)) {
    HideInternal();
    return;
  }
  const BannerPosition position = GetPosition(scene);
  Log("Banner can be visible with position " + PositionName(position));
  // Positioned before showing, so the banner does not appear at its former place first.
  SetPositionNative(position);
  ShowInternal();
}

void BaseBannerLifecycle::RefreshForCurrentScene() {
  positionByAPI = BannerPosition::Undefined;
  visibleByAPI = 0;
  RestoreImpression();
}

void BaseBannerLifecycle::OnScreenBeganToGetDark() {
  // Overrides end here, at the start of the fade; ones requested while the screen is dark survive
  // into the next scene.
  positionByAPI = BannerPosition::Undefined;
  visibleByAPI = 0;
  screenIsFaded = true;
  const BannerPosition on_fade = GetPositionOnScreenFade();
  if (on_fade == BannerPosition::Undefined) {
    Log("Banner Hidden on screen began to get dark");
    HideInternal();
    return;
  }
  if (!IsAllowedToShow()) return;
  SetPositionNative(on_fade);
  ShowInternal();
}

void BaseBannerLifecycle::OnScreenBecameFullyVisible() {
  screenIsFaded = false;
  RestoreImpression();
}

}  // namespace framework
