#pragma once

#include <cstdint>
#include <limits>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class FieldVisitor;
}

namespace game {

// A waypoint. Distances use x and y only; z is the drawing depth and travels along unchanged.
struct Point {
  platform::Vec3 point;
  // When set, the point belongs to this object and is usable only while the object is active.
  platform::Handle<platform::GameObject> referenced_object;
  float object_scale = 1.f;
  void Fields(platform::FieldVisitor& f);
};

// An undirected edge between two waypoints, by index.
struct Edge {
  int32_t point_a = 0;
  int32_t point_b = 0;
  void Fields(platform::FieldVisitor& f);
};

// Search state of one waypoint; +infinity means not reached.
struct Node {
  platform::Vec3 point;
  float min_distance = std::numeric_limits<float>::infinity();
};

}  // namespace game
