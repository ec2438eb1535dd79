/*
 * Checks the shipped PlayGround scene by reading its JSON directly. The fixture sorts the scene's
 * components into lookup tables: names by object id, upgrade levels by table name, the waiter's
 * stubs and the raw walkway fields. One test compares names and table counts. The other rebuilds a
 * WalkwayGraph from the raw fields for table levels 0 to 3, with plain GameObjects switched on or
 * off to match, and looks for a path between the places where the waiter can stand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/round/ways.h"
#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"

namespace game {
namespace {

using nlohmann::json;
using platform::GameObject;
using platform::Vec3;

// The cafe as the game ships it: its tables by level, its tappable objects by name, and a
// waiter who can get from wherever he stands to whatever a child taps, at every table level.
class CafeSceneTest : public ::testing::Test {
 protected:
  // A missing file fails fatally here, which keeps the test body from running on empty tables.
  void SetUp() override {
    std::ifstream in(std::string(RC_ASSETS_DIR) + "/scenes/PlayGround.json");
    ASSERT_TRUE(in.good());
    const json doc = json::parse(in);
    for (const json& o : doc["objects"]) {
      names[o["id"]] = o["name"];
      for (const json& c : o["components"]) {
        const std::string type = c["type"];
        if (type == "Table")
          levels[o["name"]] = c["fields"]["upgrade_levels"].get<std::vector<int>>();
        if (type == "Table" || type == "BarPlace" || type == "Wastebasket")
          tappable.insert(o["name"].get<std::string>());
        if (type == "Waiter")
          for (const json& s : c["fields"]["stub"])
            stubs.push_back(s["ref"]);
        if (type == "Ways") graph = c["fields"];
      }
    }
  }

  platform::Engine engine{platform::test::FixtureOptions()};
  platform::LogCapture log;
  std::map<int, std::string> names;
  std::map<std::string, std::vector<int>> levels;
  std::set<std::string> tappable;
  std::vector<int> stubs;
  json graph;
};

TEST_F(CafeSceneTest, ItsObjectsHaveTheirStableNames) {
  std::set<std::string> expected = {"Wastebasket"};
  for (int i = 1; i <= 5; ++i)
    expected.insert("Table " + std::to_string(i));
  for (int i = 1; i <= 4; ++i)
    expected.insert("BarPlace " + std::to_string(i));
  EXPECT_EQ(tappable, expected);
  EXPECT_EQ(stubs.size(), 2u);
  for (int level = 0; level <= 3; ++level) {
    int count = 0;
    // A table adds one for each time the level occurs in its list, so the totals must run 2, 3, 4,
    // 5 for levels 0 to 3.
    for (const auto& [name, l] : levels)
      count += std::ranges::count(l, level);
    EXPECT_EQ(count, 2 + level) << "table level " << level;
  }
}

TEST_F(CafeSceneTest, TheWaiterReachesEveryTappableObjectFromEverywhereAtEveryTableLevel) {
  for (int level = 0; level <= 3; ++level) {
    SCOPED_TRACE("table level " + std::to_string(level));
    std::map<int, GameObject*> objects;
    WalkwayGraph g;
    for (const json& p : graph["waypoints"]) {
      Point point;
      point.point = {p["point"][0], p["point"][1], p["point"][2]};
      if (p.contains("referenced_object")) {
        const int id = p["referenced_object"]["ref"];
        // Several waypoints can refer to one object. The map slot starts as null and is filled at
        // the first of them, so the later ones share the same GameObject.
        GameObject*& obj = objects[id];
        if (!obj) {
          obj = GameObject::Create(names[id]);
          // Without the contains check, a name that is no table, such as "BarPlace 1", would get a
          // new empty list from the map and be switched off.
          if (levels.contains(names[id]))
            obj->SetActive(std::ranges::count(levels[names[id]], level) > 0);
        }
        point.referenced_object = obj;
      }
      g.waypoints.push_back(point);
    }
    for (const json& e : graph["edges"])
      g.edges.push_back({e["point_a"], e["point_b"]});
    g.Init();
    // Where he can stand: home and the points of every object that is there.
    std::vector<Vec3> stands = {g.waypoints[0].point};
    for (const auto& [id, obj] : objects)
      if (obj->activeSelf())
        for (Vec3 p : g.GetPointWithObject(obj))
          stands.push_back(p);
    for (int id : stubs)
      EXPECT_FALSE(g.GetPointWithObject(objects[id]).empty()) << names[id];
    for (const auto& [id, obj] : objects) {
      if (tappable.contains(obj->name()) && obj->activeSelf()) {
        EXPECT_FALSE(g.GetPointWithObject(obj).empty()) << obj->name();
      }
    }
    // The pairs are ordered, so both directions are tried, and a place must also give a path to
    // itself.
    for (Vec3 a : stands)
      for (Vec3 b : stands)
        EXPECT_FALSE(g.FindPath(a, b).empty())
            << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
    for (const auto& [id, obj] : objects)
      platform::Object::Destroy(obj);
    engine.RunFrame();
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.entries().empty()) << log.entries().front().text;
}

}  // namespace
}  // namespace game
