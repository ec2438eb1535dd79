/*
 * Drives the cafe's kitchen through the fixture in game time: orders cook and turn into dishes,
 * dishes take a bar place or wait hidden for one, and the waiter lifts them from there. The
 * playground's kitchen state (menu, orders under way, dishes of the day) is what the tests read
 * back, along with the sounds and the trace of events. Build has to run before anything touches
 * that state, and saved levels have to be set before Build.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "cafe_fixture.h"

namespace game {
namespace {

using KitchenTest = CafeTest;

TEST_F(KitchenTest, OrdersCookInParallelAndTheChefCooksWhileAnyIsLeft) {
  Build();  // chef level 1: 6 s an order
  ProbeGuest* a = Guest("Ann", CustomerState::WAITING_ORDER);
  ProbeGuest* b = Guest("Bob", CustomerState::WAITING_ORDER);
  a->cloud_sprite_indicator = platform::GameObject::Create("Cloud", a->gameObject())
                                  ->AddComponent<platform::SpriteRenderer>();
  pc->AddOrder(pc->kitchen().food[0], a);
  EXPECT_TRUE(pc->kitchen().coocking_smoke->isPlaying());
  EXPECT_TRUE(AudioController::IsSoundPlaying("cook", StreamGroup::FX));
  Seconds(2);
  pc->AddOrder(pc->kitchen().food[1], b);

  // Ann's order is now 6.05 s old and Bob's 4.05 s, so just one dish is done. Were the orders
  // cooked one after another, Bob's would come at 12 s instead of 8 s.
  Seconds(4.05);  // the first is done 6 s after its order, not after anything else
  ASSERT_EQ(pc->kitchen().dishes.size(), 1u);
  EXPECT_EQ(places[0]->GetDish(), pc->kitchen().dishes[0].Get());
  EXPECT_EQ(a->cloud_sprite_indicator->color, (platform::Color{0.8f, 0.8f, 0.2f, 1}));
  EXPECT_EQ(Played("ready"), 1);
  EXPECT_TRUE(pc->kitchen().coocking_smoke->isPlaying()) << "one order is still cooking";
  EXPECT_TRUE(AudioController::IsSoundPlaying("cook", StreamGroup::FX));

  Seconds(2);
  ASSERT_EQ(pc->kitchen().dishes.size(), 2u);
  EXPECT_EQ(places[1]->GetDish(), pc->kitchen().dishes[1].Get());
  EXPECT_TRUE(pc->kitchen().order_dishes.empty());
  EXPECT_FALSE(pc->kitchen().coocking_smoke->isPlaying());
  // The smoke has already stopped with the last order, while the cooking loop is given one more
  // frame to end.
  Frames(1);
  EXPECT_FALSE(AudioController::IsSoundPlaying("cook", StreamGroup::FX));
  EXPECT_EQ(trace, (std::vector<std::string>{"dish ordered cocoa Ann", "dish ordered pasta Bob",
                                             "dish cooked cocoa Ann", "dish on_bar cocoa Ann",
                                             "dish cooked pasta Bob", "dish on_bar pasta Bob"}));
}

TEST_F(KitchenTest, AFullCounterKeepsDishesHiddenUntilOneIsTaken) {
  Build();
  Dish* d1 = OnBar(0);
  Dish* d2 = OnBar(1);
  Dish* d3 = pc->CreateDish(pc->kitchen().food[2]);
  Dish* d4 = pc->CreateDish(pc->kitchen().food[0]);
  // IsReady here means cooked but still without a place, so it turns false for d3 once it slides
  // onto the bar.
  for (Dish* d : {d3, d4}) {
    EXPECT_TRUE(d->IsReady());
    EXPECT_FALSE(d->gameObject()->activeSelf());
  }
  waiter->PathToObject(places[0]->gameObject());
  Arrive();
  EXPECT_EQ(Hands(), (std::vector<std::string>{"cocoa", "-"}));
  // Only the oldest waiting dish slides into the freed place.
  EXPECT_EQ(places[0]->GetDish(), d3);
  EXPECT_FALSE(d3->IsReady());
  EXPECT_TRUE(d3->gameObject()->activeSelf());
  EXPECT_TRUE(d4->IsReady());
  EXPECT_FALSE(d4->gameObject()->activeSelf());
  EXPECT_EQ(places[1]->GetDish(), d2);
  EXPECT_EQ(pc->kitchen().dishes.size(), 4u) << "a carried dish stays in the day's list";
  (void)d1;
}

TEST_F(KitchenTest, ADishCanBeTakenOnlyHalfASecondAfterItReachesTheBar) {
  Build();
  // Walking there while the place is still empty takes the walk out of the timing: the later calls
  // are checked with no frame in between, so only the dish's age decides.
  waiter->PathToObject(places[0]->gameObject());
  Arrive();  // he stands at the bar place
  pc->CreateDish(pc->kitchen().food[1]);
  Seconds(0.25);
  waiter->PathToObject(places[0]->gameObject());
  EXPECT_EQ(Hands(), (std::vector<std::string>{"-", "-"}));
  EXPECT_EQ(Played("take"), 0);
  // A pause holds the wait back: the half second runs on game time.
  platform::Time::SetTimeScale(0);
  Seconds(1);
  platform::Time::SetTimeScale(1);
  // The dish is still 0.25 s old in game time although 1.25 s have been played through; the next
  // 0.3 s bring it to 0.55 s, past the limit.
  waiter->PathToObject(places[0]->gameObject());
  EXPECT_EQ(Hands(), (std::vector<std::string>{"-", "-"}));
  Seconds(0.3);
  waiter->PathToObject(places[0]->gameObject());
  EXPECT_EQ(Hands(), (std::vector<std::string>{"pasta", "-"}));
  EXPECT_EQ(Played("take"), 1);
  EXPECT_TRUE(places[0]->IsPlaceFree());
}

TEST_F(KitchenTest, OnTheFirstDayTheReadyDishMovesTheHintsOn) {
  Build();
  ASSERT_TRUE(pc->IsHintActive());
  pc->hint_number = 4;
  // The order has no guest, which the kitchen accepts. Placing it leaves the hint at 4; the
  // finished dish, 6 s later, moves it to 5.
  pc->AddOrder(pc->kitchen().food[0], nullptr);
  EXPECT_TRUE(pc->IsHintActive());
  EXPECT_EQ(pc->HintNumber(), 4);
  Seconds(6.1);
  EXPECT_EQ(pc->HintNumber(), 5);
}

// A menu of seven: the guests order from its first 3, 5 or 6 dishes by chef level, every one
// of them in time, none beyond.
TEST_F(KitchenTest, TheChefsLevelSetsHowManyDishesOfTheMenuAreOrdered) {
  for (auto [level, count] : {std::pair{1, 3}, {2, 5}, {3, 6}}) {
    platform::PlayerPrefs::SetInt("CHEFS_LEVEL", level);
    Build();
    ASSERT_EQ(upgrades->ChefsLevel(), level);
    for (const char* more : {"food/juice", "food/cupcake", "food/ice", "food/tea"})
      pc->kitchen().food.push_back({std::string(more), std::string("food/plate"), true, 5});
    std::set<std::string> ordered;
    // The set drops repeats, so comparing it with the first entries catches both a dish never
    // drawn and one beyond the level's count. With up to six dishes, 400 draws make missing one by
    // chance negligible if the draws are even.
    for (int i = 0; i < 400; ++i)
      ordered.insert(pc->kitchen().GetRandomFood().sprite.path());
    std::set<std::string> first;
    for (int i = 0; i < count; ++i)
      first.insert(pc->kitchen().food[i].sprite.path());
    EXPECT_EQ(ordered, first) << "chef level " << level;
    TearDownCafe();
  }
}

TEST_F(KitchenTest, TheMenuOffersOnlyTheChefsDishesAndAnEmptyMenuIsSafe) {
  Build();  // chef level 1: the first of three entries... of a menu of three
  for (int i = 0; i < 50; ++i) {
    const DishSprite& d = pc->kitchen().GetRandomFood();
    EXPECT_NE(std::find_if(pc->kitchen().food.begin(), pc->kitchen().food.end(),
                           [&](const DishSprite& f) { return f.sprite.path() == d.sprite.path(); }),
              pc->kitchen().food.end());
  }
  // An empty menu still yields an entry, priced 0, and logs one warning for the one call.
  pc->kitchen().food.clear();
  EXPECT_EQ(pc->kitchen().GetRandomFood().price, 0);
  EXPECT_EQ(LogLines(platform::LogLevel::Warning, "the menu is empty"), 1);
  // Without a template no dish can be made: the caller gets null and the day's list stays empty.
  pc->kitchen().dish_template = nullptr;
  EXPECT_EQ(pc->CreateDish({}), nullptr);
  EXPECT_TRUE(pc->kitchen().dishes.empty());
}

}  // namespace
}  // namespace game
