#pragma once

#include <cstdint>
#include <vector>

#include "game/round/walkway_records.h"
#include "platform/core/math.h"

namespace platform {
class FieldVisitor;
class GameObject;
}  // namespace platform

namespace game {

// A graph of walkway points and the shortest-route search over its available part. The waiter's
// and the customers' graphs are both this; each component adds its own `Instance`.
//
// The search is Dijkstra's with a linear scan for the next point and a back-trace that recovers
// the route from the distances alone. Its ties and limits are deliberate: on equal distances
// the lower node index is settled first, the back-trace takes the first matching edge in
// `edges` order, and a search gives up after 100 passes or 100 back-trace steps.
class WalkwayGraph {
 public:
  static constexpr int32_t kNothingSelected = 2147483647;

  std::vector<Point> waypoints;  // index 0 is the waiter's home point
  std::vector<Edge> edges;       // order: neighbour lists and back-trace ties
  std::vector<Node> nodes;       // one per waypoint; the state of the last search
  int32_t selected_point = kNothingSelected;
  int32_t selected_edge = kNothingSelected;

  // Rebuilds `nodes` and reports bad level data in the log.
  void Init();
  // Start first, end last; empty when there is no route (the log says why).
  std::vector<platform::Vec3> FindPath(platform::Vec3 start, platform::Vec3 end);

  // Positions of the points that belong to `obj`, available or not, in waypoint order.
  std::vector<platform::Vec3> GetPointWithObject(const platform::GameObject* obj) const;
  bool IsPointAvailable(const Point& point) const;
  // False too for an edge whose indices name no waypoint or the same one twice.
  bool IsEdgeAvailable(const Edge& edge) const;
  std::vector<platform::Vec3> GetNeighbors(platform::Vec3 position) const;
  // Available or not; edges with bad indices are left out.
  std::vector<Edge> GetEdgeWithPoint(platform::Vec3 position) const;
  float GetEdgeDistance(const Edge& edge) const;
  // The number of nodes when no node has exactly this position.
  int GetNodeIndex(platform::Vec3 position) const;
  void ResetNodes(platform::Vec3 start);
  // The unsettled point with the smallest finite distance (lower index on ties); the zero
  // vector when none is left.
  platform::Vec3 GetKnownPoint(const std::vector<platform::Vec3>& closed) const;

  void SelectedPoint(int32_t index) { selected_point = index; }
  int32_t SelectedEdge() const { return selected_edge; }
  void SelectedEdge(int32_t index) { selected_edge = index; }

  // The overlay: available edges as lines, available points as circles.
  void DrawDebug() const;
  // Asked by the settings' "debug_graph" or by ForceDebugOverlay (the command line).
  static bool DebugOverlayRequested();
  static void ForceDebugOverlay(bool on);
  // The diagnostics menu's switch for the overlay.
  static void RegisterDebugEntries();

  void GraphFields(platform::FieldVisitor& f);

  static float PlanarDistance(platform::Vec3 a, platform::Vec3 b);

 protected:
  // The customers' graph drops a point when anything above its object is switched off too.
  bool whole_chain_active_ = false;

 private:
  bool IsEdgeValid(const Edge& edge) const;
  float MinDistance(platform::Vec3 position) const;
  void CollectNeighbors(platform::Vec3 position, std::vector<platform::Vec3>& out) const;
  void CollectEdgesWithPoint(platform::Vec3 position, std::vector<Edge>& out) const;

  // Reused by every search, so one after the first allocates only its result.
  std::vector<platform::Vec3> closed_, neighbours_;
  std::vector<Edge> edges_at_;
};

}  // namespace game
