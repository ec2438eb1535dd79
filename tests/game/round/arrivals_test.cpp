/*
 * Checks when guests come to the cafe, how pairs form and how the waiting line hands out places.
 * Most tests prepare a day through Day, then push guests into the shared customers list or call
 * SpawnCustomer, and run frames so the arrival rule can act. That rule compares current_time,
 * which counts up, with the interval in customer_spawn_time; tests write these to force a decision
 * within one frame or to hold arrivals off. Groups and Pairs read the list back by group.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cafe_fixture.h"
#include "game/frame/levels_controller.h"

namespace game {
namespace {

using platform::GameObject;

// The small cafe on a given day (0-based) with both tables set up, guests made from the
// fixtures' "Customer" template, and no guest yet.
class ArrivalsTest : public CafeTest {
 protected:
  // Empties the guest list after the build, so a test's counts start from zero and include just
  // the guests it adds itself. The day must be stored first, as the build follows from it.
  void Day(int day) {
    platform::PlayerPrefs::SetInt("CURRENT_LEVEL", day);
    GameObject::Create("Days")->AddComponent<LevelsController>();
    Build(1);
    for (const auto& h : pc->arrivals().customers)
      if (Customer* c = h.Get()) c->Release();
    pc->arrivals().customers.clear();
    trace.clear();
  }
  // The guests in the cafe, grouped as they came: a pair is one group of two.
  std::vector<std::vector<Customer*>> Groups() const {
    // A pair is recognised when its halves are neighbours in the list and the first names the
    // second. With A paired to B, the list A, B, C gives {A, B} and {C}; the size check keeps a
    // third guest out of a full pair.
    std::vector<std::vector<Customer*>> groups;
    for (const auto& h : pc->arrivals().customers) {
      Customer* c = h.Get();
      if (!groups.empty() && groups.back().size() == 1 && groups.back()[0]->GetPair() == c)
        groups.back().push_back(c);
      else
        groups.push_back({c});
    }
    return groups;
  }
  int Pairs() const {
    int n = 0;
    for (const auto& g : Groups())
      n += g.size() == 2;
    return n;
  }
};

// One frame at the moment the arrival interval runs out, for each branch of the rule.
TEST_F(ArrivalsTest, AGuestArrivesByFreeTablesWaitingGroupsAndMealsNearlyDone) {
  struct Case {
    const char* what;
    int day;
    int busy_tables;  // of the two
    int waiting;      // groups in line
    int nearly_done;  // guests past three quarters of their meal
    bool extra_interval_running;
    bool arrives;
  };
  // Days are 0-based, so 9 is the tenth day and 10 the eleventh. In the fifth row both tables are
  // busy and one group waits, so no table is free, but two guests nearly done outnumber that group
  // and a guest arrives.
  const Case cases[] = {
      {"more free tables than groups in line", 0, 0, 1, 0, false, true},
      {"as many groups as free tables: the longer interval first", 0, 1, 1, 0, false, false},
      {"longer interval over, early day, nobody nearly done", 0, 1, 1, 0, true, false},
      {"longer interval over, early day, as many nearly done as waiting", 9, 2, 1, 1, true, false},
      {"longer interval over, early day, more nearly done than waiting", 9, 2, 1, 2, true, true},
      {"longer interval over, from day 11 on regardless", 10, 2, 1, 0, true, true},
      {"a full line: the next guest waits outside", 10, 2, 3, 0, true, false},
      {"a full line even with free tables", 10, 0, 3, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Day(c.day);
    Table* busy[] = {table1, table2};
    for (int i = 0; i < c.busy_tables; ++i)
      busy[i]->SetState(TableState::BUSY);
    for (int i = 0; i < c.waiting; ++i)
      pc->arrivals().customers.push_back(
          Guest("Waiting " + std::to_string(i), CustomerState::COMMING_IN));
    for (int i = 0; i < c.nearly_done; ++i) {
      ProbeGuest* g = Guest("Eating " + std::to_string(i), CustomerState::EATING);
      // 8 is past the three-quarter mark, which a timer of 7.5 does not yet exceed.
      g->timer = 8;
      pc->arrivals().customers.push_back(g);
    }
    // The longer interval counts as running when the current interval equals it; there is no
    // separate flag to set.
    if (c.extra_interval_running)
      pc->arrivals().customer_spawn_time = pc->arrivals().extra_customer_spawn_time;
    // Stops a thousandth of a second short, so the single frame below carries the timer over the
    // interval.
    const float before = pc->arrivals().customer_spawn_time - 0.001f;
    pc->arrivals().current_time = before;
    const int made = pc->arrivals().customers_created;
    Frames(1);

    EXPECT_EQ(pc->arrivals().customers_created > made, c.arrives);
    if (c.arrives) {
      EXPECT_EQ(pc->arrivals().current_time, 0);
      EXPECT_GE(pc->arrivals().customer_spawn_time, pc->arrivals().min_customer_spawn_time);
      EXPECT_LE(pc->arrivals().customer_spawn_time, pc->arrivals().max_customer_spawn_time);
    } else {
      // A refusal leaves the longer interval in force, whether it was just chosen or already
      // running, and the timer keeps counting instead of restarting.
      EXPECT_EQ(pc->arrivals().customer_spawn_time, pc->arrivals().extra_customer_spawn_time);
      EXPECT_GT(pc->arrivals().current_time, before) << "the interval counts from the last arrival";
    }
    TearDownCafe();
  }
}

// The line holds as many groups as every screen shows whole; the guest due meanwhile comes in
// as soon as one of them leaves the line.
TEST_F(ArrivalsTest, AGuestKeptOutByAFullLineComesInWhenAPlaceIsFree) {
  // From this day on the longer interval lets a guest in whatever the meals, so the full line is
  // the one thing holding the guest back.
  Day(10);
  ASSERT_EQ(pc->arrivals().line_places, 3);
  std::vector<ProbeGuest*> line;
  for (int i = 0; i < 3; ++i) {
    line.push_back(Guest("Waiting " + std::to_string(i), CustomerState::WAITING_TABLE));
    pc->arrivals().customers.push_back(line.back());
  }
  pc->arrivals().customer_spawn_time = pc->arrivals().extra_customer_spawn_time;
  pc->arrivals().current_time = pc->arrivals().customer_spawn_time + 30;
  const int made = pc->arrivals().customers_created;
  Frames(10);
  EXPECT_EQ(pc->arrivals().customers_created, made);
  // The guest stays in the customers list; the change of state alone takes it out of the line,
  // leaving two groups for three places.
  line[1]->state = CustomerState::MOVING;  // seated: on its way to a table
  Frames(1);
  EXPECT_GT(pc->arrivals().customers_created, made) << "a guest, or a pair, walks in";
  EXPECT_EQ(pc->arrivals().current_time, 0);
}

// The first guest of a day comes 0 to 1.5 s after the start panel has gone, not a whole
// arrival interval later.
TEST_F(ArrivalsTest, TheFirstGuestComesWithinHalfAMomentOfTheStart) {
  guests_arrive = true;
  double earliest = 1e9, latest = 0;
  for (int run = 0; run < 12; ++run) {
    platform::PlayerPrefs::SetInt("CURRENT_LEVEL", 0);
    GameObject::Create("Days")->AddComponent<LevelsController>();
    Build(1);
    ASSERT_TRUE(pc->IsGameReady());
    double after = 0;
    // Time is counted in frames of a sixtieth of a second, and the loop gives up after ten
    // seconds, which then fails the upper bound below.
    for (; after < 10 && pc->arrivals().customers.empty(); after += 1.0 / 60)
      Frames(1);
    earliest = std::min(earliest, after);
    latest = std::max(latest, after);
    TearDownCafe();
  }
  EXPECT_GE(earliest, 0);
  EXPECT_LE(latest, 1.5 + 2.0 / 60);
  // A fixed delay would give a spread near zero over the twelve runs.
  EXPECT_GT(latest - earliest, 0.3) << "drawn anew each day";
}

TEST_F(ArrivalsTest, EatingGroupsNearlyDoneCountPairsOnce) {
  Day(3);
  auto eating = [&](const std::string& name, float timer) {
    ProbeGuest* g = Guest(name, CustomerState::EATING);
    g->timer = timer;
    pc->arrivals().customers.push_back(g);
    return g;
  };
  eating("Single", 8);
  eating("Just started", 7.5f);  // not past three quarters yet
  ProbeGuest* a = eating("Pair A", 9);
  ProbeGuest* b = eating("Pair B", 8);
  a->pair = b, b->pair = a;
  ProbeGuest* c = eating("Half A", 9);
  ProbeGuest* d = eating("Half B", 2);
  c->pair = d, d->pair = c;
  // Single counts once and Pair A with Pair B once. Half A is past the mark but its partner at 2
  // is not, so that pair adds nothing, and the total is 2.
  EXPECT_EQ(pc->arrivals().EatingCustomersCount(), 2);
}

TEST_F(ArrivalsTest, TheFirstDayHasOnlySingleGuestsLaterDaysSomePairs) {
  for (int day : {0, 1}) {
    SCOPED_TRACE(day);
    Day(day);
    // Direct calls bypass the interval and the limit on the line. Each call adds one group, so
    // sixteen calls give sixteen groups even when some are pairs.
    for (int i = 0; i < 16; ++i)
      pc->arrivals().SpawnCustomer();
    ASSERT_EQ(Groups().size(), 16u);
    if (day == 0) {
      EXPECT_EQ(Pairs(), 0);
    } else {
      EXPECT_GT(Pairs(), 0);
      EXPECT_LT(Pairs(), 16);
    }
    TearDownCafe();
  }
}

TEST_F(ArrivalsTest, APairComesSideBySideTheFirstInFrontAndBothHeadForOnePlace) {
  Day(1);
  const float dy = pc->arrivals().customer_dy;
  // Stops at the first pair, which is therefore the last group; any single guests before it hold
  // the earlier places.
  for (int i = 0; i < 40 && Pairs() == 0; ++i)
    pc->arrivals().SpawnCustomer();
  ASSERT_EQ(Pairs(), 1);
  const std::vector<Customer*> pair = Groups().back();
  Customer* first = pair[0];
  Customer* second = pair[1];
  EXPECT_EQ(first->GetPair(), second);
  EXPECT_EQ(second->GetPair(), first);
  EXPECT_EQ(first->transform().position(), (platform::Vec3{-11, dy + 0.5f, 1}));
  EXPECT_EQ(second->transform().position(), (platform::Vec3{-11, dy - 0.5f, -1.5f}));
  // The number in the name starts after its first nine characters, and the second guest's is one
  // higher.
  EXPECT_EQ(std::stoi(second->gameObject()->name().substr(9)),
            std::stoi(first->gameObject()->name().substr(9)) + 1);
  pc->arrivals().current_time = -1000;  // no more arrivals
  Seconds(4);
  const float slot = Arrivals::GetPosByIndex(int(Groups().size()) - 1);
  EXPECT_FLOAT_EQ(first->transform().position().x, slot);
  EXPECT_FLOAT_EQ(second->transform().position().x, slot);
}

TEST_F(ArrivalsTest, TheWaitingLineGivesEachGroupOnePlace) {
  Day(1);
  // Spawns until the line holds both a pair and a single guest, since a line of one kind could not
  // show that both take one place each.
  for (int i = 0; i < 8 && (Pairs() == 0 || Pairs() == int(Groups().size())); ++i)
    pc->arrivals().SpawnCustomer();
  while (Groups().size() < 5)
    pc->arrivals().SpawnCustomer();
  const auto groups = Groups();
  ASSERT_GT(Pairs(), 0);
  ASSERT_LT(Pairs(), int(groups.size()));
  // Set so far back that no interval can run out during the four seconds of walking.
  pc->arrivals().current_time = -1000;
  Seconds(4);
  for (size_t i = 0; i < groups.size(); ++i)
    for (Customer* c : groups[i])
      EXPECT_FLOAT_EQ(c->transform().position().x, Arrivals::GetPosByIndex(int(i)))
          << c->gameObject()->name();
  EXPECT_EQ(pc->arrivals().WaitingTableCustomers().size(), groups.size());
  // Places count from 0, so the index equal to the number of groups is the next free one.
  EXPECT_FLOAT_EQ(pc->arrivals().WaitingCustomersPositions(),
                  Arrivals::GetPosByIndex(int(groups.size())));

  // Half a pair on its way to a table: the other half no longer holds a place.
  for (const auto& g : groups)
    if (g.size() == 2) {
      // Moving one half removes the whole pair from the line. The loop ends after this first pair,
      // because the expected size allows for one missing group.
      g[0]->state = CustomerState::MOVING;
      const std::vector<Customer*> line = pc->arrivals().WaitingTableCustomers();
      EXPECT_EQ(line.size(), groups.size() - 1);
      EXPECT_EQ(std::count(line.begin(), line.end(), g[1]), 0);
      break;
    }
}

}  // namespace
}  // namespace game
