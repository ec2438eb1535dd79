/*
 * Follows the waiter through his work: rolling to what was tapped, taking and giving dishes,
 * resting between jobs, and turning toward guests. Orders go in through PathToObject, and time is
 * then moved on either by a set number of seconds, where the timing is the point, or by Arrive.
 * Results are read from his position, his hands, the running animation and the fixture's records.
 * Several checks depend on where an earlier trip left him, so the order of the trips within a test
 * matters.
 */
#include <gtest/gtest.h>

#include "cafe_fixture.h"
#include "game/motion/movement_controller.h"

namespace game {
namespace {

using WaiterTest = CafeTest;

// Reads track 0 only. An empty track or an entry with no animation gives an empty string, so a
// comparison fails cleanly instead of following a null pointer.
std::string Current(platform::SkeletonAnimation* s) {
  const platform::TrackEntry* e = s->state()->GetCurrent(0);
  return e && e->animation ? e->animation->name : "";
}

TEST_F(WaiterTest, RollsToTheNearestPointOfWhatWasTappedAndIgnoresOrdersOnTheWay) {
  Build();
  waiter->PathToObject(table1->gameObject());
  EXPECT_TRUE(waiter->IsMoving());
  EXPECT_EQ(Current(skeleton), "rolling");
  waiter->PathToObject(basket->gameObject());  // ignored
  // The trip takes 0.3 seconds, so he is still rolling at 0.25 and has stopped by 0.35.
  Seconds(0.25);
  EXPECT_TRUE(waiter->IsMoving()) << "3 units at 10 a second";
  Seconds(0.1);
  EXPECT_FALSE(waiter->IsMoving());
  EXPECT_EQ(waiter->stay_point, Point(4)) << "the nearer of Table 1's two points";
  EXPECT_EQ(waiter->transform().position(), Point(4));
  EXPECT_EQ(Current(skeleton), "idle");

  waiter->PathToObject(basket->gameObject());
  Arrive();
  waiter->PathToObject(table1->gameObject());
  Arrive();
  EXPECT_EQ(waiter->stay_point, Point(5)) << "from the basket the far point is nearer";
  EXPECT_EQ(trace, (std::vector<std::string>{"waiter move Table 1", "waiter ignored Wastebasket",
                                             "waiter arrive Table 1", "waiter move Wastebasket",
                                             "waiter arrive Wastebasket", "waiter move Table 1",
                                             "waiter arrive Table 1"}));
}

TEST_F(WaiterTest, AtTheTappedObjectAlreadyHeActsAtOnce) {
  Build();
  table1->SetState(TableState::BUSY);
  table1->AddCustomer(Guest("Ann", CustomerState::WAITING_WAITER, {1, -2, 0}));
  waiter->PathToObject(table1->gameObject());
  Arrive();
  journal.clear();
  // The first visit's records are cleared so that the second tap stands alone. There is no Arrive
  // after it: the guest must be served within the call itself, with no move, no trace line and no
  // sound.
  trace.clear();
  sounds.clear();
  waiter->PathToObject(table1->gameObject());
  EXPECT_EQ(journal, std::vector<std::string>{"Ann served"});
  EXPECT_FALSE(waiter->IsMoving());
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(sounds.empty());
}

TEST_F(WaiterTest, WithBothHandsFullTheDishStaysOnTheBar) {
  Build();
  for (int i = 0; i < 2; ++i) {
    OnBar(i);
    waiter->PathToObject(places[0]->gameObject());
    Arrive();
  }
  EXPECT_EQ(Hands(), (std::vector<std::string>{"cocoa", "pasta"})) << "the right hand first";
  Dish* third = OnBar(2);
  EXPECT_FALSE(waiter->CanTakeDish());
  // The third dish may lie on either place, so the tap goes to whichever one holds it.
  waiter->PathToObject(third == places[0]->GetDish() ? places[0]->gameObject()
                                                     : places[1]->gameObject());
  Arrive();
  EXPECT_EQ(Hands(), (std::vector<std::string>{"cocoa", "pasta"}));
  EXPECT_TRUE(third->gameObject()->activeSelf());
  EXPECT_FALSE(places[0]->IsPlaceFree() && places[1]->IsPlaceFree());
  EXPECT_EQ(Played("take"), 2);
}

TEST_F(WaiterTest, GivesTheRightHandsDishFirstAndOnlyTheOrderedFood) {
  Build();
  // Both hands get the same food on purpose: only the pointer can then tell which hand a dish came
  // from.
  for (int i = 0; i < 2; ++i) {
    OnBar(0);
    waiter->PathToObject(places[0]->gameObject());
    Arrive();
  }
  // Kept before anything is given away, since the hand no longer holds the dish afterwards.
  Dish* right = waiter->hands_dishes[0].dish.Get();
  const auto& cocoa = pc->kitchen().food[0].sprite;
  const auto& pasta = pc->kitchen().food[1].sprite;
  EXPECT_TRUE(waiter->HasDish(cocoa));
  EXPECT_FALSE(waiter->HasDish(pasta));
  // Asking for food he doesn't carry returns null, empties no hand and plays no sound.
  EXPECT_EQ(waiter->GiveDish(pasta), nullptr);
  EXPECT_EQ(Played("put"), 0);
  EXPECT_EQ(waiter->GiveDish(cocoa), right);
  EXPECT_EQ(Hands(), (std::vector<std::string>{"-", "cocoa"}));
  EXPECT_EQ(Played("put"), 1);
  right->PutOnTable(table1, true);
  EXPECT_EQ(right->transform().position(), (platform::Vec3{3 - 0.7f, -1.5f, -0.01f}));
  right->EatDish();
  // An eaten dish stays as an object: its picture is switched off and the coins appear in its
  // place.
  EXPECT_TRUE(right->IsEaten());
  EXPECT_FALSE(right->dish_render->enabled());
  EXPECT_TRUE(right->coins->activeSelf());
}

TEST_F(WaiterTest, AfterAJobHeWaitsThenRestsAndLooksAround) {
  struct Case {
    int table_level;
    const char* rest;
  } cases[] = {{0, "RestSpot 1"}, {1, "RestSpot 2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    Build(c.table_level);
    waiter->PathToObject(basket->gameObject());
    Arrive();
    trace.clear();
    Seconds(3.0);
    EXPECT_FALSE(waiter->IsMoving()) << "a little over three seconds first";
    Seconds(0.1);
    EXPECT_TRUE(waiter->IsMoving());
    Arrive();
    EXPECT_EQ(trace.back(), std::string("waiter arrive ") + c.rest);
    EXPECT_EQ(Current(skeleton), "idle_2");
    // The direction on arrival is the reference for the turns that follow, about three seconds
    // apart: unchanged after 2.9 seconds, turned by 3.1, and turned back by 6.2.
    const bool facing = waiter->FacesRight();
    Seconds(2.9);
    EXPECT_EQ(waiter->FacesRight(), facing);
    Seconds(0.2);
    EXPECT_NE(waiter->FacesRight(), facing);
    Seconds(3.1);
    EXPECT_EQ(waiter->FacesRight(), facing);
    EXPECT_FALSE(waiter->IsMoving()) << "he stays at the rest spot";
    TearDownCafe();
  }
}

TEST_F(WaiterTest, SkatesFollowTheSkateLevel) {
  struct Case {
    int level;
    // Time per unit, so smaller is faster: 0.1 is 10 units a second, 20/240 is 12 and 20/280 is
    // 14.
    float seconds_per_unit;
    const char* skate;
  } cases[] = {
      {1, 0.1f, "art/badge"}, {2, 20.f / 240, "art/halves"}, {3, 20.f / 280, "art/walker/body"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Build(0, c.level);
    EXPECT_FLOAT_EQ(MovementController::waiter_movespeed_opt(), c.seconds_per_unit);
    platform::Skeleton* s = skeleton->skeleton();
    for (const char* slot : {"roller_left", "roller_right"})
      EXPECT_EQ(s->GetAttachment(slot, "roller_blue")->sprite.path(), c.skate) << slot;
    TearDownCafe();
  }
}

TEST_F(WaiterTest, TurnsTowardTheGuestAndTakesOrdersOnlyWithEmptyHands) {
  Build();
  struct Case {
    bool right;
    // Only the sign counts: positive turns him left, negative turns him right, and 0 leaves him as
    // he is.
    float side;
    bool after;
  } cases[] = {{true, 1, false},  {true, -1, true},  {true, 0, true},
               {false, -1, true}, {false, 1, false}, {false, 0, false}};
  for (const Case& c : cases) {
    // Brings him to the case's starting direction with the same call under test, using a side that
    // is never 0 so that he really turns.
    if (waiter->FacesRight() != c.right) waiter->LookAtCustomer(c.right ? -1.f : 1.f);
    ASSERT_EQ(waiter->FacesRight(), c.right);
    waiter->LookAtCustomer(c.side);
    EXPECT_EQ(waiter->FacesRight(), c.after) << c.right << " " << c.side;
  }

  // With empty hands the menu animation plays and gives way to idle within a second; once he
  // carries a dish, the same call leaves him idle.
  waiter->CheckOrder();
  EXPECT_EQ(Current(skeleton), "menu");
  Seconds(1);
  EXPECT_EQ(Current(skeleton), "idle");
  OnBar(0);
  waiter->PathToObject(places[0]->gameObject());
  Arrive();
  waiter->CheckOrder();
  EXPECT_EQ(Current(skeleton), "idle");
}

}  // namespace
}  // namespace game
