#pragma once

#include <cstddef>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {

// A 2D shape on its object's layer that point queries can hit. It follows the object's world
// transform in the xy plane (position, scale, rotation about z). Only colliders enabled on
// active objects take part.
class Collider2D : public Component {
 public:
  Vec2 offset;  // the shape's centre in the object's local space
  bool isTrigger = false;

  // Whether the world point lies inside the shape, edges included; false while the collider is
  // not enabled on an active object.
  bool OverlapPoint(Vec2 world_point) const;
  void Fields(FieldVisitor& f) override;

 protected:
  // `world` is the object's local-to-world transform.
  virtual bool Contains(const Affine& world, Vec2 world_point) const = 0;
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class Physics2D;
  bool registered_ = false;
  size_t registry_index_ = 0;
};

class BoxCollider2D final : public Collider2D {
  RC_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};
  void Fields(FieldVisitor& f) override;

 protected:
  bool Contains(const Affine& world, Vec2 world_point) const override;
};

// Stays a circle under non-uniform scale: the radius grows with the larger of the two scales.
class CircleCollider2D final : public Collider2D {
  RC_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;
  void Fields(FieldVisitor& f) override;

 protected:
  bool Contains(const Affine& world, Vec2 world_point) const override;
};

// Makes the collider types known to scene files.
void RegisterInputComponents();

}  // namespace platform
