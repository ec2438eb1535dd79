/*
 * Checks what tables and the wastebasket do when they are tapped and when the waiter reaches them,
 * along with the tables' arrows, seat points and sprites. A test builds a cafe through the
 * fixture, sets table states by hand, taps, and lets Arrive finish the waiter's trip before it
 * looks at the results. What happened is read from shared records: journal for the guests, trace
 * for the waiter and the tables, Played for the sounds. Tests that build more than one cafe call
 * TearDownCafe between them, since the expected counts are per cafe.
 */
#include <gtest/gtest.h>

#include "cafe_fixture.h"
#include "platform/core/log.h"

namespace game {
namespace {

using TablesTest = CafeTest;

TEST_F(TablesTest, ATapSeatsAWaitingSelectedGuestOrElseSendsTheWaiter) {
  struct Case {
    const char* what;
    bool select;
    CustomerState guest;
    TableState table;
    TableState after;
    bool seated, still_selected, waiter_sent;
  } cases[] = {
      {"free, nobody selected", false, CustomerState::WAITING_TABLE, TableState::FREE,
       TableState::FREE, false, false, true},
      {"free, a waiting guest", true, CustomerState::WAITING_TABLE, TableState::FREE,
       TableState::BUSY, true, false, false},
      {"free, a guest still walking in", true, CustomerState::COMMING_IN, TableState::FREE,
       TableState::FREE, false, true, false},
      {"busy, a waiting guest", true, CustomerState::WAITING_TABLE, TableState::BUSY,
       TableState::BUSY, false, true, true},
  };
  // The last two cases keep the selection for different reasons: a guest still walking in can't be
  // seated yet and the waiter stays put too, while a busy table seats nobody but still gets the
  // waiter.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    ProbeGuest* g = Guest("Ann", c.guest);
    pc->arrivals().customers = {g};
    if (c.select) pc->SelectCustomer(g);
    table1->SetState(c.table);
    table1->OnTouchDown({});
    EXPECT_EQ(table1->State(), c.after);
    const bool seated = std::ranges::find(journal, "Ann to Table 1") != journal.end();
    EXPECT_EQ(seated, c.seated);
    EXPECT_EQ(pc->HasSelectedCustomer(), c.still_selected);
    EXPECT_EQ(waiter->IsMoving(), c.waiter_sent);
    EXPECT_EQ(Played("click"), 1);
    TearDownCafe();
  }
}

TEST_F(TablesTest, ClearingATableBanksItsMoneyAndRemovesItsPlates) {
  // With 0 the table is still cleaned and cheered for, but the money label must stay hidden.
  for (int money : {7, 0}) {
    SCOPED_TRACE(money);
    Build();
    // Read after Build and compared as a difference, so the check holds whatever total the day
    // already has.
    const int before = MoneyController::DayMoney();
    Dish* plate = OnBar(1);
    table1->SetState(TableState::BUSY);
    table1->AddDish(plate);
    table1->AddMoney(money);
    // The plate and the money go on while the table is busy; the tap then only sends the waiter,
    // and the clearing itself happens once he arrives.
    table1->StateCleaning();
    table1->OnTouchDown({});
    Arrive();
    EXPECT_EQ(table1->State(), TableState::FREE);
    EXPECT_EQ(table1->money, 0);
    EXPECT_EQ(MoneyController::DayMoney(), before + money);
    EXPECT_TRUE(pc->kitchen().dishes.empty());
    EXPECT_EQ(Played("clean"), 1) << "also for an empty table";
    EXPECT_EQ(Played("cheer"), 1);
    EXPECT_FALSE(pc->IsHintActive()) << "the first clearing ends the first day's hints";
    platform::TextMesh* label = table1->money_text.Get();
    EXPECT_EQ(label->gameObject()->activeSelf(), money > 0);
    if (money > 0) {
      EXPECT_EQ(label->text, "$ 7");
      Seconds(1.5);  // up, then shrinks away
      EXPECT_FALSE(label->gameObject()->activeSelf());
    }
    EXPECT_EQ(trace.back(), "table Table 1 FREE");
    TearDownCafe();
  }
}

TEST_F(TablesTest, TheWaiterAtABusyTableCallsOnEveryGuestAndTurnsToTheFirst) {
  Build();
  table1->SetState(TableState::BUSY);
  // The first guest sits left of the table (x 3): he turns left whichever way he came.
  table1->AddCustomer(Guest("Ann", CustomerState::WAITING_WAITER, {1, -2, 0}));
  table1->AddCustomer(Guest("Bob", CustomerState::WAITING_WAITER, {5, -2, 0}));
  waiter->PathToObject(table1->gameObject());
  Arrive();
  EXPECT_EQ(journal, (std::vector<std::string>{"Ann served", "Bob served"}));
  EXPECT_FALSE(waiter->FacesRight());
  // A free table has nothing for him.
  table2->OnWaiterAction();
  journal.clear();
  table1->SetState(TableState::FREE);
  table1->OnWaiterAction();
  EXPECT_TRUE(journal.empty());
}

TEST_F(TablesTest, ATableNotBoughtYetTakesNoPartAndCannotBeReached) {
  Build(0);
  EXPECT_FALSE(table2->gameObject()->activeSelf());
  EXPECT_EQ(pc->FreeTablesCount(), 1);
  // The two questions differ for a table in CLEANING: it is counted among the free ones, yet the
  // tables as a whole are not cleared.
  table1->SetState(TableState::CLEANING);
  EXPECT_EQ(pc->FreeTablesCount(), 1) << "a table being cleared counts as free";
  EXPECT_FALSE(pc->IsTablesCleared());

  // The capture has to exist before the tap, or the warning about the missing route would not be
  // counted.
  platform::LogCapture capture;
  waiter->PathToObject(table2->gameObject());
  EXPECT_FALSE(waiter->IsMoving());
  EXPECT_EQ(waiter->stay_point, Point(0));
  EXPECT_EQ(capture.Count(platform::LogLevel::Warning, "Waiter: no route to Table 2"), 1);

  TearDownCafe();
  Build(1);
  EXPECT_TRUE(table2->gameObject()->activeSelf());
  EXPECT_EQ(pc->FreeTablesCount(), 2);
}

TEST_F(TablesTest, FreeTablesShowTheirArrowWhileAGuestIsSelectedEvenWhenPaused) {
  Build(1);
  ProbeGuest* g = Guest("Ann", CustomerState::WAITING_TABLE);
  table2->SetState(TableState::BUSY);
  // With time stopped a frame still runs, and the arrows must follow the selection in it rather
  // than wait for scaled time.
  platform::Time::SetTimeScale(0);
  pc->SelectCustomer(g);
  Frames(1);
  EXPECT_TRUE(table1->arrowObj->activeSelf());
  EXPECT_FALSE(table2->arrowObj->activeSelf());
  pc->ResetSelectedCustomer();
  Frames(1);
  EXPECT_FALSE(table1->arrowObj->activeSelf());
  // The time scale is set for the whole engine and not for this cafe, so it is put back to 1
  // before the test ends.
  platform::Time::SetTimeScale(1);
}

TEST_F(TablesTest, SeatPointsAndSpritesFollowTheChairsAndTheLevels) {
  platform::PlayerPrefs::SetInt("DECORATIONS_LEVEL", 0);
  Build(2);
  // The seats mirror each other around the table's x of 3: 1.75 out to the chair and 0.2 back in
  // gives 1.45 on the left and 4.55 on the right.
  EXPECT_EQ(table1->GetChairPosition(true), (platform::Vec3{3 - 1.75f + 0.2f, -2, -0.2f}));
  EXPECT_EQ(table1->GetChairPosition(false), (platform::Vec3{3 + 1.75f - 0.2f, -2, -0.2f}));

  upgrades->tables_sprites = {std::string("t0"), std::string("t1"), std::string("t2")};
  upgrades->tablesclothes_sprites = {std::string("c0"), std::string("c1"), std::string("c2")};
  upgrades->chairs_sprites = {std::string("ch0")};
  platform::GameObject* t = table1->gameObject();
  // The cloth gets a child object of its own, because it is hidden by switching its object off
  // while the table stays visible.
  table1->table_render = t->AddComponent<platform::SpriteRenderer>();
  table1->tablecloth_render =
      platform::GameObject::Create("Cloth", t)->AddComponent<platform::SpriteRenderer>();
  table1->SetupSprites();
  EXPECT_EQ(table1->table_render->sprite.path(), "t2");
  EXPECT_EQ(table1->tablecloth_render->sprite.path(), "c2");
  EXPECT_FALSE(table1->tablecloth_render->gameObject()->activeSelf());
  // Order matters: the new level goes into the prefs, LoadUpgrades brings it into the catalog, and
  // SetupSprites then shows the cloth.
  platform::PlayerPrefs::SetInt("DECORATIONS_LEVEL", 1);
  CatalogContrloller::Instance()->LoadUpgrades();
  table1->SetupSprites();
  EXPECT_TRUE(table1->tablecloth_render->gameObject()->activeSelf());
}

TEST_F(TablesTest, TheWastebasketThrowsAwayEveryCarriedDish) {
  for (int carried : {0, 1, 2}) {
    SCOPED_TRACE(carried);
    Build();
    basket->click_sound = "click";
    for (int i = 0; i < carried; ++i) {
      OnBar(i);
      waiter->PathToObject(places[0]->gameObject());
      Arrive();
    }
    // Carried dishes still count in the kitchen's list; they leave it only when thrown away. A
    // wrong count here would make the later checks meaningless, hence the assert.
    ASSERT_EQ(int(pc->kitchen().dishes.size()), carried);
    basket->OnTouchDown({});
    Arrive();
    // One sound per dish, so two dishes give two and empty hands none, though the tap itself
    // clicks once in each case.
    EXPECT_EQ(Played("trash"), carried);
    EXPECT_EQ(Hands(), (std::vector<std::string>{"-", "-"}));
    EXPECT_TRUE(pc->kitchen().dishes.empty());
    EXPECT_EQ(Played("click"), 1);
    TearDownCafe();
  }
}

}  // namespace
}  // namespace game
