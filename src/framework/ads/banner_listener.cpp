/*
 * Keeps screen content in step with the ad banner. UpdateBanner reads visibility, size and
 * position from AdsManager and passes pixel size and anchor to the virtual BannerUpdated, where
 * one subclass lays a collider over the banner and another shifts its object. Updates arrive by
 * event between OnEnable and OnDisable, and OnEnable runs one at once for a banner that is already
 * up.
 */
#include "framework/ads/banner_listener.h"

#include "platform/core/application.h"
#include "platform/input/colliders.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace framework {

namespace {
using platform::Vec2;
using platform::Vec3;

// World units per screen pixel of the main camera; 0 without one.
float WorldPerPixel() {
  platform::Camera* camera = platform::Camera::main();
  if (!camera || platform::Screen::height() <= 0) return 0;
  // The world height of the screen divided by its pixel height: a view from y -5 to 5 on 1000
  // pixels gives 0.01.
  const Vec3 a = camera->ScreenToWorldPoint({0, 0, 0});
  const Vec3 b = camera->ScreenToWorldPoint({0, static_cast<float>(platform::Screen::height()), 0});
  return (b.y - a.y) / static_cast<float>(platform::Screen::height());
}
}  // namespace

void BannerListener::BannerUpdated(Vec2, Vec2) {}

Vec2 BannerListener::AnchorOf(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopCenter:
      return {0.5f, 1};
    case BannerPosition::TopLeft:
      return {0, 1};
    case BannerPosition::TopRight:
      return {1, 1};
    case BannerPosition::BottomCenter:
      return {0.5f, 0};
    case BannerPosition::BottomLeft:
      return {0, 0};
    case BannerPosition::BottomRight:
      return {1, 0};
    // Undefined leaves the switch and gets the same anchor as BottomLeft, so a caller cannot tell
    // the two apart.
    case BannerPosition::Undefined:
      break;
  }
  return {0, 0};
}

void BannerListener::UpdateBanner() {
  if (AdsManager::GetBannerVisible()) {
    const auto [w, h] = AdsManager::GetBannerSizeInPX();
    BannerUpdated({w, h}, AnchorOf(AdsManager::GetAdPos()));
  } else {
    // Zero size makes BannerPannelCollider switch its box off and BannerRoom take back its shift.
    BannerUpdated({0, 0}, {0.5f, 0});
  }
}

void BannerListener::OnEnable() {
  UpdateBanner();
  AdsManager::OnAdsEnabled().Add(Delegate<void(bool)>::Bind(this, &BannerListener::UpdateAds));
  AdsManager::OnBannerShown().Add(Delegate<void()>::Bind(this, &BannerListener::UpdateBanner));
  AdsManager::OnBannerHidden().Add(Delegate<void()>::Bind(this, &BannerListener::UpdateBanner));
}

// Must list the same three bindings as OnEnable. A shift made by BannerRoom stays while disabled;
// the update in the next OnEnable corrects it.
void BannerListener::OnDisable() {
  AdsManager::OnAdsEnabled().Remove(Delegate<void(bool)>::Bind(this, &BannerListener::UpdateAds));
  AdsManager::OnBannerShown().Remove(Delegate<void()>::Bind(this, &BannerListener::UpdateBanner));
  AdsManager::OnBannerHidden().Remove(Delegate<void()>::Bind(this, &BannerListener::UpdateBanner));
}

void BannerPannelCollider::Fields(platform::FieldVisitor& f) {
  f.Field("margin", margin);
}

void BannerPannelCollider::BannerUpdated(Vec2 size_px, Vec2 anchor) {
  auto* box = gameObject()->GetComponent<platform::BoxCollider2D>();
  if (!box) box = gameObject()->AddComponent<platform::BoxCollider2D>();
  platform::Camera* camera = platform::Camera::main();
  const float k = WorldPerPixel();
  if (!camera || k <= 0 || size_px.y <= 0) {
    box->SetEnabled(false);
    return;
  }
  box->SetEnabled(true);
  const Vec3 corner =
      camera->ScreenToWorldPoint({anchor.x * static_cast<float>(platform::Screen::width()),
                                  anchor.y * static_cast<float>(platform::Screen::height()), 0});
  transform().SetPosition({corner.x, corner.y, transform().position().z});
  const float height = size_px.y * k;
  // The margin is measured in banner heights on both axes: 320x50 pixels at k 0.01 with margin
  // 0.25 gives 3.325 by 0.625.
  const Vec2 size{size_px.x * k + margin * height, height + margin * height};
  box->size = size;
  // The factor is 1 for anchor 0, 0 for 0.5 and -1 for 1, so the box grows from the anchored edge
  // into the screen.
  box->offset = {size.x * 0.5f * (1 - 2 * anchor.x), size.y * 0.5f * (1 - 2 * anchor.y)};
}

void BannerRoom::BannerUpdated(Vec2 size_px, Vec2 anchor) {
  // A banner at the top pushes down, one at the bottom pushes up.
  const float direction = anchor.y > 0.5f ? -1.f : 1.f;
  float target = 0;
  auto* rect = gameObject()->GetComponent<platform::RectTransform>();
  if (rect) {
    platform::Canvas* canvas = nullptr;
    for (platform::Transform* t = &transform(); t && !canvas; t = t->parent())
      canvas = t->gameObject()->GetComponent<platform::Canvas>();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
    target = direction * size_px.y / scale;
    const Vec2 p = rect->anchoredPosition();
    // Taking out the old shift first keeps repeated updates from adding up and preserves moves
    // made by other code. From y 100, a bottom banner of 50 pixels at scale 2 gives 125, again 125
    // on a repeat, and 100 once hidden.
    rect->SetAnchoredPosition({p.x, p.y - shift_ + target});
  } else {
    target = direction * size_px.y * WorldPerPixel();
    const Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y - shift_ + target, p.z});
  }
  shift_ = target;
}

}  // namespace framework
