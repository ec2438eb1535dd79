#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/motion/tween.h"

namespace platform {
class GameObject;
}

namespace game {

// The speeds of the characters and the movements built from them. A speed value s is s / 20
// units per second; every movement lasts its route's planar length times seconds per unit.
class MovementController {
 public:
  static float waiter_movespeed();
  static float customer_movespeed();
  static float movespeed_time_multiplier();
  static float customer_movespeed_opt();  // seconds per unit
  static float waiter_movespeed_opt();    // seconds per unit

  static void SetWaiterMovespeed(int movespeed);

  // Along `path` (a Catmull-Rom curve through its points, constant speed, linear easing).
  static platform::Tween WaiterMovement(platform::GameObject* waiter,
                                        const std::vector<platform::Vec3>& path);
  static platform::Tween CustomerMovementPath(platform::GameObject* customer,
                                              const std::vector<platform::Vec3>& path);
  // Straight to `point`, all three coordinates.
  static platform::Tween CustomerMovement(platform::GameObject* customer, platform::Vec3 point);

  // Sum of the planar distances between consecutive points; 0 for fewer than two.
  static float PathLength(const std::vector<platform::Vec3>& path);
};

}  // namespace game
