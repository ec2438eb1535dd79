/*
 * Tests whether a world point lies in a box or circle, and keeps enabled colliders listed with
 * Physics2D. A query hands Contains the object's transform, from OverlapPoint here or from
 * Physics2D's own walk. The box brings the point into local space; the circle takes its centre out
 * to world space.
 */
#include "platform/input/colliders.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_file.h"
#include "platform/input/physics2d.h"

namespace platform {

namespace {
// Rotated edges land a rounding error away from where they should.
constexpr float kEdgeSlack = 1e-5f;
}  // namespace

bool Collider2D::OverlapPoint(Vec2 world_point) const {
  if (!isActiveAndEnabled()) return false;
  return Contains(transform().LocalToWorld(), world_point);
}

void Collider2D::Fields(FieldVisitor& f) {
  f.Field("offset", offset);
  f.Field("isTrigger", isTrigger);
}

void Collider2D::OnEnable() {
  Physics2D::Add(this);
}
void Collider2D::OnDisable() {
  Physics2D::Remove(this);
}

void BoxCollider2D::Fields(FieldVisitor& f) {
  f.Field("size", size);
  Collider2D::Fields(f);
}

bool BoxCollider2D::Contains(const Affine& world, Vec2 p) const {
  // Back into local space through the xy part of the transform.
  const float a = world.m[0][0], b = world.m[0][1], c = world.m[1][0], d = world.m[1][1];
  const float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;  // scaled flat: nothing to touch
  const float qx = p.x - world.t.x, qy = p.y - world.t.y;
  // Multiplies by the inverse of the 2x2 part, then measures from the offset. With a = 2, d = 1, b
  // = c = 0 and no offset, a point 1 to the right gives lx = 0.5, just on the edge of a box of
  // width 1.
  const float lx = (d * qx - b * qy) / det - offset.x;
  const float ly = (a * qy - c * qx) / det - offset.y;
  return std::fabs(lx) <= std::fabs(size.x) * 0.5f + kEdgeSlack &&
         std::fabs(ly) <= std::fabs(size.y) * 0.5f + kEdgeSlack;
}

void CircleCollider2D::Fields(FieldVisitor& f) {
  f.Field("radius", radius);
  Collider2D::Fields(f);
}

bool CircleCollider2D::Contains(const Affine& world, Vec2 p) const {
  const float a = world.m[0][0], b = world.m[0][1], c = world.m[1][0], d = world.m[1][1];
  const float cx = a * offset.x + b * offset.y + world.t.x;
  const float cy = c * offset.x + d * offset.y + world.t.y;
  // Column lengths are the axis scales without the rotation: scales 2 and 3 turn a radius of 0.5
  // into 1.5.
  const float scale = std::max(std::hypot(a, c), std::hypot(b, d));
  const float r = std::fabs(radius) * scale + kEdgeSlack;
  const float dx = p.x - cx, dy = p.y - cy;
  return dx * dx + dy * dy <= r * r;
}

void RegisterInputComponents() {
  ComponentRegistry::Register<BoxCollider2D>();
  ComponentRegistry::Register<CircleCollider2D>();
}

}  // namespace platform
