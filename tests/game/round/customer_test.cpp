#include "game/round/customer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/round/cafe_fixture.h"
#include "game/round/customer_skin.h"
#include "game/round/customer_ways.h"
#include "game/round/dish.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/input/colliders.h"
#include "platform/motion/motion_components.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Handle;
using platform::Vec3;

// The small cafe with guests: a customers' graph from the door past Table 1's chairs to the
// exit, and guests dressed from a small skeleton.
class CustomerTest : public CafeTest {
 protected:
  void SetUp() override {
    for (const char* name : {"walk", "menu", "order", "pop", "call 1", "call 2", "call 3"})
      Clip(name, 0.3);
    for (const char* name : {"eat 1", "eat 2", "eat 3", "eat 4"})
      Clip(name, 0.4);
  }

  void Build(int entertainment = 0) {
    // Stored before the cafe is built, so the level is in place for whatever reads it: level 0
    // gives a guest 15 s of patience, level 2 gives 25 s.
    platform::PlayerPrefs::SetInt("ENTERTAINMENT_LEVEL", entertainment);
    CafeTest::Build();
    pc->IsHintActive(false);
    guest_ways = GameObject::Create("CustomerWays")->AddComponent<CustomerWays>();
    auto at = [&](Vec3 p, GameObject* obj = nullptr) {
      guest_ways->waypoints.push_back({p, obj, 1.f});
    };
    at({-4, 0, 0});                                 // 0 the door
    at({3, 0, 0});                                  // 1 the aisle
    at({1.25f, -1, 0}, table1->left_chair.Get());   // 2
    at({4.75f, -1, 0}, table1->right_chair.Get());  // 3
    at({9, 0, 0});                                  // 4 the exit
    // Point 1 links the door, both chairs and the exit: a guest bound for the left chair goes by 1
    // to 2, and leaves from 2 by 1 to 4.
    for (auto [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {1, 3}, {1, 4}})
      guest_ways->edges.push_back({a, b});
    guest_ways->Init();
  }

  Customer* MakeGuest(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    GameObject* body = GameObject::Create("Body", go);
    auto* anim = body->AddComponent<platform::SkeletonAnimation>();
    anim->skeletonData = std::string("skeletons/guest");
    Customer* c = go->AddComponent<Customer>();
    c->body = anim;
    GameObject* cloud = GameObject::Create("Cloud", go);
    c->cloud = cloud;
    c->cloud_sprite_indicator =
        GameObject::Create("Indicator", cloud)->AddComponent<platform::SpriteRenderer>();
    c->ordered_dish = GameObject::Create("Food", cloud)->AddComponent<platform::SpriteRenderer>();
    c->moving_sound = "walk";
    c->menu_sound = "menu";
    c->waiting_order_sound = "order";
    c->click_sound = "pop";
    c->calling_waiter_sound = {"call 1", "call 2", "call 3"};
    c->eating_sound = {"eat 1", "eat 2", "eat 3", "eat 4"};
    pc->arrivals().customers.push_back(c);
    return c;
  }
  Customer* Single(float x = -6) {
    Customer* c = MakeGuest("Customer 1");
    c->Init(x, 0.35f, -1);
    return c;
  }
  std::pair<Customer*, Customer*> Pair(float x = -6) {
    Customer* a = MakeGuest("Customer 1");
    Customer* b = MakeGuest("Customer 2");
    a->Init(x, 0.85f, 1, b);
    b->Init(x, -0.15f, -1.5f, a);
    return {a, b};
  }

  std::string Anim(const Customer* c) const {
    const platform::TrackEntry* e = c->body->state()->GetCurrent(0);
    return e ? e->animationName() : "";
  }
  void Until(const Customer* c, CustomerState s, double limit = 30) {
    for (int i = 0; i < int(limit * 60) && c->state != s; ++i)
      Frames(1);
    ASSERT_EQ(c->state, s) << c->gameObject()->name();
  }
  // Sends `c` (waiting in line) to Table 1 by the player's two taps.
  void Seat(Customer* c) {
    ASSERT_TRUE(c->OnTouchDown({}));
    ASSERT_TRUE(table1->OnTouchDown({}));
  }
  // Puts the food `c` ordered into the waiter's hand.
  void HandOver(const Customer* c) {
    int i = 0;
    while (pc->kitchen().food[i].sprite.path() != c->target_dish.sprite.path())
      ++i;
    BarPlace* place = places[0]->dish_exist ? places[1] : places[0];
    OnBar(i);
    waiter->TakeDish(place);
  }
  std::vector<std::string> Entries(const std::string& state) const {
    std::vector<std::string> out;
    for (const std::string& line : trace)
      if (line.rfind("customer ", 0) == 0 && line.find(" " + state + " ") != std::string::npos)
        out.push_back(line.substr(9, line.find(' ', 18) - 9));
    return out;
  }

  CustomerWays* guest_ways = nullptr;
};

TEST_F(CustomerTest, EntertainmentTwoGivesTwentyFiveSecondsInFourMarks) {
  Build(2);
  Customer* c = Single();
  Handle<Customer> h = c;
  EXPECT_EQ(c->max_waiting_time, 25);
  Until(c, CustomerState::WAITING_TABLE);
  EXPECT_EQ(Played("walk"), 1);
  struct Step {
    double at;  // seconds since Init
    float patients;
    const char* anim;
  } steps[] = {
      {6.2, 1.0f, "Idle"},
      {6.3, 0.9f, "Idle"},
      {9.95, 0.9f, "Idle"},
      {10.05, 0.9f, "standIdleNeutral"},
      {12.55, 0.8f, "standIdleNeutral"},
      {18.8, 0.7f, "standIdleNeutral"},
      {19.95, 0.7f, "standIdleNeutral"},
      {20.05, 0.7f, "standIdleSobad"},
      {24.95, 0.7f, "standIdleSobad"},
  };
  for (const Step& s : steps) {
    Seconds(s.at - c->timer);
    EXPECT_NEAR(c->patients, s.patients, 1e-4f) << s.at;
    EXPECT_EQ(Anim(c), s.anim) << s.at;
    EXPECT_EQ(c->state, CustomerState::WAITING_TABLE) << s.at;
  }
  Seconds(0.1);
  EXPECT_EQ(c->state, CustomerState::GOING_AWAY);
  EXPECT_NEAR(c->patients, 0.6f, 1e-4f) << "the last mark falls at 25 s";
  EXPECT_EQ(Anim(c), "walkSobad");
  EXPECT_LT(c->transform().localScale().x, 0) << "back out to the left";
  const std::string skin = c->skinName;
  Seconds(3);
  EXPECT_FALSE(h.Alive());
  EXPECT_TRUE(pc->arrivals().customers.empty());
  EXPECT_EQ(CustomerSkin::skinList().back(), skin) << "the skin goes back to the pool";
}

// Waiting for the waiter starts its own count from zero, but a mark already paid for in line is
// passed over: 8 s in line cost the marks at 3.75 and 7.5 s, so at the table the next loss comes
// at 11.25 s.
TEST_F(CustomerTest, PatienceSpentInTheQueueIsNotTakenAgainAtTheTable) {
  Build();  // 15 s: marks at 3.75, 7.5, 11.25, 15
  Customer* c = Single();
  Seconds(8);
  EXPECT_NEAR(c->patients, 0.8f, 1e-4f);
  Seat(c);
  EXPECT_EQ(c->state, CustomerState::MOVING);
  EXPECT_FALSE(pc->HasSelectedCustomer());
  Until(c, CustomerState::CHOOSING);
  EXPECT_EQ(table1->customers.size(), 1u);
  Until(c, CustomerState::WAITING_WAITER, 6);
  EXPECT_EQ(Anim(c), "sitEndChooseFood") << "for one frame";
  Frames(1);
  EXPECT_EQ(Anim(c), "sitOrder");
  Seconds(10);
  EXPECT_NEAR(c->patients, 0.8f, 1e-4f) << "the 3.75 and 7.5 s marks were passed in line";
  Seconds(1.3);
  EXPECT_NEAR(c->patients, 0.7f, 1e-4f);
  Seconds(3.8);
  EXPECT_EQ(c->state, CustomerState::GOING_AWAY);
  EXPECT_EQ(table1->State(), TableState::FREE) << "it did not eat";
}

TEST_F(CustomerTest, ThePairSentToATableSitsRightThenLeftAThirdOfASecondApart) {
  Build();
  auto [a, b] = Pair();
  Until(b, CustomerState::WAITING_TABLE);
  Seat(b);  // the player picked the second of the two
  EXPECT_EQ(b->state, CustomerState::MOVING);
  // The partner follows after a third of a second of game time: 0.3 s is too short, the paused
  // second adds nothing, and the last 0.1 s makes 0.4 s.
  Seconds(0.3);
  EXPECT_EQ(a->state, CustomerState::WAITING_TABLE);
  platform::Time::SetTimeScale(0);  // paused: the partner's delay is game time
  Seconds(1);
  EXPECT_EQ(a->state, CustomerState::WAITING_TABLE);
  platform::Time::SetTimeScale(1);
  Seconds(0.1);
  EXPECT_EQ(a->state, CustomerState::MOVING);
  Until(a, CustomerState::CHOOSING);
  Until(b, CustomerState::CHOOSING);
  Seconds(0.6);
  EXPECT_FALSE(b->left_side);
  EXPECT_EQ(b->chair.Get(), table1->right_chair.Get());
  EXPECT_LT(b->transform().localScale().x, 0) << "the right chair faces the table";
  EXPECT_TRUE(a->left_side);
  EXPECT_GT(a->transform().localScale().x, 0);
  const Vec3 seat = table1->GetChairPosition(true);
  EXPECT_NEAR(a->transform().position().x, seat.x, 1e-3f);
  // The walk ends 0.27 under the chair position, as in BuildPathToChair, and the seated guest is
  // 0.066 above that end.
  EXPECT_NEAR(a->transform().position().y, seat.y - 0.27f + 0.066f, 1e-3f);
  EXPECT_EQ(Played("walk"), 3) << "each walks in with its own, the partner follows silently";
}

// Both guests are at the table and ordered; the selected one (b) is served first.
class CustomerPairTest : public CustomerTest {
 protected:
  // The pair in line, the player sends the second of them (b) to Table 1.
  void SeatPair() {
    Build();
    std::tie(a, b) = Pair();
    Until(b, CustomerState::WAITING_TABLE);
    Seat(b);
  }
  void SetUpPair() {
    SeatPair();
    Until(a, CustomerState::WAITING_WAITER);
    Until(b, CustomerState::WAITING_WAITER);
    EXPECT_EQ(Played("call 1") + Played("call 2") + Played("call 3"), 1) << "one call for both";
    EXPECT_EQ(Played("call 3"), 0) << "the last call is never chosen";
    table1->OnWaiterAction();
    ASSERT_EQ(a->state, CustomerState::WAITING_ORDER);
    ASSERT_EQ(b->state, CustomerState::WAITING_ORDER);
    EXPECT_TRUE(b->cloud->activeSelf());
    EXPECT_EQ(b->ordered_dish->sprite.path(), b->target_dish.sprite.path());
    HandOver(b);
    b->OnWaiterAction();
    ASSERT_EQ(b->state, CustomerState::EATING);
    EXPECT_FALSE(b->cloud->activeSelf());
    trace.clear();
  }
  // Every dish of the small menu costs 4; a guest served at once (no patience lost, chairs and
  // decorations at level 0) tips floor(0.5 * 4 * (1 + 0.2) + 0.5) = 2.
  static constexpr int kPaidAtOnce = 4 + 2;
  Customer* a = nullptr;
  Customer* b = nullptr;
};

TEST_F(CustomerPairTest, TheHungryOneGivesUpFirstThenThePartnerPays) {
  SetUpPair();
  Until(b, CustomerState::WAITING_PAIR, 10.1);
  EXPECT_EQ(Anim(b), "sitIdle");
  EXPECT_EQ(table1->dishes.size(), 1u);
  Handle<Dish> plate = table1->dishes[0];
  Until(a, CustomerState::GOING_AWAY, 6);
  EXPECT_EQ(b->state, CustomerState::GOING_AWAY);
  EXPECT_EQ(Entries("GOING_AWAY"), (std::vector<std::string>{"Customer 1", "Customer 2"}));
  EXPECT_EQ(table1->State(), TableState::CLEANING);
  EXPECT_EQ(table1->money, kPaidAtOnce);
  // The one who did not eat left first: the eaten plate stays with the money.
  ASSERT_EQ(table1->dishes.size(), 1u);
  EXPECT_EQ(table1->dishes[0].Get(), plate.Get());
  Frames(1);
  EXPECT_TRUE(plate.Alive());
}

// Of a pair waiting for the waiter, the first to give up leaves its partner the table: it is
// not offered as free while the partner sits there, and is freed when the partner goes too.
TEST_F(CustomerPairTest, AGuestWhoGivesUpBeforeOrderingLeavesThePartnerItsTable) {
  SeatPair();
  Until(a, CustomerState::WAITING_WAITER);
  Until(b, CustomerState::WAITING_WAITER);
  for (int i = 0; i < 20 * 60 && a->state != CustomerState::GOING_AWAY &&
                  b->state != CustomerState::GOING_AWAY;
       ++i)
    Frames(1);
  Customer* first = a->state == CustomerState::GOING_AWAY ? a : b;
  Customer* partner = first == a ? b : a;
  ASSERT_EQ(first->state, CustomerState::GOING_AWAY);
  EXPECT_EQ(partner->state, CustomerState::WAITING_WAITER);
  EXPECT_EQ(table1->State(), TableState::BUSY) << "the partner still sits there";
  EXPECT_EQ(pc->FreeTablesCount(), 0);
  Until(partner, CustomerState::GOING_AWAY, 1);
  EXPECT_EQ(table1->State(), TableState::FREE);
}

TEST_F(CustomerPairTest, WhenBothHaveEatenTheLaterLeavesFirstAndTheTableHoldsBoth) {
  SetUpPair();
  Seconds(1);
  HandOver(a);
  a->OnWaiterAction();
  ASSERT_EQ(a->state, CustomerState::EATING);
  Until(b, CustomerState::WAITING_PAIR, 9.1);
  EXPECT_EQ(a->state, CustomerState::EATING);
  Until(a, CustomerState::GOING_AWAY, 2);
  EXPECT_EQ(Entries("GOING_AWAY"), (std::vector<std::string>{"Customer 1", "Customer 2"}));
  EXPECT_EQ(table1->State(), TableState::CLEANING);
  EXPECT_EQ(table1->dishes.size(), 2u);
  EXPECT_EQ(table1->money, 2 * kPaidAtOnce) << "both were served before a patience mark";
  EXPECT_EQ(Anim(a), "standUp");
  Seconds(8);
  EXPECT_TRUE(pc->arrivals().customers.empty()) << "both walked out";
}

TEST_F(CustomerPairTest, AMealOverWhileThePartnerWaitsForTheWaiterPutsThePlateDownOnce) {
  SeatPair();
  Until(b, CustomerState::WAITING_WAITER);
  // Only b is served; a is still choosing, then waits for the waiter.
  b->OnWaiterAction();
  HandOver(b);
  b->OnWaiterAction();
  ASSERT_EQ(b->state, CustomerState::EATING);
  Seconds(10.2);
  ASSERT_EQ(a->state, CustomerState::WAITING_WAITER);
  EXPECT_EQ(b->state, CustomerState::EATING) << "no rule for this: it tries again";
  Seconds(1);
  EXPECT_EQ(table1->dishes.size(), 1u);
  EXPECT_TRUE(b->dish->IsEaten());
}

// The guest the player chose gives up before a table was tapped: the choice (and its arrow)
// goes with it at once, not only once it has walked out.
TEST_F(CustomerTest, ASelectedGuestWhoGivesUpInLineIsDeselected) {
  Build();
  pc->arrow_group = GameObject::Create("Arrow");
  Customer* c = Single();
  Until(c, CustomerState::WAITING_TABLE);
  ASSERT_TRUE(c->OnTouchDown({}));
  ASSERT_TRUE(pc->arrow_group->activeSelf());
  Until(c, CustomerState::GOING_AWAY, 16);
  EXPECT_FALSE(pc->HasSelectedCustomer());
  EXPECT_FALSE(pc->arrow_group->activeSelf());
}

// While the first day teaches, a guest waits a whole minute in line before it gives up.
TEST_F(CustomerTest, DuringTheTutorialAGuestWaitsAMinute) {
  Build();
  pc->IsHintActive(true);
  pc->hint_number = 3;  // no hint of its own on arrival
  Customer* c = Single();
  EXPECT_EQ(c->max_waiting_time, 60);
  Until(c, CustomerState::WAITING_TABLE);
  Seconds(59.9 - c->timer);
  EXPECT_EQ(c->state, CustomerState::WAITING_TABLE);
  EXPECT_NEAR(c->patients, 0.7f, 1e-4f) << "marks at 15, 30 and 45 s";
  Seconds(0.2);
  EXPECT_EQ(c->state, CustomerState::GOING_AWAY);
  EXPECT_NEAR(c->patients, 0.6f, 1e-4f);
}

TEST_F(CustomerTest, TappingTheSelectedGuestAgainDeselectsIt) {
  Build();
  Customer* c = Single();
  // The refused tap makes no sound either, as the count of 2 at the end shows.
  EXPECT_FALSE(c->OnTouchDown({})) << "still walking in";
  Until(c, CustomerState::WAITING_TABLE);
  EXPECT_TRUE(c->OnTouchDown({}));
  EXPECT_EQ(pc->GetSelectedCastomer(), c);
  EXPECT_TRUE(c->OnTouchDown({}));
  EXPECT_FALSE(pc->HasSelectedCustomer());
  EXPECT_EQ(Played("pop"), 2);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The shipped template: every guest of a day is a full copy, named in arrival order.
TEST(CustomerTemplate, GuestsAreMadeFromTheResourceUnderCustomers) {
  platform::Engine engine{platform::test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR)};
  platform::LogCapture log;
  platform::RegisterRenderComponents();
  platform::RegisterInputComponents();
  platform::RegisterMotionComponents();
  RegisterGameComponents();
  PlaygroundController* pc =
      platform::GameObject::Create("Cafe")->AddComponent<PlaygroundController>();
  Customer* first = pc->arrivals().CreateCustomer();
  Customer* second = pc->arrivals().CreateCustomer();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "Customer 1");
  EXPECT_EQ(second->gameObject()->name(), "Customer 2");
  EXPECT_EQ(first->gameObject()->transform().parent()->gameObject()->name(), "Customers");
  ASSERT_TRUE(first->body.Alive());
  ASSERT_TRUE(first->cloud.Alive() && first->cloud_sprite_indicator.Alive() &&
              first->ordered_dish.Alive());
  EXPECT_EQ(first->calling_waiter_sound.size(), 4u);
  EXPECT_GE(first->eating_sound.size(), 4u);
  first->Init(-6, 0.35f, -1);
  second->Init(-7.2f, 0.35f, -1);
  EXPECT_NE(first->skinName, second->skinName);
  EXPECT_FALSE(first->cloud->activeSelf());
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0);
  // This bare engine has no sound store, so the walk-in's footsteps are looked up "early";
  // anything else logged as an error is a fault of the template.
  EXPECT_EQ(log.Count(platform::LogLevel::Error) -
                log.Count(platform::LogLevel::Error, "AudioClip [Steps - Walk] early"),
            0);
}

}  // namespace
}  // namespace game
