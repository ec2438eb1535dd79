#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/runtime/kry_debug.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/game_screens_test.h"
#include "game/round/customer_ways.h"
#include "game/round/playground_controller.h"
#include "game/round/ways.h"
#include "platform/core/prefs.h"
#include "platform/render/sprite_renderer.h"

namespace game {
namespace {

using platform::GameObject;
using platform::PlayerPrefs;
using platform::SpriteRenderer;

const char* const kPlaces[] = {"meadow", "seaside", "mountain", "castle"};

// The shipped cafe, opened on a given day.
class CafePlacesTest : public GameScreensTest {
 protected:
  void Open(int day) {
    PlayerPrefs::SetInt("CURRENT_LEVEL", day);
    framework::SceneLoaderBase::SwitchToScene("PlayGround");
    ASSERT_TRUE(ShownAfter("PlayGround"));
    pc = PlaygroundController::Instance();
    ASSERT_TRUE(pc);
    ASSERT_EQ(pc->decorations().places.size(), std::size(kPlaces));
  }
  void Leave() {
    framework::SceneLoaderBase::SwitchToScene("StartMenu");
    ASSERT_TRUE(ShownAfter("StartMenu"));
  }
  // Every picture of a place's things, shown or not.
  static void EachPiece(GameObject* go, const std::function<void(SpriteRenderer&)>& f) {
    if (auto* r = go->GetComponent<SpriteRenderer>()) f(*r);
    for (GameObject* child : go->children())
      EachPiece(child, f);
  }
  GameObject* Props(int place) const { return pc->decorations().places[place].props.Get(); }

  PlaygroundController* pc = nullptr;
};

// Every seventh won day the cafe moves on: it opens in that place's own room, with its things
// and none of another place's, and what was bought shows there as at home.
TEST_F(CafePlacesTest, EachPlaceOfTheMapDressesTheCafeAsItsOwn) {
  Start([] {
    PlayerPrefs::SetInt("Intro", 0);
    PlayerPrefs::SetInt("DECORATIONS_LEVEL", 6);
  });
  framework::KRYDebugExtensions::SetEnabled(framework::KRYDebug::Game, true);
  const struct {
    int day, place;
  } cases[] = {{0, 0},  {6, 0},  {7, 1},  {13, 1}, {14, 2},
               {20, 2}, {21, 3}, {28, 3}, {45, 3}};  // after the last move it stays
  for (const auto& c : cases) {
    SCOPED_TRACE("day index " + std::to_string(c.day));
    Open(c.day);
    const std::string place = kPlaces[c.place];
    const std::string own = "art/cafe/places/" + place + "/";
    const std::string room = c.place == 0 ? "art/cafe/room/" : own;
    const Decorations& d = pc->decorations();
    EXPECT_EQ(d.room_wall->sprite.path(), room + "wall");
    EXPECT_EQ(d.room_floor->sprite.path(), room + "floor");
    EXPECT_EQ(d.room_window->sprite.path(), room + "window");
    for (const SpriteRenderer* r : {d.room_wall.Get(), d.room_floor.Get(), d.room_window.Get()})
      EXPECT_TRUE(r->sprite.Get()) << r->sprite.path() << " loads";
    for (int other = 0; other < int(std::size(kPlaces)); ++other) {
      ASSERT_TRUE(Props(other)) << kPlaces[other];
      EXPECT_EQ(Props(other)->activeSelf(), other == c.place) << kPlaces[other];
    }
    int pieces = 0;
    EachPiece(Props(c.place), [&](SpriteRenderer& r) {
      ++pieces;
      EXPECT_EQ(r.sprite.path().rfind(own, 0), 0u) << r.sprite.path();
      EXPECT_TRUE(r.sprite.Get()) << r.sprite.path() << " loads";
      EXPECT_TRUE(r.gameObject()->activeInHierarchy()) << r.sprite.path();
    });
    EXPECT_GE(pieces, 3);
    for (const char* bought : {"Curtains", "Carpet", "Picture", "Plants"})
      EXPECT_TRUE(GameObject::Find(bought)) << bought << " shows at the " << place;
    EXPECT_EQ(log.Count(platform::LogLevel::Info,
                        "Cafe place: " + place + " (" + std::to_string(c.place + 1) + " of 4)"),
              1);
    log.Clear();
    Leave();
  }
}

// The things of a place hang on the wall and stand on the bar: none of them covers a table or a
// chair, a place a dish is put or the wastebasket, nor any point the waiter or a guest walks
// through, and none stands on the floor, where the guests wait in line.
TEST_F(CafePlacesTest, ThePlacesThingsKeepClearOfTheFurnitureAndTheWalkways) {
  Start([] {
    PlayerPrefs::SetInt("Intro", 0);
    PlayerPrefs::SetInt("TABLE_LEVEL", 3);
  });
  Open(0);
  std::vector<std::pair<std::string, platform::Bounds>> furniture;
  for (const char* name :
       {"Table 1", "Table 2", "Table 3", "Table 4", "Table 5", "Wastebasket", "BarPlace 1",
        "BarPlace 2", "BarPlace 3", "BarPlace 4", "CashRegister"}) {
    GameObject* go = GameObject::Find(name);
    ASSERT_TRUE(go) << name;
    EachPiece(go, [&](SpriteRenderer& r) { furniture.emplace_back(name, r.bounds()); });
    if (auto* box = go->GetComponent<platform::BoxCollider2D>()) {
      const platform::Vec3 c = go->transform().TransformPoint({box->offset.x, box->offset.y, 0});
      furniture.emplace_back(name, platform::Bounds{c, {box->size.x, box->size.y, 0}});
    }
  }
  std::vector<platform::Vec3> walked;
  for (const WalkwayGraph* g : {static_cast<WalkwayGraph*>(Ways::Instance()),
                                static_cast<WalkwayGraph*>(CustomerWays::Instance())}) {
    ASSERT_TRUE(g);
    for (const Point& p : g->waypoints)
      walked.push_back(p.point);
  }
  auto overlap = [](const platform::Bounds& a, const platform::Bounds& b) {
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y &&
           b.min().y < a.max().y;
  };
  for (int place = 0; place < int(std::size(kPlaces)); ++place) {
    EachPiece(Props(place), [&](SpriteRenderer& r) {
      const platform::Bounds box = r.bounds();
      SCOPED_TRACE(r.sprite.path());
      ASSERT_GT(box.size.x, 0);
      EXPECT_GT(box.min().y, 0.8f) << "above the floor line";
      for (const auto& [name, other] : furniture)
        EXPECT_FALSE(overlap(box, other)) << name;
      for (const platform::Vec3& p : walked)
        EXPECT_FALSE(p.x > box.min().x && p.x < box.max().x && p.y > box.min().y &&
                     p.y < box.max().y)
            << "walkway point " << p.x << ", " << p.y;
    });
  }
}

}  // namespace
}  // namespace game
