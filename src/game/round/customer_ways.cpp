/*
 * Turns graph routes into the points a guest walks, and keeps the component that holds the
 * customers' graph reachable through Instance(). Both builders give BestRoute a search direction
 * and an adjustment for the guest's position, then add the end points that lie off the graph. An
 * empty result from BestRoute makes them fall back to a straight two-point path.
 */
#include "game/round/customer_ways.h"

#include <limits>

#include "game/frame/scene_instance.h"
#include "platform/core/log.h"

namespace game {

using platform::Vec3;

CustomerWays* CustomerWays::Instance() {
  return LiveInstance<CustomerWays>();
}

void CustomerWays::Awake() {
  RegisterInstanceUnlessLive(this);
}

void CustomerWays::LateUpdate() {
  if (DebugOverlayRequested()) DrawDebug();
}

void CustomerWays::OnDestroy() {
  UnregisterInstance(this);
}

namespace {

// Sums the planar distance of neighbouring points; a route of one point measures 0.
float RouteLength(const std::vector<Vec3>& route) {
  float length = 0.f;
  for (size_t i = 1; i < route.size(); ++i)
    length += WalkwayGraph::PlanarDistance(route[i - 1], route[i]);
  return length;
}

// The shortest of the routes to or from each of the chair's points; `adjust` puts the guest's
// own position into a route before it is measured. Empty when none can be walked.
template <class Search, class Adjust>
std::vector<Vec3> BestRoute(WalkwayGraph& ways, const platform::GameObject* chair, Search search,
                            Adjust adjust) {
  std::vector<Vec3> best;
  float best_length = std::numeric_limits<float>::infinity();
  // The callers' searches take front() or back() of this list, so they must not run while it is
  // empty.
  if (ways.waypoints.empty()) return best;
  for (Vec3 c : ways.GetPointWithObject(chair)) {
    std::vector<Vec3> route = search(c);
    if (route.empty()) continue;
    // Adjusted before measuring, so the choice depends on where the guest stands and not only on
    // the graph.
    adjust(route);
    const float length = RouteLength(route);
    if (length < best_length) {
      best = std::move(route);
      best_length = length;
    }
  }
  if (best.empty()) {
    platform::Log::Warning(std::string("Customer: no walkway reaches chair \"") +
                           (chair ? chair->name() : std::string("none")) +
                           "\"; walking straight there");
  }
  return best;
}

}  // namespace

std::vector<Vec3> BuildPathToChair(WalkwayGraph& ways, Vec3 from, const platform::GameObject* chair,
                                   Vec3 target_pos) {
  const Vec3 seat{target_pos.x, target_pos.y - 0.27f, target_pos.z};
  std::vector<Vec3> best = BestRoute(
      ways, chair, [&](Vec3 c) { return ways.FindPath(ways.waypoints.front().point, c); },
      [&](std::vector<Vec3>& route) { route.front() = from; });
  if (best.empty()) return {from, seat};
  const Vec3 last = best.back();
  // The chair's waypoint becomes the turning point. With target_pos (3, 1) and a last waypoint at
  // (2.5, 0), the guest walks to (2.8, 0.1) and then to the seat at (3, 0.73).
  best.back() = {target_pos.x - 0.2f, last.y + 0.1f, last.z};
  best.push_back(seat);
  return best;
}

std::vector<Vec3> BuildPathAway(WalkwayGraph& ways, Vec3 from, const platform::GameObject* chair,
                                Vec3 target_pos) {
  // The first waypoint takes the guest's x, which makes the first leg vertical: from (3, 0.73)
  // with a chair waypoint at (2.5, 0), the path starts (3, 0.73), (3, 0).
  std::vector<Vec3> best = BestRoute(
      ways, chair, [&](Vec3 c) { return ways.FindPath(c, ways.waypoints.back().point); },
      [&](std::vector<Vec3>& route) { route.front().x = from.x; });
  if (best.empty()) return {from, target_pos};
  best.insert(best.begin(), from);
  best.push_back(target_pos);
  return best;
}

}  // namespace game
