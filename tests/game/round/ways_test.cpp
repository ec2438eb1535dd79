/*
 * Checks the shortest-route search over a graph of waypoints joined by two-way edges. Small graphs
 * are built in code or loaded from a scene document, FindPath runs between two waypoint positions,
 * and the returned positions are compared with those of the expected indices. A refused search
 * gives an empty route plus a warning, so route and captured log are checked together. A search
 * leaves its distances in the graph's nodes, which some tests read afterwards. The last test draws
 * a graph and probes the rendered pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/round/ways.h"
#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"
#include "platform/core/scene_file.h"
#include "platform/render/debug_draw.h"
#include "platform/render/render_test_support.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogLevel;
using platform::Vec3;
using Route = std::vector<Vec3>;

// The first text is also the beginning of the second, so tests for a failed back-trace look for
// the longer one.
constexpr const char* kTooManyPasses = "WARNING: Something wrong, more than 100 iterations";
constexpr const char* kTooManySteps =
    "WARNING: Something wrong, more than 100 iterations, second loop";

// Graph turns points and index pairs into a ready graph and At turns indices back into positions,
// so expectations can be written as lists of indices. One log capture serves the whole test:
// counts add up until Clear is called.
class WaysTest : public ::testing::Test {
 protected:
  // Points at (x, y, 0); none may be the origin.
  static WalkwayGraph Graph(const std::vector<Vec3>& points,
                            const std::vector<std::pair<int, int>>& edges) {
    WalkwayGraph g;
    for (Vec3 p : points)
      g.waypoints.push_back({p, {}, 1.f});
    for (auto [a, b] : edges)
      g.edges.push_back({a, b});
    // Init has to follow the filling of both lists: it drops edges that do not join two waypoints
    // and builds the nodes that hold the search distances.
    g.Init();
    return g;
  }
  static Route At(const WalkwayGraph& g, const std::vector<int>& indices) {
    Route r;
    for (int i : indices)
      r.push_back(g.waypoints[i].point);
    return r;
  }
  int Warnings(const char* text) const { return log.Count(LogLevel::Warning, text); }

  platform::Engine engine{platform::test::FixtureOptions()};
  platform::LogCapture log;
};

// 0 (1,1) to 3 (3,1) through 1 (2, y1) or 2 (2, 0): two routes whose lengths depend on y1.
WalkwayGraph Diamond(float y1, std::vector<std::pair<int, int>> edges) {
  // The way through 2 is 2 * sqrt(2) = 2.828 long. With y1 = 2 the way through 1 is its mirror
  // image and equally long; a larger y1 makes it longer.
  WalkwayGraph g;
  for (Vec3 p : {Vec3{1, 1, 0}, Vec3{2, y1, 0}, Vec3{2, 0, 0}, Vec3{3, 1, 0}})
    g.waypoints.push_back({p, {}, 1.f});
  for (auto [a, b] : edges)
    g.edges.push_back({a, b});
  g.Init();
  return g;
}

TEST_F(WaysTest, EqualAndNearlyEqualRoutesFollowTheEdgeOrder) {
  // The lists differ just in the order of the two edges into point 3. The route is traced back
  // from the end, so this order settles a tie.
  const std::vector<std::pair<int, int>> upper_first = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
  const std::vector<std::pair<int, int>> lower_first = {{0, 1}, {0, 2}, {2, 3}, {1, 3}};
  struct Case {
    const char* what;
    float y1;
    std::vector<std::pair<int, int>> edges;
    std::vector<int> route;
  } cases[] = {
      {"equal, upper edge first", 2, upper_first, {0, 1, 3}},
      {"equal, lower edge first", 2, lower_first, {0, 2, 3}},
      // The upper way is 0.007 longer: within the back-trace's tolerance, so it still wins.
      {"within 0.01, upper edge first", 2.005f, upper_first, {0, 1, 3}},
      {"longer by 0.07", 2.05f, upper_first, {0, 2, 3}},
  };
  // Third case: 2 * sqrt(1 + 1.005^2) = 2.8355 against 2.8284, close enough for both last edges to
  // pass as shortest, so the first listed is taken. Fourth case: 2 * sqrt(1 + 1.05^2) = 2.9, which
  // is too long, so the upper edge loses although it is listed first.
  for (const Case& c : cases) {
    WalkwayGraph g = Diamond(c.y1, c.edges);
    EXPECT_EQ(g.FindPath(g.waypoints[0].point, g.waypoints[3].point), At(g, c.route)) << c.what;
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(WaysTest, ShortestRouteKeepsExactPositionsAndDepths) {
  // A long way round (0-1-2-3) and a short one through 4; depths differ per point.
  WalkwayGraph g = Graph({{1, 1, -1}, {1, 5, -2}, {6, 5, -3}, {6, 1, -4}, {3.5f, 1.2f, -5}},
                         {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {4, 3}});
  // The search runs from 3 to 0 while the edges are written {0, 4} and {4, 3}: an edge can be
  // walked from either end. Through 4 the way is about 5.02 long, the other way 4 + 5 + 4 = 13.
  const Route r = g.FindPath({6, 1, -4}, {1, 1, -1});
  EXPECT_EQ(r, At(g, {3, 4, 0}));
  EXPECT_EQ(g.FindPath({1, 5, -2}, {1, 5, -2}), At(g, {1})) << "start equal to end";
  // The nodes keep the distances of the last search.
  EXPECT_FLOAT_EQ(g.nodes[1].min_distance, 0.f);
  // Points 1 and 2 are 5 apart in x and y and 1 apart in depth, which would make about 5.1 in
  // three dimensions. Depth is thus left out of the distances, though returned positions keep it.
  // The value also shows that a search whose start is its end still goes on to other points.
  EXPECT_FLOAT_EQ(g.nodes[2].min_distance, 5.f);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(WaysTest, InactiveObjectsTakeTheirPointsOutOfTheGraph) {
  GameObject* table = GameObject::Create("Table");
  // 0 - 1 (the table's point) - 2 straight, or round through 3.
  WalkwayGraph g =
      Graph({{1, 1, 0}, {3, 1, 0}, {5, 1, 0}, {3, 3, 0}}, {{0, 1}, {1, 2}, {0, 3}, {3, 2}});
  // Set after Init on purpose: availability is looked up when it is needed, so neither this nor
  // the SetActive below calls for another Init.
  g.waypoints[1].referenced_object = table;
  const Vec3 start = g.waypoints[0].point, end = g.waypoints[2].point;
  EXPECT_EQ(g.FindPath(start, end), At(g, {0, 1, 2}));

  table->SetActive(false);
  EXPECT_FALSE(g.IsPointAvailable(g.waypoints[1]));
  EXPECT_FALSE(g.IsEdgeAvailable(g.edges[0]));
  EXPECT_EQ(g.GetNeighbors(start), At(g, {3}));
  EXPECT_EQ(g.GetEdgeWithPoint(g.waypoints[1].point).size(), 2u) << "available or not";
  EXPECT_EQ(g.GetPointWithObject(table), At(g, {1})) << "availability is not checked";
  // The detour is 2 * sqrt(8) = 5.66 long against 4 for the straight way, so it is taken only
  // because the middle point is out.
  EXPECT_EQ(g.FindPath(start, end), At(g, {0, 3, 2}));
  EXPECT_EQ(Warnings(kTooManySteps), 0);
  // An unavailable end gets no distance, so the back-trace cannot work its way to the start and
  // stops at its step limit. The count was 0 just before, so the one warning belongs to this
  // search.
  EXPECT_TRUE(g.FindPath(start, g.waypoints[1].point).empty());
  EXPECT_EQ(Warnings(kTooManySteps), 1);
}

TEST_F(WaysTest, UnreachablePointIsRefusedWithTheSecondMessage) {
  WalkwayGraph g = Graph({{1, 1, 0}, {2, 1, 0}, {8, 8, 0}}, {{0, 1}});
  // Point 2 has no edge. Running out of reachable points is no error in the first loop; the
  // failure shows up in the back-trace.
  EXPECT_TRUE(g.FindPath(g.waypoints[0].point, g.waypoints[2].point).empty());
  EXPECT_EQ(Warnings(kTooManySteps), 1);
  EXPECT_TRUE(std::isinf(g.nodes[2].min_distance));
}

TEST_F(WaysTest, DoubledEdgeGivesTheNeighbourTwiceAndTheSameRoute) {
  // The extra edge is written the other way round, {1, 0}, and lies on the longer way: 3.606
  // against 2.828. Both graphs therefore route through 2.
  WalkwayGraph once = Diamond(2.5f, {{0, 1}, {0, 2}, {1, 3}, {2, 3}});
  WalkwayGraph twice = Diamond(2.5f, {{0, 1}, {1, 0}, {0, 2}, {1, 3}, {2, 3}});
  // Neighbours come in edge order with one entry per edge, and duplicates are kept.
  EXPECT_EQ(twice.GetNeighbors(twice.waypoints[0].point), At(twice, {1, 1, 2}));
  const Vec3 a = once.waypoints[0].point, b = once.waypoints[3].point;
  EXPECT_EQ(twice.FindPath(a, b), once.FindPath(a, b));
}

TEST_F(WaysTest, NextPointIsTheNearestUnsettledWithTheLowerIndexOnTies) {
  // With no edges and distances written by hand, only the choice among nodes is under test.
  // GetKnownPoint takes the list of points that are already settled.
  WalkwayGraph g = Graph({{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}}, {});
  const float inf = INFINITY;
  const float distances[] = {inf, 2, 1, 1};
  for (int i = 0; i < 4; ++i)
    g.nodes[i].min_distance = distances[i];
  // Points 2 and 3 tie at distance 1 and the lower index wins. Once 2 is settled, 3 comes next,
  // ahead of point 1 at distance 2.
  EXPECT_EQ(g.GetKnownPoint({}), g.waypoints[2].point);
  EXPECT_EQ(g.GetKnownPoint({g.waypoints[2].point}), g.waypoints[3].point);
  // Point 0 is the only one left, but an infinite distance does not count as open. The zero vector
  // is the answer for "none", which is why a waypoint must not lie at the origin.
  EXPECT_EQ(g.GetKnownPoint(At(g, {1, 2, 3})), Vec3{}) << "nothing open: the zero vector";
  // An unknown position gives the number of nodes, one past the last valid index, so the result
  // must be compared before it is used as an index.
  EXPECT_EQ(g.GetNodeIndex({9, 9, 9}), 4);
  g.ResetNodes(g.waypoints[3].point);
  EXPECT_TRUE(std::isinf(g.nodes[0].min_distance));
  EXPECT_EQ(g.nodes[3].min_distance, 0.f);
}

// Points in a row one unit apart, each joined to the next.
WalkwayGraph Chain(int n) {
  WalkwayGraph g;
  // x starts at 1 to keep clear of the origin. From end to end a chain of n points has n - 1
  // edges, and so takes n - 1 back-trace steps.
  for (int i = 0; i < n; ++i)
    g.waypoints.push_back({{float(i + 1), 1, 0}, {}, 1.f});
  for (int i = 0; i + 1 < n; ++i)
    g.edges.push_back({i, i + 1});
  g.Init();
  return g;
}

// A hub with `spokes` points around it, each a little farther than the one before, so they are
// settled in index order.
WalkwayGraph Star(int spokes) {
  WalkwayGraph g;
  g.waypoints.push_back({{1, 1, 0}, {}, 1.f});
  for (int i = 0; i < spokes; ++i) {
    // r is the distance from the hub: 1, 1.05, 1.1 and so on, so waypoint k is settled as number k
    // + 1, the hub being first. The angle passes a full turn near i = 63, but r has grown by then
    // and the points stay apart.
    const float r = 1 + 0.05f * i, a = 0.1f * i;
    g.waypoints.push_back({{1 + r * std::cos(a), 1 + r * std::sin(a), 0}, {}, 1.f});
    g.edges.push_back({0, i + 1});
  }
  g.Init();
  return g;
}

TEST_F(WaysTest, SearchGivesUpAfterOneHundredPassesOrSteps) {
  // Both limits are 100 and each is tried from both sides. Start equal to end makes the first loop
  // settle the whole chain, so even a route of one point fails with 101. In the stars the route
  // has two points, which keeps the second limit out of play. In the last case the end settles
  // 101st, which the first loop still accepts, so the back-trace is what fails.
  struct Case {
    const char* what;
    WalkwayGraph graph;
    int start, end;
    size_t route_points;  // 0: refused
    const char* message;
  } cases[] = {
      // Settling every point: 100 passes close 100 points in time, 101 do not.
      {"100 points settled", Chain(100), 0, 0, 1, nullptr},
      {"101 points settled", Chain(101), 0, 0, 0, kTooManyPasses},
      // The end found as the 101st point to settle still counts; the 102nd does not.
      {"end settled 101st", Star(101), 0, 100, 2, nullptr},
      {"end settled 102nd", Star(101), 0, 101, 0, kTooManyPasses},
      // A route of 100 points takes 99 back-trace steps; the 100th step fails even at the start.
      {"route of 100 points", Chain(100), 99, 0, 100, nullptr},
      {"route of 101 points", Chain(101), 100, 0, 0, kTooManySteps},
  };
  for (Case& c : cases) {
    // The cases share one capture, and a warning from the case before would spoil the counts.
    log.Clear();
    const Route r =
        c.graph.FindPath(c.graph.waypoints[c.start].point, c.graph.waypoints[c.end].point);
    EXPECT_EQ(r.size(), c.route_points) << c.what;
    if (!r.empty()) {
      EXPECT_EQ(r.front(), c.graph.waypoints[c.start].point) << c.what;
      EXPECT_EQ(r.back(), c.graph.waypoints[c.end].point) << c.what;
    }
    if (c.message) {
      EXPECT_EQ(Warnings(c.message), 1) << c.what;
      EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.what << ": only that message";
    } else {
      EXPECT_TRUE(log.entries().empty()) << c.what;
    }
  }
}

TEST_F(WaysTest, BadLevelDataIsReportedAndLeftOut) {
  WalkwayGraph g;
  for (Vec3 p : {Vec3{1, 1, 0}, Vec3{2, 1, 0}, Vec3{3, 1, 0}})
    g.waypoints.push_back({p, {}, 1});
  // An index past the end, a negative one and a loop back to the same point.
  g.edges = {{0, 1}, {1, 7}, {-1, 2}, {1, 1}, {1, 2}};
  g.Init();
  EXPECT_EQ(log.Count(LogLevel::Warning, "does not join two waypoints"), 3);
  // Four of the five edges named waypoint 1. Two are left, {0, 1} and {1, 2}, so bad edges are
  // removed and not just reported.
  EXPECT_EQ(g.GetEdgeWithPoint(g.waypoints[1].point).size(), 2u);
  EXPECT_EQ(g.FindPath(g.waypoints[0].point, g.waypoints[2].point), At(g, {0, 1, 2}));

  log.Clear();
  // A position that matches no waypoint is refused; the search does not fall back on the nearest
  // one.
  EXPECT_TRUE(g.FindPath({5, 5, 5}, g.waypoints[0].point).empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "both ends must be waypoints"));

  // A search before Init builds the nodes it needs.
  WalkwayGraph fresh;
  fresh.waypoints = g.waypoints;
  fresh.edges = {{0, 1}};
  EXPECT_EQ(fresh.FindPath(g.waypoints[1].point, g.waypoints[0].point), At(g, {1, 0}));
}

TEST_F(WaysTest, LoadsFromASceneFileAndTheFirstStaysTheInstance) {
  // The class is registered before the document is used, so that the type name "Ways" in it can be
  // resolved.
  platform::ComponentRegistry::Register<Ways>();
  const char* doc = R"({"objects": [
    {"id": 1, "name": "Table", "components": []},
    {"id": 2, "name": "Ways", "components": [{"type": "Ways", "id": 3, "fields": {
      "waypoints": [{"point": [1, 1, 0.5], "object_scale": 0.8},
                    {"point": [4, 1, 0.5], "referenced_object": {"ref": 1}},
                    {"point": [4, 3, 0.4], "referenced_object": {"ref": 1}}],
      "edges": [{"point_a": 0, "point_b": 1}, {"point_a": 1, "point_b": 2}]}}]}]})";
  std::string error;
  auto t = platform::Template::Parse(doc, "ways", &error);
  ASSERT_NE(t, nullptr) << error;
  GameObject* first = platform::Instantiate(t);
  ASSERT_NE(first, nullptr);
  Ways* ways = Ways::Instance();
  ASSERT_NE(ways, nullptr);
  EXPECT_EQ(ways->selected_point, WalkwayGraph::kNothingSelected);
  EXPECT_EQ(ways->selected_edge, WalkwayGraph::kNothingSelected);
  ASSERT_EQ(ways->waypoints.size(), 3u);
  EXPECT_FLOAT_EQ(ways->waypoints[0].object_scale, 0.8f);
  GameObject* table = ways->waypoints[1].referenced_object.Get();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->name(), "Table");
  // Two waypoints refer to the same object. Both positions come back, in waypoint order.
  EXPECT_EQ(ways->GetPointWithObject(table), (Route{{4, 1, 0.5f}, {4, 3, 0.4f}}));
  ways->Init();
  EXPECT_EQ(ways->FindPath({1, 1, 0.5f}, {4, 3, 0.4f}).size(), 3u);

  // The same template makes a second Ways, which must neither take over Instance nor log anything.
  platform::Instantiate(t);
  EXPECT_EQ(Ways::Instance(), ways) << "a later graph does not replace the first";
  EXPECT_TRUE(log.entries().empty());
}

TEST(WaysOverlay, DrawsOnlyTheAvailablePartWithItsSelection) {
  using platform::test::SameColor;
  platform::test::RenderFixture f;
  GameObject* table = GameObject::Create("Table");
  // Points 0, 1 and 2 run along the top, 3 and 4 lie below, and 4 belongs to the inactive table.
  // Edge probes look at the middle of a line, point probes at the top or bottom of an outline, 0.2
  // from its centre.
  WalkwayGraph g;
  // Off the pixel edges, so the one-pixel lines are where the probes look.
  const float y = 1.004f, y2 = -3.004f;
  for (Vec3 p : {Vec3{-4, y, 0}, Vec3{0, y, 0}, Vec3{4, y, 0}, Vec3{4, y2, 0}, Vec3{-4, y2, 0}})
    g.waypoints.push_back({p, {}, 1});
  g.waypoints[4].referenced_object = table;
  g.edges = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
  g.SelectedPoint(0);
  g.SelectedEdge(1);
  table->SetActive(false);
  // Drawing works from the waypoints and edges alone, without Init. The result is on screen only
  // after the next frame, so Frame comes before the probes.
  g.DrawDebug();
  f.Frame();
  using platform::Color;
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1}, yellow{1, 0.92f, 0.016f, 1},
      magenta{1, 0, 1, 1}, black{0, 0, 0, 1};
  // Selecting an edge recolours its line and both its end points; the probe without a name is the
  // second of these ends.
  struct Probe {
    const char* what;
    Vec3 at;
    Color color;
  } probes[] = {
      {"edge 0", {-2, y, 0}, red},
      {"selected edge 1", {2, y, 0}, blue},
      {"edge 2", {4, -1, 0}, red},
      {"edge 3 to the inactive point", {0, y2, 0}, black},
      {"selected point 0", {-4, y + 0.2f, 0}, yellow},
      {"ends of the selected edge", {0, y + 0.2f, 0}, magenta},
      {"", {4, y + 0.2f, 0}, magenta},
      {"point 3", {4, y2 - 0.2f, 0}, green},
      {"inactive point 4", {-4, y2 - 0.2f, 0}, black},
  };
  // One-pixel outlines: a colour must show within a pixel of where the probe looks; nothing
  // drawn means background on all three.
  const float pixel = 1.f / f.camera().PixelsPerUnit();
  for (const Probe& p : probes) {
    int seen = 0;
    for (float dy : {0.f, -pixel, pixel})
      seen += SameColor(f.At(p.at + Vec3{0, dy, 0}), p.color) ? 1 : 0;
    EXPECT_GE(seen, p.color == black ? 3 : 1) << p.what;
  }
}

}  // namespace
}  // namespace game
