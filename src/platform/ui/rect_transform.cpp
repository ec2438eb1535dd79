/*
 * Computes UI rectangles from anchors, pivot, position and size, on demand rather than in a layout
 * pass. Resolve climbs to the root canvas or the topmost object, then on the way back down Layout
 * places each RectTransform within its parent's rect and writes the position into its Transform.
 * Setters store a value and resolve at once; queries resolve before answering. The last written
 * position is remembered, so a Transform moved by other code is recognised and carried into the
 * anchored position.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_file.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform* RectTransform::Of(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  auto* rt = go->AddComponent<RectTransform>();
  const Vec3 lp = go->transform().localPosition();
  // The present position becomes the baseline, so the next Layout sees no move and replaces it
  // with what the anchors give.
  rt->written_ = {lp.x, lp.y};
  rt->has_written_ = true;
  return rt;
}

void RectTransform::Awake() {
  // A baseline already set stays; renewing it here would lose a move made since.
  if (has_written_) return;
  const Vec3 lp = transform().localPosition();
  written_ = {lp.x, lp.y};
  has_written_ = true;
}

void RectTransform::Fields(FieldVisitor& f) {
  f.Field("anchorMin", anchor_min_);
  f.Field("anchorMax", anchor_max_);
  f.Field("pivot", pivot_);
  f.Field("anchoredPosition", anchored_position_);
  f.Field("sizeDelta", size_delta_);
  if (f.reading() && gameObject()) {
    // The file's position is already in the Transform; moves count from here.
    const Vec3 lp = transform().localPosition();
    written_ = {lp.x, lp.y};
    has_written_ = true;
  }
}

void RectTransform::SetAnchorMin(Vec2 v) {
  anchor_min_ = v;
  Resync();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  anchor_max_ = v;
  Resync();
}
void RectTransform::SetPivot(Vec2 v) {
  pivot_ = v;
  Resync();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  // A move of the Transform not yet absorbed would be added on top; drop it.
  const Vec3 lp = transform().localPosition();
  written_ = {lp.x, lp.y};
  has_written_ = true;
  anchored_position_ = v;
  Resync();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  size_delta_ = v;
  Resync();
}

Vec2 RectTransform::offsetMin() const {
  // The anchor span cancels out, leaving the lower left corner relative to anchorMin. Position 10,
  // size 100 and pivot 0.5 give -40, and offsetMax gives 60.
  return anchored_position_ - Mul(size_delta_, pivot_);
}
Vec2 RectTransform::offsetMax() const {
  return anchored_position_ + Mul(size_delta_, Vec2{1 - pivot_.x, 1 - pivot_.y});
}
void RectTransform::SetOffsetMin(Vec2 v) {
  // Keeps the opposite corner fixed. Going from -40 to -20 in that example makes the size 80 and
  // the position 20, so offsetMax is still 60.
  const Vec2 delta = v - offsetMin();
  size_delta_ = size_delta_ - delta;
  anchored_position_ = anchored_position_ + Mul(delta, Vec2{1 - pivot_.x, 1 - pivot_.y});
  Resync();
}
void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 delta = v - offsetMax();
  size_delta_ = size_delta_ + delta;
  anchored_position_ = anchored_position_ + Mul(delta, pivot_);
  Resync();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect parent;
  if (GameObject* p = gameObject()->parent()) {
    Affine unused;
    Resolve(p, unused, parent);
  }
  // Subtracts what the anchors already span: for 300 in a parent 400 wide with anchors at 0.25 and
  // 0.75, sizeDelta is 100.
  if (axis == Axis::Horizontal)
    size_delta_.x = size - parent.width * (anchor_max_.x - anchor_min_.x);
  else
    size_delta_.y = size - parent.height * (anchor_max_.y - anchor_min_.y);
  Resync();
}

Rect RectTransform::Layout(const Rect& parent) {
  Transform& t = transform();
  const Vec3 lp = t.localPosition();
  // Absorbs a move made directly on the Transform: last written at 50 and now at 60 adds 10 to the
  // anchored position.
  if (has_written_ && (lp.x != written_.x || lp.y != written_.y))
    anchored_position_ = anchored_position_ + Vec2{lp.x - written_.x, lp.y - written_.y};
  const Vec2 pmin = parent.min(), psize = parent.size();
  const Vec2 amin = pmin + Mul(psize, anchor_min_);
  const Vec2 amax = pmin + Mul(psize, anchor_max_);
  // In a parent from -100 to 100, anchors 0 and 1 with sizeDelta -20 give size 180; a central
  // pivot then puts the rect's x at -90.
  const Vec2 size = (amax - amin) + size_delta_;
  const Vec2 pos = Lerp(amin, amax, pivot_) + anchored_position_;
  if (lp.x != pos.x || lp.y != pos.y) t.SetLocalPosition({pos.x, pos.y, lp.z});
  written_ = pos;
  has_written_ = true;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Resolve(const GameObject* cgo, Affine& world, Rect& rect) {
  // Layout caches its result in the Transform, so resolving writes even through const.
  auto* go = const_cast<GameObject*>(cgo);
  if (Canvas* canvas = Canvas::RootCanvasOn(go)) {
    canvas->ScreenPlacement(world, rect);
    return;
  }
  Affine parent_world;
  Rect parent_rect;
  // The parent goes first, since its rect feeds the child's anchors.
  if (GameObject* p = go->parent()) Resolve(p, parent_world, parent_rect);
  if (auto* rt = go->GetComponent<RectTransform>())
    rect = rt->Layout(parent_rect);
  else
    rect = {};
  // Must follow Layout, which may just have changed the local position.
  world = parent_world * go->transform().LocalMatrix();
}

void RectTransform::Resync() {
  if (!gameObject()) return;
  Affine world;
  Rect rect;
  Resolve(gameObject(), world, rect);
}

Rect RectTransform::rect() const {
  Affine world;
  Rect r;
  Resolve(gameObject(), world, r);
  return r;
}

Affine RectTransform::LocalToWorld() const {
  Affine world;
  Rect r;
  Resolve(gameObject(), world, r);
  return world;
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
  Affine world;
  Rect r;
  Resolve(gameObject(), world, r);
  corners[0] = world.Apply({r.xMin(), r.yMin(), 0});
  corners[1] = world.Apply({r.xMin(), r.yMax(), 0});
  corners[2] = world.Apply({r.xMax(), r.yMax(), 0});
  corners[3] = world.Apply({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::WorldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // A rotated rect yields its upright bounding box, larger than the rect itself: a square of 100
  // turned by 45 degrees gives about 141.
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec3 RectTransform::ScreenToLocalPoint(Vec2 screen) const {
  return LocalToWorld().Inverse().Apply({screen.x, screen.y, 0});
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Affine world;
  Rect r;
  Resolve(gameObject(), world, r);
  // A determinant near zero means the transform has no usable inverse, so the point counts as
  // outside.
  const float det = world.m[0][0] * world.m[1][1] - world.m[0][1] * world.m[1][0];
  if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing
  const Vec3 local = world.Inverse().Apply({screen.x, screen.y, 0});
  return r.Contains({local.x, local.y});
}

}  // namespace platform
