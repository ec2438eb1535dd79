/*
 * Finds the shortest usable route between two waypoints and draws the graph as a debug overlay.
 * FindPath brings the nodes in line with the waypoints, spreads distances outward from the start,
 * then steps back from the end wherever the distances add up and reverses what it collected.
 * Points are told apart by position, not by index, so waypoints need distinct positions, and none
 * may sit at the zero vector, which stands for no point. The nodes and scratch lists are members,
 * so a search overwrites the distances of the one before.
 */
#include "game/round/walkway_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "framework/runtime/kry_debug.h"
#include "framework/runtime/debug_menu.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"
#include "platform/render/debug_draw.h"

namespace game {

namespace {

using platform::Vec3;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kMaxPasses = 100;
constexpr int kMaxBackSteps = 100;
// Distances are summed on the way out and subtracted on the way back, so rounding can leave a
// small remainder where zero is expected.
constexpr float kBackTraceTolerance = 0.01f;
constexpr float kPointRadius = 0.2f;

struct DebugOverlayState {
  bool forced = false;
};

void Warn(const std::string& message) {
  framework::KRYDebugExtensions::Warning(framework::KRYDebug::Game, message);
}

std::string Describe(Vec3 p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

bool Contains(const std::vector<Vec3>& list, Vec3 p) {
  return std::find(list.begin(), list.end(), p) != list.end();
}

}  // namespace

float WalkwayGraph::PlanarDistance(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

void WalkwayGraph::GraphFields(platform::FieldVisitor& f) {
  f.Field("waypoints", waypoints);
  f.Field("edges", edges);
  f.Field("selected_point", selected_point);
  f.Field("selected_edge", selected_edge);
}

// Nodes get the same indices as their waypoints. Bad data is only reported: an invalid edge keeps
// its slot, so edge indices such as selected_edge still fit, and the other methods skip it.
void WalkwayGraph::Init() {
  nodes.clear();
  nodes.reserve(waypoints.size());
  for (size_t i = 0; i < waypoints.size(); ++i) {
    const Vec3 p = waypoints[i].point;
    nodes.push_back({p, kInfinity});
    // The search takes the zero vector for "nothing left" and finds points by position.
    if (p == Vec3{}) Warn("Ways: waypoint " + std::to_string(i) + " lies at (0, 0, 0)");
    for (size_t j = 0; j < i; ++j) {
      if (waypoints[j].point == p) {
        Warn("Ways: waypoints " + std::to_string(j) + " and " + std::to_string(i) +
             " share the position " + Describe(p));
        break;
      }
    }
  }
  for (size_t i = 0; i < edges.size(); ++i) {
    if (!IsEdgeValid(edges[i]))
      Warn("Ways: edge " + std::to_string(i) + " (" + std::to_string(edges[i].point_a) + ", " +
           std::to_string(edges[i].point_b) + ") does not join two waypoints; it is left out");
  }
}

bool WalkwayGraph::IsEdgeValid(const Edge& e) const {
  const auto n = static_cast<int32_t>(waypoints.size());
  return e.point_a >= 0 && e.point_a < n && e.point_b >= 0 && e.point_b < n &&
         e.point_a != e.point_b;
}

bool WalkwayGraph::IsPointAvailable(const Point& point) const {
  const platform::GameObject* obj = point.referenced_object.Get();
  if (!obj) return true;
  // An object that is on under a parent that is off still opens its point with activeSelf, but
  // closes it with activeInHierarchy.
  return whole_chain_active_ ? obj->activeInHierarchy() : obj->activeSelf();
}

bool WalkwayGraph::IsEdgeAvailable(const Edge& edge) const {
  if (!IsEdgeValid(edge)) return false;
  return IsPointAvailable(waypoints[edge.point_a]) && IsPointAvailable(waypoints[edge.point_b]);
}

std::vector<Vec3> WalkwayGraph::GetPointWithObject(const platform::GameObject* obj) const {
  std::vector<Vec3> out;
  // Without this return, null would match the points that belong to no object.
  if (!obj) return out;
  for (const Point& p : waypoints)
    if (p.referenced_object.Get() == obj) out.push_back(p.point);
  return out;
}

std::vector<Vec3> WalkwayGraph::GetNeighbors(Vec3 position) const {
  std::vector<Vec3> out;
  CollectNeighbors(position, out);
  return out;
}

void WalkwayGraph::CollectNeighbors(Vec3 position, std::vector<Vec3>& out) const {
  out.clear();
  for (const Edge& e : edges) {
    if (!IsEdgeAvailable(e)) continue;
    const Vec3 a = waypoints[e.point_a].point;
    const Vec3 b = waypoints[e.point_b].point;
    if (position == a)
      out.push_back(b);
    else if (position == b)
      out.push_back(a);
  }
}

std::vector<Edge> WalkwayGraph::GetEdgeWithPoint(Vec3 position) const {
  std::vector<Edge> out;
  CollectEdgesWithPoint(position, out);
  return out;
}

// Ignores availability, unlike CollectNeighbors. The back-trace can afford that, because a closed
// point was not reached and its infinite distance matches nothing.
void WalkwayGraph::CollectEdgesWithPoint(Vec3 position, std::vector<Edge>& out) const {
  out.clear();
  for (const Edge& e : edges) {
    if (!IsEdgeValid(e)) continue;
    if (waypoints[e.point_a].point == position || waypoints[e.point_b].point == position)
      out.push_back(e);
  }
}

float WalkwayGraph::GetEdgeDistance(const Edge& edge) const {
  if (!IsEdgeValid(edge)) return kInfinity;
  return PlanarDistance(waypoints[edge.point_a].point, waypoints[edge.point_b].point);
}

// A result equal to nodes.size() means not found, so check it before using it as an index.
int WalkwayGraph::GetNodeIndex(Vec3 position) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].point == position) return static_cast<int>(i);
  return static_cast<int>(nodes.size());
}

float WalkwayGraph::MinDistance(Vec3 position) const {
  const int i = GetNodeIndex(position);
  return i < static_cast<int>(nodes.size()) ? nodes[i].min_distance : kInfinity;
}

void WalkwayGraph::ResetNodes(Vec3 start) {
  for (Node& n : nodes)
    n.min_distance = n.point == start ? 0.f : kInfinity;
}

Vec3 WalkwayGraph::GetKnownPoint(const std::vector<Vec3>& closed) const {
  const Node* best = nullptr;
  for (const Node& n : nodes) {
    if (!std::isfinite(n.min_distance) || Contains(closed, n.point)) continue;
    // The strict comparison keeps the earlier node when two distances are equal.
    if (!best || n.min_distance < best->min_distance) best = &n;
  }
  return best ? best->point : Vec3{};
}

std::vector<Vec3> WalkwayGraph::FindPath(Vec3 start, Vec3 end) {
  // Waypoints changed since the last Init (or none yet): the nodes must match them.
  bool stale = nodes.size() != waypoints.size();
  // Only positions are compared. Edges and the state of the referenced objects are read afresh
  // during the search, so changes to them need no rebuild.
  for (size_t i = 0; !stale && i < nodes.size(); ++i)
    stale = nodes[i].point != waypoints[i].point;
  if (stale) Init();
  const int count = static_cast<int>(nodes.size());
  if (GetNodeIndex(start) == count || GetNodeIndex(end) == count) {
    Warn("Ways: no route from " + Describe(start) + " to " + Describe(end) +
         ": both ends must be waypoints");
    return {};
  }

  // Distances.
  std::vector<Vec3>& closed = closed_;
  std::vector<Vec3>& neighbours = neighbours_;
  closed.clear();
  ResetNodes(start);
  Vec3 current = start;
  for (int counter = 0;; ++counter) {
    CollectNeighbors(current, neighbours);
    const float d = MinDistance(current);
    // Settled points already have their final distance, so only the others are updated.
    std::erase_if(neighbours, [&](Vec3 n) { return Contains(closed, n); });
    for (Vec3 n : neighbours) {
      const float candidate = d + PlanarDistance(current, n);
      // The index is in range here: neighbours are waypoint positions, and the check above made
      // the nodes match the waypoints.
      Node& node = nodes[GetNodeIndex(n)];
      if (candidate < node.min_distance) node.min_distance = candidate;
    }
    // Closing the current point before asking for the next keeps GetKnownPoint from handing it
    // back.
    closed.push_back(current);
    const Vec3 next = GetKnownPoint(closed);
    // Once the end is the nearest open point, no other way can shorten its distance, so the search
    // may stop before settling it. The zero vector means that nothing reachable is left; the
    // back-trace then finds no match and gives up.
    if (closed.size() == waypoints.size() || next == Vec3{} || next == end) break;
    if (counter > kMaxPasses - 2) {
      Warn("WARNING: Something wrong, more than 100 iterations");
      return {};
    }
    current = next;
  }

  // Back-trace from the end over every edge, matching distances.
  std::vector<Vec3> route;
  route.reserve(16);  // cafe routes are a handful of points
  route.push_back(end);
  current = end;
  for (int steps = 0; current != start;) {
    const float d = MinDistance(current);
    CollectEdgesWithPoint(current, edges_at_);
    for (const Edge& e : edges_at_) {
      const Vec3 a = waypoints[e.point_a].point;
      const Vec3 other = current == a ? waypoints[e.point_b].point : a;
      // An edge lies on a shortest route when its length is the difference between the distances
      // of its two ends. For A (0, 0), B (3, 4) and C (3, 10) in a chain, the distances are 0, 5
      // and 11: from C, 11 - 6 - 5 = 0 leads to B, then 5 - 5 - 0 = 0 leads to A. If the end was
      // not reached, its infinite distance makes the result infinite or NaN, and neither passes
      // the test.
      if (std::fabs(d - GetEdgeDistance(e) - MinDistance(other)) < kBackTraceTolerance) {
        route.push_back(other);
        current = other;
        break;
      }
    }
    // Steps without a match count too, so an unreachable end leaves the loop here with an empty
    // route.
    if (++steps == kMaxBackSteps) {
      Warn("WARNING: Something wrong, more than 100 iterations, second loop");
      return {};
    }
  }
  std::reverse(route.begin(), route.end());
  return route;
}

void WalkwayGraph::DrawDebug() const {
  using platform::Color;
  using platform::DebugDraw;
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1}, yellow{1, 0.92f, 0.016f, 1},
      magenta{1, 0, 1, 1};
  for (size_t i = 0; i < edges.size(); ++i) {
    const Edge& e = edges[i];
    if (!IsEdgeAvailable(e)) continue;
    DebugDraw::Line(waypoints[e.point_a].point, waypoints[e.point_b].point,
                    static_cast<int32_t>(i) == selected_edge ? blue : red);
  }
  // The default kNothingSelected lies past the end of the list, so this range check also covers
  // the case of no selection.
  const bool edge_selected =
      selected_edge >= 0 && selected_edge < static_cast<int32_t>(edges.size());
  for (size_t i = 0; i < waypoints.size(); ++i) {
    if (!IsPointAvailable(waypoints[i])) continue;
    const auto index = static_cast<int32_t>(i);
    Color c = index == selected_point ? yellow : green;
    // The ends of the selected edge turn magenta even if one of them is also the selected point.
    if (edge_selected &&
        (edges[selected_edge].point_a == index || edges[selected_edge].point_b == index))
      c = magenta;
    DebugDraw::Circle(waypoints[i].point, kPointRadius, c);
  }
}

bool WalkwayGraph::DebugOverlayRequested() {
  return platform::Statics<DebugOverlayState>().forced ||
         framework::KRYSettings::settings().debug_graph;
}

// Switching this off clears only the forced flag; the overlay stays requested while the settings
// ask for it.
void WalkwayGraph::ForceDebugOverlay(bool on) {
  platform::Statics<DebugOverlayState>().forced = on;
}

void WalkwayGraph::RegisterDebugEntries() {
  framework::DebugMenu::RegisterToggle("Overlays", "Walkway graph", &DebugOverlayRequested,
                                       &ForceDebugOverlay);
}

}  // namespace game
