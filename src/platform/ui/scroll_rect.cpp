/*
 * Moves the content in answer to drags, positions set by code and the glide after release.
 * Distances are worked out in the viewport's local space: Bounds measures both boxes there,
 * ClampDelta limits a step, and MoveContent converts it for anchoredPosition and reports a changed
 * position. OnBeginDrag must come first, as it sets the point OnDrag measures from. OnDrag sums
 * its steps in frame_move_, which LateUpdate turns into the glide's speed.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace platform {

namespace {

constexpr EnumName kMovementTypes[] = {{0, "Unrestricted"}, {1, "Clamped"}};

float AxisPosition(float view_min, float view_size, float content_min, float content_size) {
  // Content that fits has no scroll range to divide by, so the answer is just 0 or 1. Otherwise a
  // view of 0..100 over content of -50..250 gives 50 / 200 = 0.25.
  if (content_size <= view_size + 1e-4f) return view_min > content_min ? 1.f : 0.f;
  return (view_min - content_min) / (content_size - view_size);
}

// How far the content may move along one axis and still cover the viewport.
float ClampAxis(float d, float view_min, float view_max, float content_min, float content_max) {
  if (content_max - content_min <= view_max - view_min) return 0;
  // With a view of 0..100 and content of -50..250, d may run from -150 to 50. Keeping 0 in the
  // range leaves content that already shows a gap where it is, and gives std::clamp ordered
  // bounds.
  const float lo = view_max - content_max, hi = view_min - content_min;
  return std::clamp(d, std::min(lo, 0.f), std::max(hi, 0.f));
}

}  // namespace

std::span<const EnumName> EnumNames(ScrollRect::MovementType) {
  return kMovementTypes;
}

void ScrollRect::Fields(FieldVisitor& f) {
  f.Field("content", content);
  f.Field("viewport", viewport);
  f.Field("horizontal", horizontal);
  f.Field("vertical", vertical);
  f.Field("movementType", movementType);
  f.Field("inertia", inertia);
  f.Field("decelerationRate", decelerationRate);
}

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject()->GetComponent<RectTransform>();
}

Vec2 ScrollRect::ViewportLocal(Vec2 screen) const {
  RectTransform* vp = Viewport();
  if (!vp) return screen;
  const Vec3 p = vp->ScreenToLocalPoint(screen);
  return {p.x, p.y};
}

bool ScrollRect::Bounds(Rect& view, Rect& content_bounds) const {
  RectTransform* vp = Viewport();
  RectTransform* ct = content.Get();
  if (!vp || !ct) return false;
  view = vp->rect();
  // Going through world space makes the content's own rotation and scale count; the result is the
  // upright box around its four corners.
  const Affine to_view = vp->LocalToWorld().Inverse();
  Vec3 corners[4];
  ct->GetWorldCorners(corners);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vec3& c : corners) {
    const Vec3 p = to_view.Apply(c);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  content_bounds = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

Vec2 ScrollRect::normalizedPosition() const {
  Rect v, c;
  if (!Bounds(v, c)) return {};
  return {AxisPosition(v.x, v.width, c.x, c.width), AxisPosition(v.y, v.height, c.y, c.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
  Rect v, c;
  if (!Bounds(v, c)) return;
  // AxisPosition solved for the content's edge: 0.25 with the view at 0 and 200 units of overflow
  // puts it at -50. An axis where the content fits stays put.
  Vec2 d;
  if (c.width > v.width) d.x = (v.x - value.x * (c.width - v.width)) - c.x;
  if (c.height > v.height) d.y = (v.y - value.y * (c.height - v.height)) - c.y;
  MoveContent(d, false);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({normalizedPosition().x, y});
}

Vec2 ScrollRect::ClampDelta(Vec2 d) const {
  if (movementType != MovementType::Clamped) return d;
  Rect v, c;
  if (!Bounds(v, c)) return {};
  return {ClampAxis(d.x, v.xMin(), v.xMax(), c.xMin(), c.xMax()),
          ClampAxis(d.y, v.yMin(), v.yMax(), c.yMin(), c.yMax())};
}

void ScrollRect::MoveContent(Vec2 delta, bool clamp) {
  RectTransform* vp = Viewport();
  RectTransform* ct = content.Get();
  if (!vp || !ct) return;
  if (clamp) delta = ClampDelta(delta);
  if (delta.x == 0 && delta.y == 0) return;
  // From viewport space to the space of the content's parent, where anchoredPosition lives.
  const Vec3 world = vp->LocalToWorld().ApplyLinear({delta.x, delta.y, 0});
  Affine parent_world;
  Rect parent_rect;
  if (GameObject* p = ct->gameObject()->parent())
    RectTransform::Resolve(p, parent_world, parent_rect);
  const Vec3 local = parent_world.Inverse().ApplyLinear(world);
  ct->SetAnchoredPosition(ct->anchoredPosition() + Vec2{local.x, local.y});
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  const Vec2 value = normalizedPosition();
  if (value == last_value_) return;
  // Stored before the call, so a listener that scrolls again is compared with this position.
  last_value_ = value;
  onValueChanged.Invoke(value);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!isActiveAndEnabled()) return;
  dragging_ = true;
  // From the press, so the content keeps up with the finger over the drag threshold too.
  last_local_ = ViewportLocal(eventData.pressPosition);
  frame_move_ = {};
  velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || !isActiveAndEnabled()) return;
  const Vec2 local = ViewportLocal(eventData.position);
  Vec2 step = local - last_local_;
  // Follows the pointer even when the step is cut at an edge, so turning back moves the content at
  // once.
  last_local_ = local;
  if (!horizontal) step.x = 0;
  if (!vertical) step.y = 0;
  step = ClampDelta(step);
  frame_move_ = frame_move_ + step;
  MoveContent(step, false);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  if (!inertia) velocity_ = {};
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  const float dt = Time::unscaledDeltaTime();
  if (dt <= 0) return;
  if (dragging_) {
    // The finger's speed, smoothed, for the glide after release.
    const Vec2 v = frame_move_ * (1 / dt);
    // At dt = 0.02 the speed goes a fifth of the way to the new sample; from 0.1 s it takes the
    // sample whole. A finger held still gives zero samples, so the speed fades before release.
    const float k = std::min(1.f, dt * 10);
    velocity_ = velocity_ + (v - velocity_) * k;
    frame_move_ = {};
    return;
  }
  if (!inertia || (velocity_.x == 0 && velocity_.y == 0)) return;
  const Vec2 want = velocity_ * dt;
  const Vec2 got = ClampDelta(want);
  // Stopped by an edge: that axis stops gliding.
  if (got.x != want.x) velocity_.x = 0;
  if (got.y != want.y) velocity_.y = 0;
  MoveContent(got, false);
  // The power makes slowing independent of frame rate: at 0.135, two steps of 0.5 s keep about
  // 0.367 each, 0.135 together.
  const float keep = std::pow(decelerationRate, dt);
  velocity_ = velocity_ * keep;
  // Decay alone only approaches zero, so a slow axis is stopped outright.
  if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
  if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
}

}  // namespace platform
