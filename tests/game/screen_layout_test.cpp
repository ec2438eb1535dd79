#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/panels/get_screen.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/game_screens_test.h"
#include "game/map_menu/map_controller.h"
#include "game/map_menu/menu_controller.h"
#include "game/round/arrivals.h"
#include "game/round/customer.h"
#include "game/round/customer_ways.h"
#include "game/round/playground_controller.h"
#include "game/round/table.h"
#include "game/round/waiter.h"
#include "game/round/ways.h"
#include "platform/core/prefs.h"
#include "platform/motion/skeleton.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/motion/skeleton_data.h"
#include "platform/motion/tween.h"
#include "platform/render/sprite_renderer.h"

namespace game {
namespace {

using platform::Bounds;
using platform::GameObject;
using platform::PlayerPrefs;
using platform::Vec3;

struct ScreenShape {
  const char* name;
  int width, height;
};
// A 6-inch phone, a 16:9 screen and a 4:3 tablet.
constexpr ScreenShape kShapes[] = {
    {"phone_19_5_by_9", 2340, 1080}, {"wide_16_by_9", 1920, 1080}, {"tablet_4_by_3", 1024, 768}};

// What a child must see whole: everything named here lies inside the camera's view, with a
// little room to spare.
class OnScreen {
 public:
  explicit OnScreen(float margin = 0.05f)
      : left_(framework::GetScreen::left() + margin),
        right_(framework::GetScreen::right() - margin),
        bottom_(framework::GetScreen::bottom() + margin),
        top_(framework::GetScreen::top() - margin) {}

  void Check(const std::string& what, const Bounds& b) {
    const Vec3 lo = b.min(), hi = b.max();
    std::string out;
    auto side = [&out](const char* edge, float by) {
      if (by <= 0) return;
      char text[64];
      std::snprintf(text, sizeof text, " %s by %.2f", edge, by);
      out += text;
    };
    side("left", left_ - lo.x);
    side("right", hi.x - right_);
    side("bottom", bottom_ - lo.y);
    side("top", hi.y - top_);
    if (!out.empty()) faults_.push_back(what + " leaves the screen:" + out);
  }
  void Check(const std::string& what, const GameObject* go) {
    if (!go) {
      faults_.push_back(what + " is missing");
      return;
    }
    if (!go->activeInHierarchy()) return;
    for (const auto* r : go->GetComponents<platform::SpriteRenderer>())
      if (r->enabled() && r->sprite) Check(what + "/" + go->name(), r->bounds());
    for (const auto* s : go->GetComponents<platform::SkeletonAnimation>())
      if (s->enabled()) Check(what, s->bounds());
    for (const GameObject* child : go->children())
      Check(what, child);
  }
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  float left_, right_, bottom_, top_;
  std::vector<std::string> faults_;
};

std::string Join(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines)
    all += "\n  " + l;
  return all;
}

std::string At(Vec3 p) {
  char text[48];
  std::snprintf(text, sizeof text, " at (%.2f, %.2f)", p.x, p.y);
  return text;
}

class CafeLayoutTest : public GameScreensTest, public ::testing::WithParamInterface<ScreenShape> {
 protected:
  // The fullest cafe there is: every table, the parrot, the third chef.
  void OpenFullCafe() {
    Start(
        [] {
          PlayerPrefs::SetInt("Intro", 0);
          PlayerPrefs::SetInt("CURRENT_LEVEL", 12);
          PlayerPrefs::SetInt("TABLE_LEVEL", 3);
          PlayerPrefs::SetInt("ENTERTAINMENT_LEVEL", 3);
          PlayerPrefs::SetInt("CHEFS_LEVEL", 3);
          PlayerPrefs::SetInt("DECORATIONS_LEVEL", 6);
        },
        GetParam().width, GetParam().height);
    framework::SceneLoaderBase::SwitchToScene("PlayGround");
    ASSERT_TRUE(ShownAfter("PlayGround"));
    ASSERT_TRUE(PlaygroundController::Instance());
  }

  // A guest made as the round makes them, in `skin`, standing (or sitting) still where it is
  // put.
  Customer* Guest(const std::string& skin, Vec3 at, const char* animation) {
    Customer* c = PlaygroundController::Instance()->arrivals().CreateCustomer();
    if (!c) return nullptr;
    c->Init(at.x, at.y, at.z, nullptr);
    platform::Tweens::Kill(&c->transform());
    c->transform().SetPosition(at);
    platform::Skeleton* skeleton = c->body->skeleton();
    skeleton->SetSkin(skin);
    skeleton->SetToSetupPose();
    c->body->state()->SetAnimation(0, animation, true);
    guests_.push_back(c);
    engine.RunFrame();
    return c;
  }
  void ClearGuests() {
    for (Customer* c : guests_)
      platform::Object::Destroy(c->gameObject());
    guests_.clear();
    engine.RunFrame();
  }
  // Every skin a guest may wear.
  static std::vector<std::string> Skins() {
    std::vector<std::string> skins;
    for (const std::string& name :
         platform::SkeletonData::Load("skeletons/customer")->SkinNames()) {
      const auto& excluded = Customer::ExcludedSkins();
      if (name != "default" && std::ranges::find(excluded, name) == excluded.end())
        skins.push_back(name);
    }
    return skins;
  }
  std::vector<Customer*> guests_;
};

TEST_P(CafeLayoutTest, EveryTableCharacterAndPlaceInLineIsWholeOnScreen) {
  OpenFullCafe();
  PlaygroundController* pc = PlaygroundController::Instance();
  OnScreen screen;

  int tables = 0;
  for (const auto& h : pc->tables) {
    const Table* t = h.Get();
    if (!t || !t->gameObject()->activeInHierarchy()) continue;
    ++tables;
    t->arrowObj->SetActive(true);  // the free-table arrow a selected guest brings up
    screen.Check(t->gameObject()->name(), t->gameObject());
  }
  EXPECT_EQ(tables, 5);
  screen.Check("the chef", pc->kitchen().chef_animation->gameObject());
  screen.Check("the parrot", pc->decorations().parrot_animation->gameObject());

  // The waiter wherever his walkway takes him.
  Waiter* waiter = Waiter::Instance();
  ASSERT_TRUE(waiter && Ways::Instance());
  for (const Point& p : Ways::Instance()->waypoints) {
    if (!Ways::Instance()->IsPointAvailable(p)) continue;
    waiter->transform().SetPosition(p.point);
    engine.RunFrame();
    screen.Check("the waiter" + At(p.point), waiter->waiter_animation->bounds());
  }

  // The line: every place it has, for a guest alone or a pair, in every skin, with the arrow
  // over a chosen guest clear of its head.
  const Arrivals& line = pc->arrivals();
  const std::vector<std::string> skins = Skins();
  ASSERT_GE(skins.size(), 10u);
  EXPECT_EQ(line.line_places, 3);
  for (const std::string& skin : skins) {
    for (int i = 0; i < line.line_places; ++i) {
      for (float dy : {0.f, 0.5f, -0.5f}) {
        const Vec3 at{Arrivals::GetPosByIndex(i), line.customer_dy + dy, -1};
        Customer* c = Guest(skin, at, "standIdle");
        ASSERT_TRUE(c);
        pc->SelectCustomer(c);
        engine.RunFrame();
        const std::string name = skin + " at place " + std::to_string(i) + At(at);
        const Bounds guest = c->body->bounds();
        screen.Check(name, guest);
        screen.Check("the arrow over " + name, pc->arrow_group.Get());
        const auto* arrow = pc->arrow_group->GetComponentInChildren<platform::SpriteRenderer>();
        ASSERT_TRUE(arrow);
        EXPECT_GT(arrow->bounds().min().y, guest.max().y - 0.05f) << "the arrow touches " << name;
        pc->ResetSelectedCustomer();
        ClearGuests();
      }
    }
  }

  // Every chair with a guest of every skin sitting on it and asking for a dish.
  for (const auto& h : pc->tables) {
    const Table* t = h.Get();
    if (!t || !t->gameObject()->activeInHierarchy()) continue;
    for (bool left : {true, false}) {
      const Vec3 seat = t->GetChairPosition(left) + Vec3{0, -0.27f + 0.066f, 0};
      for (const std::string& skin : skins) {
        Customer* c = Guest(skin, seat, "sitWaitWaiter");
        ASSERT_TRUE(c);
        c->cloud->SetActive(true);
        engine.RunFrame();
        screen.Check(skin + " on " + t->gameObject()->name() + (left ? " left" : " right"),
                     c->gameObject());
        ClearGuests();
      }
    }
  }

  // The guests' walkway between the door and the way out, which lie beyond the edges.
  const auto& walk = CustomerWays::Instance()->waypoints;
  for (size_t i = 1; i + 1 < walk.size(); ++i) {
    Customer* c = Guest(skins.front(), walk[i].point, "walk");
    screen.Check("a guest walking" + At(walk[i].point), c->body->bounds());
    ClearGuests();
  }
  EXPECT_TRUE(screen.faults().empty()) << GetParam().name << Join(screen.faults());
}

INSTANTIATE_TEST_SUITE_P(Screens, CafeLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

class FrontLayoutTest : public CafeLayoutTest {};

// The start menu's title with Tumbo peeking over it once it has dropped, Tumbo at the door,
// and on the map the cafes, the token and the big Tumbo once he has slid up to talk.
TEST_P(FrontLayoutTest, TheMenuAndTheMapShowTheirCharactersWhole) {
  Start({}, GetParam().width, GetParam().height);
  engine.RunFor(3);  // the title's drop
  {
    OnScreen screen;
    const MenuController* menu = MenuController::Instance();
    ASSERT_TRUE(menu);
    screen.Check("the title", menu->title->gameObject());
    screen.Check("Tumbo", menu->tumbo.Get());
    EXPECT_TRUE(screen.faults().empty()) << GetParam().name << Join(screen.faults());
  }
  framework::SceneLoaderBase::SwitchToScene("Map");
  ASSERT_TRUE(ShownAfter("Map"));
  const MapController* map = MapController::Instance();
  ASSERT_TRUE(map);
  // The introduction slides the big Tumbo up to talk.
  for (int i = 0; i < 600 && std::abs(map->character_big->transform().localPosition().y -
                                      map->character_big_pos.y) > 1e-3f;
       ++i)
    engine.RunFrame();
  ASSERT_EQ(Active(), "Map");
  OnScreen screen;
  for (const auto& icon : map->cafe_icons)
    screen.Check(icon->gameObject()->name(), icon->bounds());
  screen.Check("the token", map->character_icon->bounds());
  screen.Check("the big Tumbo", map->tumboSkeleton->bounds());
  EXPECT_TRUE(screen.faults().empty()) << GetParam().name << Join(screen.faults());
}

INSTANTIATE_TEST_SUITE_P(Screens, FrontLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
