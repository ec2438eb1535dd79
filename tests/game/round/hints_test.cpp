#include <gtest/gtest.h>

#include <string>

#include "cafe_fixture.h"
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
  EXPECT_EQ(pc->HintNumber(), 1);
  EXPECT_TRUE(finger->FingerActive());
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
  Seconds(1 + 5 + 0.2);
  EXPECT_EQ(Played("hp-7"), 2);
  Seconds(6);
  EXPECT_EQ(Played("hp-7"), 3);

  table1->StateCleaning();
  table1->OnTouchDown({});
  Arrive();
  EXPECT_FALSE(pc->IsHintActive());
  EXPECT_FALSE(finger->FingerActive());
  Seconds(30);
  EXPECT_EQ(Played("hp-7"), 3);
  pc->hint_number = 1;
  pc->SelectCustomer(Guest("Bo", CustomerState::WAITING_TABLE));  // Ann has long gone
  EXPECT_EQ(Played("hp-8"), 0) << "no hint after the tutorial has ended";
}

}  // namespace
}  // namespace game
