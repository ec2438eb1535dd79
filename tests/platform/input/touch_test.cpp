/*
 * Feeds injected touch events through an engine one frame at a time and checks what Input reports
 * after each. The table tests inject a frame's events, call RunFrame and compare the touch list,
 * written out as text, with the expected string. The remaining tests cover the mouse button driven
 * by touch 0, tap counting, index checks and state left by an earlier engine. Input is read
 * through static calls, so each test builds its own engine first, and injected events show up only
 * once a frame has run.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/input.h"

namespace platform {
namespace {

// The "?" after the switch is reached only by a value outside the listed phases; it keeps the
// function returning a valid string.
const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

std::string Num(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// This frame's touches as "id:Phase@x,y" (plus "+dx,dy" when the touch moved), space-separated.
std::string Describe() {
  std::string out;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    if (!out.empty()) out += ' ';
    out += std::to_string(t.fingerId) + ":" + PhaseName(t.phase) + "@" + Num(t.position.x) + "," +
           Num(t.position.y);
    // The "+" is a separator, not a sign: a move from 10,20 to 15,18 prints "+5,-2".
    if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0)
      out += "+" + Num(t.deltaPosition.x) + "," + Num(t.deltaPosition.y);
  }
  return out;
}

// The arguments of one InjectTouch call.
struct Step {
  int id;
  TouchAction action;
  Vec2 at;
};

struct Frame {
  std::vector<Step> before;  // injected before the frame runs
  std::string expected;      // Describe() after it
};

// The frames run in a row on one engine, so each expectation builds on the frames before it. The
// name ends up in the test's name and must be unique, with letters and digits only.
struct PhaseCase {
  const char* name;
  std::vector<Frame> frames;
};

using A = TouchAction;

// A touch shows one phase change per frame and its later events wait their turn, while different
// ids advance side by side. Moves that arrive together merge: from 0,0 through 3,0 and 3,4 to 5,4
// is a single Moved with +5,4. A release after a move waits: Move to 4,0 and Up at 6,0 give Moved
// +4,0, then Ended +2,0. An empty event list still runs a frame, which lets held-back events out
// or turns a resting touch Stationary.
const PhaseCase kPhaseCases[] = {
    {"PressAndReleaseInOneFrame",
     {{{{0, A::Down, {10, 20}}, {0, A::Up, {10, 20}}}, "0:Began@10,20"},
      {{}, "0:Ended@10,20"},
      {{}, ""}}},
    {"PressMoveHold",
     {{{{0, A::Down, {10, 20}}}, "0:Began@10,20"},
      {{{0, A::Move, {15, 18}}}, "0:Moved@15,18+5,-2"},
      {{}, "0:Stationary@15,18"},
      {{{0, A::Up, {15, 18}}}, "0:Ended@15,18"},
      {{}, ""}}},
    {"MovesInOneFrameMerge",
     {{{{1, A::Down, {0, 0}}}, "1:Began@0,0"},
      {{{1, A::Move, {3, 0}}, {1, A::Move, {3, 4}}, {1, A::Move, {5, 4}}}, "1:Moved@5,4+5,4"}}},
    {"MoveAfterPressWaitsAFrame",
     {{{{0, A::Down, {0, 0}}, {0, A::Move, {4, 0}}}, "0:Began@0,0"}, {{}, "0:Moved@4,0+4,0"}}},
    {"ReleaseAfterMoveWaitsAFrame",
     {{{{0, A::Down, {0, 0}}}, "0:Began@0,0"},
      {{{0, A::Move, {4, 0}}, {0, A::Up, {6, 0}}}, "0:Moved@4,0+4,0"},
      {{}, "0:Ended@6,0+2,0"}}},
    {"TwoTapsInOneFrameComeOneAfterTheOther",
     {{{{0, A::Down, {1, 1}}, {0, A::Up, {1, 1}}, {0, A::Down, {2, 2}}, {0, A::Up, {2, 2}}},
       "0:Began@1,1"},
      {{}, "0:Ended@1,1"},
      {{}, "0:Began@2,2"},
      {{}, "0:Ended@2,2"},
      {{}, ""}}},
    {"FingerAndMouseAtOnce",
     {{{{0, A::Down, {10, 10}}, {1, A::Down, {50, 50}}}, "0:Began@10,10 1:Began@50,50"},
      {{{1, A::Move, {60, 50}}, {0, A::Up, {10, 10}}}, "0:Ended@10,10 1:Moved@60,50+10,0"},
      {{}, "1:Stationary@60,50"},
      {{{2, A::Down, {5, 5}}}, "1:Stationary@60,50 2:Began@5,5"}}},
    {"Cancel",
     {{{{1, A::Down, {10, 10}}}, "1:Began@10,10"},
      {{{1, A::Cancel, {12, 10}}}, "1:Canceled@12,10+2,0"},
      {{}, ""},
      {{{1, A::Up, {12, 10}}}, ""}}},
    {"MovesAndReleasesWithoutAPressAreDropped",
     {{{{0, A::Move, {5, 5}}, {0, A::Up, {5, 5}}}, ""}, {{}, ""}}},
    {"SecondPressOfAHeldTouchIsIgnored",
     {{{{0, A::Down, {1, 1}}}, "0:Began@1,1"},
      {{{0, A::Down, {9, 9}}}, "0:Stationary@1,1"},
      {{{0, A::Up, {1, 1}}}, "0:Ended@1,1"}}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PhaseCase. It makes a failure show the case's name.
void PrintTo(const PhaseCase& c, std::ostream* os) {
  *os << c.name;
}

class TouchPhaseTest : public ::testing::TestWithParam<PhaseCase> {
 protected:
  Engine engine_{test::FixtureOptions()};
};

TEST_P(TouchPhaseTest, FramesSeeOnePhaseChangePerTouch) {
  const PhaseCase& c = GetParam();
  for (size_t i = 0; i < c.frames.size(); ++i) {
    for (const Step& s : c.frames[i].before)
      Input::InjectTouch(s.id, s.action, s.at);
    engine_.RunFrame();
    // EXPECT lets the later frames run too; the first frame number reported is where the case went
    // off course.
    EXPECT_EQ(Describe(), c.frames[i].expected) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Touch, TouchPhaseTest, ::testing::ValuesIn(kPhaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TouchTest : public ::testing::Test {
 protected:
  Engine engine_{test::FixtureOptions()};
};

TEST_F(TouchTest, MouseButtonFollowsTouchZero) {
  Input::InjectTouch(0, TouchAction::Down, {30, 40});
  Input::InjectTouch(0, TouchAction::Up, {30, 40});
  // Events wait for the frame.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  engine_.RunFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // In the frame of the press, "down" and "held" are both true; in the frame of the release,
  // "held" is already false and only "up" is true.
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), (Vec3{30, 40, 0}));

  engine_.RunFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  engine_.RunFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(TouchTest, FingerTouchesDoNotPressTheMouseButton) {
  Input::InjectTouch(1, TouchAction::Down, {30, 40});
  engine_.RunFrame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(TouchTest, QuickTapsAtOneSpotCountUp) {
  auto tap = [&](Vec2 at) {
    Input::InjectTouch(0, TouchAction::Down, at);
    Input::InjectTouch(0, TouchAction::Up, at);
    engine_.RunFrame();
    const int count = Input::GetTouch(0).tapCount;
    // Lets the held-back release through, so the next tap starts with no touch down.
    engine_.RunFrame();
    return count;
  };
  EXPECT_EQ(tap({100, 100}), 1);
  // About 2.2 units from the last tap still counts as the same spot; 300 units does not.
  EXPECT_EQ(tap({102, 101}), 2);
  EXPECT_EQ(tap({100, 100}), 3);
  // Elsewhere on the screen: a new first tap.
  EXPECT_EQ(tap({400, 100}), 1);
  // After a pause.
  engine_.RunFor(1.0);
  EXPECT_EQ(tap({400, 100}), 1);

  // A long press is no tap, so the next press starts over.
  Input::InjectTouch(0, TouchAction::Down, {400, 100});
  engine_.RunFrame();
  engine_.RunFor(1.0);
  Input::InjectTouch(0, TouchAction::Up, {400, 100});
  engine_.RunFrame();
  engine_.RunFrame();
  // This press follows the release by only two frames at the same spot, so it is the length of the
  // hold that breaks the count.
  EXPECT_EQ(tap({400, 100}), 1);
}

TEST_F(TouchTest, GetTouchOutOfRangeThrows) {
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
  Input::InjectTouch(3, TouchAction::Down, {1, 1});
  engine_.RunFrame();
  // The index is a place in this frame's list, not a finger id: finger 3 sits at index 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
  EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

// State belongs to one engine: a touch held when an engine ends is not seen by the next.
TEST(TouchEngineTest, TouchesDoNotOutliveTheirEngine) {
  {
    Engine engine{test::FixtureOptions()};
    Input::InjectTouch(0, TouchAction::Down, {1, 1});
    engine.RunFrame();
    // Left undelivered when the engine ends, so the test covers a waiting event as well as a held
    // touch.
    Input::InjectTouch(1, TouchAction::Down, {1, 1});
  }
  Engine engine{test::FixtureOptions()};
  // A leftover event would only surface once a frame runs.
  engine.RunFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace platform
