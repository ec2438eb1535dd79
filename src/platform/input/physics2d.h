#pragma once

#include <span>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Collider2D;

// Point queries over the current engine's enabled 2D colliders.
class Physics2D {
 public:
  static constexpr int kAllLayers = -1;

  // Every collider under the point on a layer of `layer_mask`, nearest first by world z (smaller
  // z is nearer), then the newest collider first. The span points into a buffer the next query
  // overwrites; code that may query again while walking the hits passes its own vector.
  static std::span<Collider2D* const> OverlapPointAll(Vec2 world_point,
                                                      int layer_mask = kAllLayers);
  // The same into `results` (cleared first); returns the count.
  static size_t OverlapPointAll(Vec2 world_point, std::vector<Collider2D*>& results,
                                int layer_mask = kAllLayers);
  // The first of OverlapPointAll, or null.
  static Collider2D* OverlapPoint(Vec2 world_point, int layer_mask = kAllLayers);

  static bool InLayerMask(int layer, int layer_mask) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layer_mask) >> layer) & 1u);
  }

 private:
  friend class Collider2D;
  static void Add(Collider2D* c);
  static void Remove(Collider2D* c);
};

}  // namespace platform
