#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/ads/ads_manager.h"

namespace framework {

// When the small banner is on screen: the scene rules, the overrides a scene asks for until the
// next fade, and hidden while a fade covers the screen. The fade and the ordered views live in
// folders above this one; they reach the lifecycle through BannerLifecycleLinks.
class BaseBannerLifecycle {
 public:
  BaseBannerLifecycle() = default;
  // Takes over the previous lifecycle's state and place (see AdsManager::ReplaceLifecycle).
  virtual ~BaseBannerLifecycle() = default;

  uint8_t visibleByAPI = 0;  // 0 scene rules, 1 shown until the scene ends, 2 hidden until then
  BannerPosition positionByAPI = BannerPosition::Undefined;
  bool visibleNow = false;
  bool shouldVisible = false;
  bool screenIsFaded = false;

  // Same class, same lifecycle.
  virtual bool Equals(const BaseBannerLifecycle& other) const;
  virtual size_t GetHashCode() const;
  virtual void OnScreenBeganToGetDark();
  virtual void OnScreenBecameFullyVisible();
  virtual void OnVisibilityChanged(bool visible);
  virtual bool IsVisibleOnScene(const std::string& scene_name);
  virtual int GetVisibleOrder() { return INT_MIN; }
  virtual BannerPosition GetPositionOnScene(const std::string&) {
    return BannerPosition::BottomCenter;
  }
  // Undefined: hidden while faded.
  virtual BannerPosition GetPositionOnScreenFade() { return BannerPosition::Undefined; }
  virtual void OnPositionChanged(BannerPosition) {}

  void Show();
  void Hide();
  void SetPositionInternal(BannerPosition position);
  void RestoreImpression();
  void RefreshForCurrentScene();
  bool IsVisible() const { return visibleNow; }
  bool IsVisible(const std::string& onScene);
  BannerPosition GetPosition(const std::string& onScene = "");

  void ShowInternal();
  void HideInternal();
  bool IsAllowedToShow();
  void SetPositionNative(BannerPosition position);
};

class SmallBannerAdLifecycle : public BaseBannerLifecycle {};

// How the lifecycle reaches the fade receivers and the ordered views (set by the framework's
// wiring); unset links do nothing, and an ordered view shows at once.
struct BannerLifecycleLinks {
  std::function<void(BaseBannerLifecycle*)> add_fade_receiver;
  std::function<void(BaseBannerLifecycle*)> remove_fade_receiver;
  std::function<void(BaseBannerLifecycle*, int order)> add_ordered_view;
  std::function<void(BaseBannerLifecycle*)> remove_ordered_view;
  static BannerLifecycleLinks& Get();
};

// Replaces the manager's lifecycle with a new one of type T, which takes over the state.
template <class T>
T* InstallBannerLifecycle() {
  auto next = std::make_unique<T>();
  T* raw = next.get();
  AdsManager::ReplaceLifecycle(std::move(next));
  return raw;
}

}  // namespace framework
