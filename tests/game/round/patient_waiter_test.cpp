// The patient waiter: taps made while he rolls are queued (two at most), ticked, and carried
// out in order; a second tap on a ticked target takes it back.
#include <gtest/gtest.h>

#include "cafe_fixture.h"
#include "game/frame/assists.h"

namespace game {
namespace {

class PatientWaiterTest : public CafeTest {
 protected:
  void SetUp() override {
    CafeTest::SetUp();
    platform::Events().Subscribe<AssistEvent>([this](const AssistEvent& e) {
      assists.push_back(std::string(e.event) + " " + std::string(e.target));
    });
  }
  static int Ticks(const platform::GameObject* obj) {
    int n = 0;
    for (const platform::GameObject* c : obj->children())
      if (c->name() == "QueuedTick") ++n;
    return n;
  }
  std::vector<std::string> Arrivals() const {
    std::vector<std::string> out;
    for (const std::string& line : trace)
      if (line.starts_with("waiter arrive ")) out.push_back(line.substr(14));
    return out;
  }
  std::vector<std::string> assists;
};

TEST_F(PatientWaiterTest, OffTheTapsOnTheWayAreIgnoredAsBefore) {
  Build();
  waiter->PathToObject(table1->gameObject());
  waiter->PathToObject(basket->gameObject());
  EXPECT_TRUE(waiter->Queued().empty());
  EXPECT_EQ(Ticks(basket->gameObject()), 0);
  Arrive();
  Frames(2);
  EXPECT_EQ(waiter->stay_point, Point(4)) << "he stays at the table";
}

TEST_F(PatientWaiterTest, TwoTapsQueueInOrderATickedTargetTappedAgainIsTakenBack) {
  platform::PlayerPrefs::SetInt(Assists::patient_waiter_pref, 1);
  Build();
  OnBar(0);
  waiter->PathToObject(basket->gameObject());
  waiter->PathToObject(places[0]->gameObject());
  waiter->PathToObject(table1->gameObject());     // free table: queued, dropped at its turn
  waiter->PathToObject(places[1]->gameObject());  // a third: ignored as before
  EXPECT_EQ(waiter->Queued().size(), 2u);
  EXPECT_EQ(Ticks(places[0]->gameObject()), 1);
  EXPECT_EQ(Ticks(places[1]->gameObject()), 0);
  waiter->PathToObject(table1->gameObject());  // taken back
  waiter->PathToObject(basket->gameObject());  // the target he rolls to now is queued after
  // He stands only once the queue is done.
  Arrive();
  EXPECT_EQ(Arrivals(), (std::vector<std::string>{"Wastebasket", "BarPlace 1", "Wastebasket"}));
  EXPECT_EQ(waiter->stay_point, Point(9));
  EXPECT_EQ(Hands(), (std::vector<std::string>{"-", "-"})) << "the cocoa taken, then thrown";
  EXPECT_EQ(Played("take"), 1);
  EXPECT_EQ(Played("trash"), 1);
  Frames(1);  // ticks go at the end of a frame
  EXPECT_EQ(
      Ticks(places[0]->gameObject()) + Ticks(basket->gameObject()) + Ticks(table1->gameObject()),
      0);
  EXPECT_EQ(assists, (std::vector<std::string>{"queued BarPlace 1", "queued Table 1",
                                               "unqueued Table 1", "queued Wastebasket",
                                               "done BarPlace 1", "done Wastebasket"}));
  EXPECT_NE(std::find(trace.begin(), trace.end(), "waiter ignored BarPlace 2"), trace.end());
}

TEST_F(PatientWaiterTest, AQueuedTableWhoseGuestsLeftIsDroppedAndTheNextGoesOn) {
  platform::PlayerPrefs::SetInt(Assists::patient_waiter_pref, 1);
  Build(/*table_level=*/1);
  table2->SetState(TableState::BUSY);
  waiter->PathToObject(basket->gameObject());
  waiter->PathToObject(table2->gameObject());
  waiter->PathToObject(places[1]->gameObject());
  table2->SetState(TableState::FREE);  // the guest gave up meanwhile
  Arrive();
  EXPECT_EQ(Arrivals(), (std::vector<std::string>{"Wastebasket", "BarPlace 2"}))
      << "straight on to the bar place";
  EXPECT_EQ(assists, (std::vector<std::string>{"queued Table 2", "queued BarPlace 2",
                                               "dropped Table 2", "done BarPlace 2"}));
}

TEST_F(PatientWaiterTest, WhileTheBotPlaysTheQueueIsHeldOff) {
  platform::PlayerPrefs::SetInt(Assists::patient_waiter_pref, 1);
  Assists::HoldPatientWaiterOff(true);
  Build();
  waiter->PathToObject(table1->gameObject());
  waiter->PathToObject(basket->gameObject());
  EXPECT_TRUE(waiter->Queued().empty());
  Assists::HoldPatientWaiterOff(false);
}

}  // namespace
}  // namespace game
