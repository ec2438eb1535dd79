/*
 * Checks the routes guests walk on a waypoint graph: which points and edges are open, the way to a
 * chair and the way out. Graph fills a new component with points and edges and then runs Init,
 * after which the route functions are called directly, with no engine frame running. ExpectRoute
 * compares the result point by point, and the captured log tells a found route from the straight
 * fallback, which leaves a warning.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/round/customer_ways.h"
#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogLevel;
using platform::Vec3;
using Route = std::vector<Vec3>;

void ExpectRoute(const Route& got, const Route& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << what << " point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << what << " point " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-5f) << what << " point " << i;
  }
}

class CustomerWaysTest : public ::testing::Test {
 protected:
  // Points with their owners (null for none), then edges by index.
  CustomerWays& Graph(const std::vector<std::pair<Vec3, GameObject*>>& points,
                      const std::vector<std::pair<int, int>>& edges) {
    CustomerWays* w = GameObject::Create("CustomerWays")->AddComponent<CustomerWays>();
    for (auto [p, obj] : points)
      w->waypoints.push_back({p, obj, 1.f});
    for (auto [a, b] : edges)
      w->edges.push_back({a, b});
    w->Init();
    return *w;
  }

  // Declared first, so the engine exists before the table and chair are created and is destroyed
  // after the other members.
  platform::Engine engine{platform::test::FixtureOptions()};
  platform::LogCapture log;
  GameObject* table = GameObject::Create("Table");
  GameObject* chair = GameObject::Create("Chair", table);
};

TEST_F(CustomerWaysTest, ChairPointsNeedTheWholeChainActive) {
  CustomerWays& w = Graph({{{1, 1, 0}, nullptr}, {{3, 1, 0}, chair}}, {{0, 1}});
  EXPECT_TRUE(w.IsPointAvailable(w.waypoints[1]));
  // Turning off the table leaves the chair's own flag set, so that flag alone does not settle it.
  // The edge is shut because one of its points is.
  table->SetActive(false);
  EXPECT_TRUE(chair->activeSelf());
  EXPECT_FALSE(w.IsPointAvailable(w.waypoints[1])) << "the table holding the chair is off";
  EXPECT_FALSE(w.IsEdgeAvailable(w.edges[0]));
  table->SetActive(true);
  chair->SetActive(false);
  EXPECT_FALSE(w.IsPointAvailable(w.waypoints[1]));
}

TEST_F(CustomerWaysTest, PathToChairSkipsWaypointZeroAndTurnsOffBesideTheSeat) {
  // 0 - 1 - 2 (the chair's point): the guest goes straight from where it stands to point 1.
  CustomerWays& w =
      Graph({{{1, 0.5f, 0}, nullptr}, {{2, 0.5f, 0}, nullptr}, {{4, 0.5f, -0.1f}, chair}},
            {{0, 1}, {1, 2}});
  // The end of the route comes from the chair: the turn lies 0.1 above the chair's point, 0.5 to
  // 0.6, at that point's z, and the last point 0.27 below the target, 1.0 to 0.73.
  const Vec3 from{-6, 0.35f, -1}, target{4.3f, 1.f, -0.2f};
  ExpectRoute(BuildPathToChair(w, from, chair, target),
              {from, {2, 0.5f, 0}, {4.1f, 0.6f, -0.1f}, {4.3f, 0.73f, -0.2f}}, "three points");

  CustomerWays& two = Graph({{{1, 0.5f, 0}, nullptr}, {{4, 0.5f, -0.1f}, chair}}, {{0, 1}});
  ExpectRoute(BuildPathToChair(two, from, chair, target),
              {from, {4.1f, 0.6f, -0.1f}, {4.3f, 0.73f, -0.2f}}, "two points");
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(CustomerWaysTest, OfTwoChairPointsTheShorterFromTheGuestWins) {
  // Point 1 above, point 2 below waypoint 0, equally far from it.
  CustomerWays& w =
      Graph({{{1, 1, 0}, nullptr}, {{3, 2, 0}, chair}, {{3, 0.5f, 0}, chair}}, {{0, 1}, {0, 2}});
  const Vec3 target{3.5f, 1.f, 0};
  // From (1, -1) the lower point is 2.5 away and the upper one about 3.6. From (1, 1.25) both are
  // 0.75 off in height, hence the tie.
  struct Case {
    const char* what;
    Vec3 from;
    float turn_y;  // the chosen point's y + 0.1
  } cases[] = {
      {"standing low: the lower point, though it comes second", {1, -1, 0}, 0.6f},
      {"standing high: the upper point", {1, 3, 0}, 2.1f},
      {"a tie: the first point in waypoint order", {1, 1.25f, 0}, 2.1f},
  };
  for (const Case& c : cases) {
    Route r = BuildPathToChair(w, c.from, chair, target);
    ASSERT_EQ(r.size(), 3u) << c.what;
    EXPECT_FLOAT_EQ(r[1].y, c.turn_y) << c.what;
  }

  // Leaving, the lengths count from the guest's own x: point 2 is nearer the exit on the graph,
  // point 1 once both start where the guest sits.
  CustomerWays& out = Graph({{{1, 1, 0}, nullptr},
                             {{3, 1.25f, 0}, chair},
                             {{5, 0.25f, 0}, chair},
                             {{6, 1.25f, 0}, nullptr}},
                            {{1, 3}, {2, 3}, {0, 1}});
  // On the graph, point 2 is about 1.41 from the exit and point 1 is 3. Moved to the guest's x of
  // 1 they are about 5.10 and 5 away, so point 1 wins.
  const Vec3 seat{1, 0.4f, -0.2f}, exit_target{14, 0.3f, 0};
  ExpectRoute(BuildPathAway(out, seat, chair, exit_target),
              {seat, {1, 1.25f, 0}, {6, 1.25f, 0}, exit_target}, "away");
}

TEST_F(CustomerWaysTest, PathAwayRisesToTheChairPointAndWalksOnPastTheExit) {
  CustomerWays& w = Graph(
      {{{1, 1, 0}, nullptr}, {{4, 0.5f, -0.1f}, chair}, {{5, 1, 0}, nullptr}, {{8, 1, 0}, nullptr}},
      {{0, 1}, {1, 2}, {2, 3}});
  // The guest first rises on the spot: x stays 4.2, while y and z come from the chair's point.
  // Point 0 is next to the chair too, but lies off the way to the last waypoint.
  const Vec3 seat{4.2f, 0.2f, -0.2f}, target{14, 0.3f, 0};
  ExpectRoute(BuildPathAway(w, seat, chair, target),
              {seat, {4.2f, 0.5f, -0.1f}, {5, 1, 0}, {8, 1, 0}, target}, "away");
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(CustomerWaysTest, AnUnreachableChairIsWalkedToStraightWithOneWarning) {
  CustomerWays& w =
      Graph({{{1, 1, 0}, nullptr}, {{3, 1, 0}, chair}, {{5, 1, 0}, nullptr}}, {{0, 1}, {1, 2}});
  // This shuts the chair's point, so both ways fall back to a straight line. The end at the chair
  // still drops 0.27, from 1.3 to 1.03, and the way out keeps its target as given.
  table->SetActive(false);
  const Vec3 from{-6, 0.35f, -1}, target{3.2f, 1.3f, -0.2f};
  ExpectRoute(BuildPathToChair(w, from, chair, target), {from, {3.2f, 1.03f, -0.2f}}, "to");
  ExpectRoute(BuildPathAway(w, target, chair, {14, 0.3f, 0}), {target, {14, 0.3f, 0}}, "away");
  EXPECT_EQ(log.Count(LogLevel::Warning, "walking straight there"), 2);

  GameObject* stranger = GameObject::Create("Stranger");
  ExpectRoute(BuildPathToChair(w, from, stranger, target), {from, {3.2f, 1.03f, -0.2f}},
              "a chair with no points");
}

}  // namespace
}  // namespace game
