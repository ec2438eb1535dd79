#include <gtest/gtest.h>

#include <string>

#include "cafe_fixture.h"
#include "game/round/time_controller.h"
#include "game/upgrades/finger_tip.h"

namespace game {
namespace {

// The first day's hints in a cafe with a pointing finger; every line lasts a second.
class HintsTest : public CafeTest {
 protected:
  void SetUp() override {
    CafeTest::SetUp();
    for (int i = 7; i <= 17; ++i)
      Clip("hp-" + std::to_string(i), 1.0);
    Build();
    platform::GameObject* holder = platform::GameObject::Create("Hints");
    platform::GameObject* hand = platform::GameObject::Create("Finger");
    hand->AddComponent<platform::SkeletonAnimation>();
    finger = holder->AddComponent<FingerTip>();
    finger->finger = hand;
    finger->fingerSkeleton = hand->GetComponent<platform::SkeletonAnimation>();
    finger->FingerActive(false);
    guest = Guest("Ann", CustomerState::WAITING_TABLE, {-6, 0.35f, 0});
    pc->arrivals().customers = {guest};
  }
  bool Near(platform::Vec3 a, platform::Vec3 b) const {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f &&
           std::abs(a.z - b.z) < 1e-4f;
  }

  FingerTip* finger = nullptr;
  ProbeGuest* guest = nullptr;
};

TEST_F(HintsTest, TheFingerPointsWhereEachHintSays) {
  ASSERT_TRUE(pc->IsHintActive()) << "the first day teaches";
  pc->ShowHint();
  // ShowHint shows the hint of the current number and then moves the number on: hint 0 was shown,
  // 1 is next.
  EXPECT_EQ(pc->HintNumber(), 1);
  EXPECT_TRUE(finger->FingerActive());
  // One unit above the guest, who stands at (-6, 0.35, 0), so the finger is at (-6, 1.35, 0).
  EXPECT_TRUE(Near(finger->Position(), guest->transform().position() + platform::Vec3{0, 1, 0}));
  EXPECT_EQ(Played("hp-7"), 1);

  pc->ShowHint();
  EXPECT_TRUE(finger->FingerActive()) << "still shown from hint 0";
  EXPECT_TRUE(
      Near(finger->Position(), table1->transform().position() - platform::Vec3{0, 0.6f, 0}));
  pc->StopHint();
  EXPECT_FALSE(finger->FingerActive());

  pc->hint_number = 4;
  pc->ShowHint();
  // Hint 4 speaks three one-second lines. At 1.5 s the second is still being said; at 2.5 s it is
  // over, the finger is out and the third has begun.
  Seconds(1.5);
  EXPECT_FALSE(finger->FingerActive()) << "not before the second line has been said";
  Seconds(1);
  EXPECT_TRUE(finger->FingerActive());
  EXPECT_TRUE(Near(finger->Position(), places[0]->transform().position()));
  EXPECT_EQ(Played("hp-13") + Played("hp-14") + Played("hp-15"), 3);

  pc->hint_number = 7;
  pc->ShowHint();
  EXPECT_FALSE(pc->IsHintActive()) << "there is no hint 7: the tutorial is over";
  EXPECT_TRUE(std::find(trace.begin(), trace.end(), "hint end") != trace.end());
}

// A hint's last line comes back every line + 5 s until the step is done; clearing a table
// ends the tutorial, the finger and the prompt at once.
TEST_F(HintsTest, TheLastLineRepeatsUntilATableIsCleared) {
  pc->ShowHint();
  // One second of speech and five of silence make a period of 6 s: the repeats fall at 6 and 12 s,
  // and the checks at 6.2 and 12.2 s.
  Seconds(1 + 5 + 0.2);
  EXPECT_EQ(Played("hp-7"), 2);
  Seconds(6);
  EXPECT_EQ(Played("hp-7"), 3);

  table1->StateCleaning();
  table1->OnTouchDown({});
  Arrive();
  EXPECT_FALSE(pc->IsHintActive());
  EXPECT_FALSE(finger->FingerActive());
  // Time enough for five more repeats, had the prompt stayed alive.
  Seconds(30);
  EXPECT_EQ(Played("hp-7"), 3);
  // Goes back to a number that has a hint, so the silence below comes from the ended tutorial and
  // not from running out of hints.
  pc->hint_number = 1;
  pc->SelectCustomer(Guest("Bo", CustomerState::WAITING_TABLE));  // Ann has long gone
  EXPECT_EQ(Played("hp-8"), 0) << "no hint after the tutorial has ended";
}

// Hint 3 shows the finger where hint 1 left it (the table the guest went to), hint 5 puts it
// back on the first table, hint 6 shows it where it is.
TEST_F(HintsTest, HintsThreeFiveAndSixPointAtTheTable) {
  const platform::Vec3 at_table = table1->transform().position() - platform::Vec3{0, 0.6f, 0};
  const platform::Vec3 elsewhere{-3, 3, 0};
  finger->Position(elsewhere);
  pc->hint_number = 3;
  pc->ShowHint();
  Seconds(1.5);
  EXPECT_FALSE(finger->FingerActive()) << "not before the second line";
  Seconds(1);
  EXPECT_TRUE(finger->FingerActive());
  EXPECT_TRUE(Near(finger->Position(), elsewhere)) << "hint 3 does not move the finger";

  pc->StopHint();
  pc->hint_number = 5;
  pc->ShowHint();
  Seconds(0.5);
  EXPECT_FALSE(finger->FingerActive());
  Seconds(1);
  EXPECT_TRUE(finger->FingerActive());
  EXPECT_TRUE(Near(finger->Position(), at_table));

  pc->StopHint();
  finger->Position(elsewhere);
  pc->ShowHint();  // 6
  Seconds(1.5);
  EXPECT_TRUE(finger->FingerActive());
  EXPECT_TRUE(Near(finger->Position(), elsewhere)) << "hint 6 does not move the finger";
}

// While a hint's prompt waits for the player, the day's clock and the arrivals stand still;
// they run while a hint speaks and once the step is done.
class HintsDayTest : public HintsTest {
 protected:
  void SetUp() override {
    HintsTest::SetUp();
    clock = platform::GameObject::Create("Clock")->AddComponent<TimeController>();
    clock->Init(0);
    pc->arrivals().current_time = 0;
    pc->arrivals().customer_spawn_time = 1e6f;
  }
  TimeController* clock = nullptr;
};

TEST_F(HintsDayTest, TheDayHoldsStillWhileThePromptWaits) {
  pc->ShowHint();  // hint 0: one line, then the prompt
  Seconds(0.5);
  EXPECT_NEAR(clock->timer, 0.5f, 0.03f) << "the day runs while the narrator speaks";
  EXPECT_FALSE(pc->IsTutorialWaiting());
  Seconds(0.6);
  ASSERT_TRUE(pc->IsTutorialWaiting());
  const float timer = clock->timer, arrivals = pc->arrivals().current_time;
  const float patience = guest->timer;
  Seconds(20);
  EXPECT_EQ(clock->timer, timer);
  EXPECT_EQ(pc->arrivals().current_time, arrivals);
  EXPECT_EQ(guest->timer, patience) << "the guest in line does not lose patience meanwhile";
  EXPECT_GE(Played("hp-7"), 3) << "the prompt keeps asking meanwhile";

  pc->SelectCustomer(guest);  // the step is done: hint 1 speaks, the day runs again
  EXPECT_FALSE(pc->IsTutorialWaiting());
  Seconds(1);
  EXPECT_NEAR(clock->timer, timer + 1, 0.03f);
  EXPECT_NEAR(pc->arrivals().current_time, arrivals + 1, 0.03f);
}

// The clock runs out while a hint speaks: the tutorial ends, no prompt follows, though a
// guest is still inside and the day goes on.
TEST_F(HintsDayTest, ThePromptStopsWhenTheClockRunsOut) {
  pc->ShowHint();
  clock->timer = clock->round_time - 0.5f;
  Seconds(3);
  EXPECT_TRUE(pc->is_closed);
  EXPECT_FALSE(pc->IsHintActive());
  EXPECT_FALSE(finger->FingerActive());
  Seconds(20);
  ASSERT_FALSE(pc->IsGameOver());
  EXPECT_EQ(Played("hp-7"), 1) << "no prompt after closing time";
}

TEST_F(HintsDayTest, ThePromptStopsWhenTheResultsOpen) {
  pc->ShowHint();
  Seconds(1.5);
  ASSERT_TRUE(pc->IsTutorialWaiting());
  pc->GameOver();
  EXPECT_FALSE(pc->IsHintActive());
  Seconds(30);
  EXPECT_EQ(Played("hp-7"), 1);
}

}  // namespace
}  // namespace game
