/*
 * Builds a small working cafe in code and gives tests the means to act in it and read back what
 * happened. Build lays out furniture, waypoints, waiter and dish template first, adds the
 * controller last, then runs frames until the day is ready. From then on three string lists fill
 * up: started sounds, round events, and the calls that probe guests receive. A test calls Build
 * before any other helper, and TearDownCafe before a second Build.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/audio/audio_fixture.h"
#include "game/audio/audio_controller.h"
#include "game/frame/money_controller.h"
#include "game/game_runtime.h"
#include "game/round/bar_place.h"
#include "game/round/customer.h"
#include "game/round/dish.h"
#include "game/round/playground_controller.h"
#include "game/round/round_trace.h"
#include "game/round/table.h"
#include "game/round/waiter.h"
#include "game/round/ways.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/motion/particles.h"
#include "platform/render/render_system.h"

namespace game {

// A guest that notes what the tables ask of it.
class ProbeGuest : public Customer {
 public:
  // Not owned. It must be set before a table or waiter reaches the guest, because the overrides
  // write through it unchecked; Guest() points it at the fixture's list.
  std::vector<std::string>* journal = nullptr;
  // None of the three overrides calls the base version, so a request is only noted and the guest
  // does not act on it.
  void StateMoving(Table* table, bool) override {
    journal->push_back(gameObject()->name() + " to " + table->gameObject()->name());
  }
  void OnWaiterAction() override { journal->push_back(gameObject()->name() + " served"); }
  // The cast drops the fraction, so a place at x = 3.7 is noted as "in line at 3".
  void StateCommingIn(float x, bool) override {
    journal->push_back(gameObject()->name() + " in line at " + std::to_string(int(x)));
  }
};

// A small cafe: a waiter on a graph along y = 0 (drawn here without its shift of kGraphX) with
// spurs to two tables ("Table 2" exists only from table level 1), two bar places, the wastebasket
// and the two rest spots; a menu of three.
//
//   stub 0 (0,1)   BarPlace 1 (2,1)   BarPlace 2 (4,1)   Wastebasket (6,1)
//   home (0,0) ---- (2,0) ------------ (4,0) ------------ (6,0)
//   stub 1 (0,-1)  Table 1 (2,-1)     Table 2 (4,-1)     Table 1 (6,-1)
class CafeTest : public framework::AudioTest {
 protected:
  // Only waypoints carry this shift: home lies at (10, 0), while the tables, bar places and basket
  // keep their plain coordinates.
  static constexpr float kGraphX = 10;
  static constexpr const char* kSounds[] = {"take", "put",   "trash", "ready",
                                            "cook", "click", "clean", "cheer"};

  // Order matters here: levels and listeners come before the objects, and the controller comes
  // after everything its fields point to.
  void Build(int table_level = 0, int skates = 1) {
    // Dishes are copies of their template, made through the registered types.
    platform::RegisterRenderComponents();
    RegisterGameComponents();
    // Stored before any object is created, so whatever reads the levels while starting finds these
    // values.
    platform::PlayerPrefs::SetInt("TABLE_LEVEL", table_level);
    platform::PlayerPrefs::SetInt("ROLLERS_LEVEL", skates);
    if (!clips_added_) {
      for (const char* name : kSounds)
        Clip(name, 0.2);
      clips_added_ = true;
    }
    // Once: a test may build the cafe again in the same context.
    if (!listening_) {
      // Only "start" events are kept, so one playback adds one name however many other events it
      // raises.
      platform::Events().Subscribe<framework::SoundEvent>([this](const framework::SoundEvent& e) {
        if (e.event == "start") sounds.push_back(e.name);
      });
      // A trace line is the event type followed by its text fields, each after a space. Fields of
      // other kinds are left out, so tests cannot read numbers from the trace.
      platform::Events().Subscribe<RoundEvent>([this](const RoundEvent& e) {
        std::string line(e.type);
        for (const RoundTraceField& f : e.fields)
          if (auto* s = std::get_if<std::string>(&f.value)) line += " " + *s;
        trace.push_back(line);
      });
      listening_ = true;
    }

    using platform::GameObject;
    GameObject::Create("Catalog")->AddComponent<CatalogContrloller>();
    upgrades = GameObject::Create("Upgrades")->AddComponent<Upgrades>();
    upgrades->chefs_coocking_time = {8, 6, 4.5f, 3.5f};
    upgrades->chefs_dishes_count = {3, 5, 6};
    upgrades->waiter_rollers = {{{}, 200}, {{}, 240}, {{}, 280}};

    // Level 0 is listed for the first table only, so a default Build plays with one table, though
    // table2 still points to an object.
    table1 = MakeTable("Table 1", {3, -2, 0}, {0, 1, 2, 3});
    table2 = MakeTable("Table 2", {4, -2, 0}, {1, 2, 3});
    // Names count from 1 and the vector from 0: places[0] is "BarPlace 1" at x = 2, places[1] is
    // "BarPlace 2" at x = 4.
    for (int i = 0; i < 2; ++i) {
      GameObject* go = GameObject::Create("BarPlace " + std::to_string(i + 1));
      go->transform().SetPosition({2.f + 2 * i, 2, 0});
      places.push_back(go->AddComponent<BarPlace>());
      places.back()->click_sound = "click";
    }
    GameObject* basket_go = GameObject::Create("Wastebasket");
    basket_go->transform().SetPosition({6, 2, 0});
    basket = basket_go->AddComponent<Wastebasket>();
    GameObject* stub0 = GameObject::Create("RestSpot 1");
    GameObject* stub1 = GameObject::Create("RestSpot 2");

    ways = GameObject::Create("Ways")->AddComponent<Ways>();
    // Shifted by kGraphX: a waypoint may not lie at the origin.
    auto at = [&](float x, float y, GameObject* obj = nullptr) {
      ways->waypoints.push_back({{x + kGraphX, y, 0}, obj, obj ? 1.f : 0.8f});
    };
    // The order of these calls fixes the indexes that the edges and Point() use. The comma
    // operator runs left to right, so calls sharing a line keep their order too. Add new points at
    // the end.
    at(0, 0);                                                              // 0 home
    at(2, 0), at(4, 0), at(6, 0);                                          // 1-3 aisle
    // Table 1 has two stops, one on each side of Table 2's single stop, so it can be reached from
    // either end of the aisle.
    at(2, -1, table1->gameObject()), at(6, -1, table1->gameObject());      // 4, 5
    at(4, -1, table2->gameObject());                                       // 6
    at(2, 1, places[0]->gameObject()), at(4, 1, places[1]->gameObject());  // 7, 8
    at(6, 1, basket_go);                                                   // 9
    at(0, 1, stub0), at(0, -1, stub1);                                     // 10, 11
    // Eleven links over twelve points form a tree, so any two points have exactly one route
    // without turning back. From the wastebasket to the first rest spot it is 9, 3, 2, 1, 0, 10.
    for (auto [a, b] : std::vector<std::pair<int, int>>{{0, 1},
                                                        {1, 2},
                                                        {2, 3},
                                                        {4, 1},
                                                        {5, 3},
                                                        {6, 2},
                                                        {7, 1},
                                                        {8, 2},
                                                        {9, 3},
                                                        {10, 0},
                                                        {11, 0}})
      ways->edges.push_back({a, b});

    GameObject* waiter_go = GameObject::Create("Waiter");
    GameObject* holder = GameObject::Create("Holder", waiter_go);
    GameObject* body = GameObject::Create("Body", holder);
    GameObject* right = GameObject::Create("HandRight", body);
    GameObject* left = GameObject::Create("HandLeft", body);
    skeleton = body->AddComponent<platform::SkeletonAnimation>();
    skeleton->skeletonData = std::string("skeletons/skates");
    waiter = waiter_go->AddComponent<Waiter>();
    // Each hand object serves both as the position and as the parent for what that hand holds.
    waiter->posRightHand = waiter->parentRightHand = right;
    waiter->posLeftHand = waiter->parentLeftHand = left;
    waiter->tumbos_go = body;
    waiter->tumboHolder = holder;
    waiter->waiter_animation = skeleton;
    waiter->take_dish_sound = "take";
    waiter->put_dish_sound = "put";
    waiter->trash_dish_sound = "trash";
    waiter->tumboCheerfulSound = {"cheer"};
    waiter->stub = {stub0, stub1};

    GameObject* tpl = GameObject::Create("DishTemplate");
    // Switched off before Dish is added, while its pictures and coins are still unset; the
    // template itself stays inactive.
    tpl->SetActive(false);
    Dish* dish = tpl->AddComponent<Dish>();
    dish->dish_render = GameObject::Create("Food", tpl)->AddComponent<platform::SpriteRenderer>();
    dish->plate_render = GameObject::Create("Plate", tpl)->AddComponent<platform::SpriteRenderer>();
    dish->coins = GameObject::Create("Coins", tpl);

    GameObject* cafe = GameObject::Create("Cafe");
    // All fields below are filled before the first frame, which is when the controller sets up the
    // day from them.
    pc = cafe->AddComponent<PlaygroundController>();
    pc->tables = {table1, table2};
    pc->kitchen().bar_places = {places[0], places[1]};
    // The order is the menu index that OnBar takes: 0 cocoa, 1 pasta, 2 cake.
    for (const char* food : {"food/cocoa", "food/pasta", "food/cake"})
      pc->kitchen().food.push_back({std::string(food), std::string("food/plate"), true, 4});
    pc->kitchen().dishes_group = GameObject::Create("Dishes");
    pc->kitchen().dish_template = tpl;
    pc->kitchen().new_dish_sound = "ready";
    pc->kitchen().cookCooking = "cook";
    pc->kitchen().coocking_smoke =
        GameObject::Create("Smoke")->AddComponent<platform::ParticleEmitter>();
    Frames(1);  // everything starts; the controller sets the day up
    // The wait is capped, so a day that never gets ready ends the loop after 600 frames instead of
    // hanging the test.
    for (int i = 0; i < 600 && !pc->IsGameReady(); ++i)  // past the start panel
      Frames(1);
    if (!guests_arrive) pc->arrivals().current_time = -1e9f;  // unless a test asks for them
    // Drops what the opening itself played and reported, so the lists begin with the test's own
    // actions.
    sounds.clear();
    trace.clear();
  }

  // Takes the cafe down so that the next Build starts a fresh one on the same engine.
  void TearDownCafe() {
    for (platform::GameObject* go : platform::SceneManager::GetActiveScene().GetRootGameObjects())
      platform::Object::Destroy(go);
    // Lets the destruction go through before the next Build creates objects with the same names.
    Frames(1);
    // Build appends to this list, so without clearing, places[0] would still be the destroyed one.
    // The single pointers need no reset, as Build overwrites them.
    places.clear();
    sounds.clear();
    trace.clear();
    journal.clear();
  }

  // Chairs sit 1.75 to each side and 0.5 up: for Table 1 at (3, -2) that is (1.25, -1.5) and
  // (4.75, -1.5).
  Table* MakeTable(const std::string& name, platform::Vec3 pos, std::vector<int> levels) {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->transform().SetPosition(pos);
    Table* t = go->AddComponent<Table>();
    t->upgrade_levels = std::move(levels);
    t->click_sound = "click";
    t->clean_table_sound = "clean";
    t->left_chair = platform::GameObject::Create("Left", go);
    t->right_chair = platform::GameObject::Create("Right", go);
    t->left_chair->transform().SetLocalPosition({-1.75f, 0.5f, 0});
    t->right_chair->transform().SetLocalPosition({1.75f, 0.5f, 0});
    platform::GameObject* label = platform::GameObject::Create("Money", go);
    t->money_text = label->AddComponent<platform::TextMesh>();
    t->arrowObj = platform::GameObject::Create("Arrow", go);
    return t;
  }

  // The state is written straight into the field, so the guest starts in it without passing
  // through earlier ones. Needs no table; the test seats or queues the guest itself.
  ProbeGuest* Guest(const std::string& name, CustomerState state, platform::Vec3 pos = {}) {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->transform().SetPosition(pos);
    ProbeGuest* g = go->AddComponent<ProbeGuest>();
    g->journal = &journal;
    g->state = state;
    return g;
  }

  // Until the waiter stands again (at most 10 s).
  void Arrive() {
    // One frame goes by first, so that an order just given can set the waiter moving; otherwise
    // the loop might see him standing and end at once.
    Frames(1);
    for (int i = 0; i < 600 && waiter->IsMoving(); ++i)
      Frames(1);
  }
  // A dish of menu entry `i` on the counter, takeable.
  Dish* OnBar(int i = 0) {
    // The index must lie within the three menu entries; it is not checked.
    Dish* d = pc->CreateDish(pc->kitchen().food[i]);
    Seconds(0.6);
    return d;
  }
  // Counts since Build ended or the test last cleared the list.
  int Played(const std::string& name) const {
    return int(std::count(sounds.begin(), sounds.end(), name));
  }
  // Includes the shift, so Point(0) is (10, 0, 0).
  platform::Vec3 Point(int i) const { return ways->waypoints[i].point; }
  // One entry per hand, in the waiter's own order. A hand shows "-" when it is not busy or when
  // its dish no longer exists.
  std::vector<std::string> Hands() const {
    std::vector<std::string> out;
    for (const HandsDishes& h : waiter->hands_dishes) {
      const Dish* d = h.dish.Get();
      out.push_back(h.is_busy && d ? d->dish_sprite.FoodName() : "-");
    }
    return out;
  }

  // Read near the end of Build, so a test must set it before building.
  bool guests_arrive = false;  // Build leaves the day's arrivals as the day set them
  // The scene owns these objects. The pointers are null before Build and stale between
  // TearDownCafe and the next Build.
  Upgrades* upgrades = nullptr;
  PlaygroundController* pc = nullptr;
  Waiter* waiter = nullptr;
  Ways* ways = nullptr;
  Table* table1 = nullptr;
  Table* table2 = nullptr;
  std::vector<BarPlace*> places;
  Wastebasket* basket = nullptr;
  platform::SkeletonAnimation* skeleton = nullptr;
  std::vector<std::string> sounds;
  std::vector<std::string> trace;
  std::vector<std::string> journal;

 private:
  // Both flags outlive TearDownCafe on purpose: a second pair of listeners would record every
  // sound and event twice.
  bool clips_added_ = false;
  bool listening_ = false;
};

}  // namespace game
