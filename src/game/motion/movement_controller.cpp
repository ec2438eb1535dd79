/*
 * Turns character speeds into linear tweens whose duration is planar distance times seconds per
 * unit. The speeds live in one shared state that is read when a movement is built, so
 * SetWaiterMovespeed changes later movements only. Curved routes go through PathMovement, while
 * CustomerMovement times a single straight move itself.
 */
#include "game/motion/movement_controller.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/motion/tween_builders.h"

namespace game {

using platform::Vec3;

namespace {

// The two `_opt` values are derived from the speeds and must change with them. By default a
// customer needs 20 / 50 = 0.4 s per unit and a waiter 0.1 s, so 5 units take 2 s and 0.5 s.
struct MovementState {
  float waiter_movespeed = 200;
  float customer_movespeed = 50;
  float movespeed_time_multiplier = 20;
  float customer_movespeed_opt = 20.f / 50.f;
  float waiter_movespeed_opt = 20.f / 200.f;
};
MovementState& S() {
  return platform::Statics<MovementState>();
}

// Depth is left out, so a difference in z adds no time to a movement.
float PlanarDistance(Vec3 a, Vec3 b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

platform::Tween PathMovement(platform::GameObject* who, const std::vector<Vec3>& path,
                             float seconds_per_unit, platform::PathMode mode) {
  // A null character yields an empty tween, so callers may get one with nothing to play.
  if (!who) return {};
  // Timed on the straight segments while the body follows the curve, so it runs a little
  // faster than nominal on bends.
  const float duration = MovementController::PathLength(path) * seconds_per_unit;
  return platform::DoPath(who->transform(), path, duration, platform::PathType::CatmullRom, mode,
                          10)
      .SetEase(platform::Ease::Linear);
}

}  // namespace

float MovementController::waiter_movespeed() {
  return S().waiter_movespeed;
}
float MovementController::customer_movespeed() {
  return S().customer_movespeed;
}
float MovementController::movespeed_time_multiplier() {
  return S().movespeed_time_multiplier;
}
float MovementController::customer_movespeed_opt() {
  return S().customer_movespeed_opt;
}
float MovementController::waiter_movespeed_opt() {
  return S().waiter_movespeed_opt;
}

void MovementController::SetWaiterMovespeed(int movespeed) {
  auto& s = S();
  s.waiter_movespeed = static_cast<float>(movespeed);
  // Kept in step here because the movements read only this value. `movespeed` is the divisor and
  // has to be above zero; 400 gives 20 / 400 = 0.05 s per unit.
  s.waiter_movespeed_opt = s.movespeed_time_multiplier / static_cast<float>(movespeed);
}

float MovementController::PathLength(const std::vector<Vec3>& path) {
  float length = 0;
  // Starting at 1 pairs each point with the one before it and needs no size minus one, which would
  // wrap on an empty path. Points (0,0), (3,4), (3,10) give 5 + 6 = 11.
  for (size_t i = 1; i < path.size(); ++i)
    length += PlanarDistance(path[i - 1], path[i]);
  return length;
}

platform::Tween MovementController::WaiterMovement(platform::GameObject* waiter,
                                                   const std::vector<Vec3>& path) {
  return PathMovement(waiter, path, S().waiter_movespeed_opt, platform::PathMode::Sidescroller2D);
}

platform::Tween MovementController::CustomerMovementPath(platform::GameObject* customer,
                                                         const std::vector<Vec3>& path) {
  return PathMovement(customer, path, S().customer_movespeed_opt, platform::PathMode::Full3D);
}

platform::Tween MovementController::CustomerMovement(platform::GameObject* customer, Vec3 point) {
  if (!customer) return {};
  // Measured from where the customer stands at the call: a point 3 across and 4 up is 5 units
  // away, so 2 s at the default speed.
  const float duration =
      PlanarDistance(customer->transform().position(), point) * S().customer_movespeed_opt;
  return platform::DoMove(customer->transform(), point, duration).SetEase(platform::Ease::Linear);
}

}  // namespace game
