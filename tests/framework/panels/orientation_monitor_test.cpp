/*
 * Changes the orientation the engine reports and checks when listeners hear of it. Subscribing
 * takes effect only if the allowed rotations include both a portrait and a landscape position;
 * otherwise no agent is created. The agent compares the orientation frame by frame and reports
 * only a switch between portrait and landscape.
 */
#include "framework/panels/orientation_monitor.h"

#include <gtest/gtest.h>

#include "framework/panels/panels_fixture.h"
#include "platform/core/application.h"

namespace framework {
namespace {

using platform::ScreenOrientation;

class OrientationMonitorTest : public PanelsTest {
 protected:
  // Call this before subscribing, because the allowed rotations decide at that moment whether the
  // subscription is kept.
  void AllowRotation(bool portrait, bool upside_down, bool left, bool right) {
    auto& app = engine.app();
    app.autorotate_portrait = portrait;
    app.autorotate_portrait_upside_down = upside_down;
    app.autorotate_landscape_left = left;
    app.autorotate_landscape_right = right;
  }

  int changes = 0;
  OrientationMonitor::Listener count{[this] { ++changes; }};
};

TEST_F(OrientationMonitorTest, SubscriptionIgnoredUnlessTheScreenTurnsBothWays) {
  struct Case {
    const char* name;
    bool portrait, upside_down, left, right;
  };
  // Each row allows one kind only. Two landscapes can turn into each other, but that never makes
  // the screen portrait.
  const Case cases[] = {
      {"desktop default", false, false, true, false},
      {"both landscapes", false, false, true, true},
      {"both portraits", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllowRotation(c.portrait, c.upside_down, c.left, c.right);
    // Back to landscape for each row, so that the portrait set below is a real change that a
    // listener would have heard.
    engine.app().orientation = ScreenOrientation::LandscapeLeft;
    OrientationMonitor::SubscribeOnOrientationChanged(count);
    EXPECT_EQ(OrientationMonitor::Instance(), nullptr);
    engine.app().orientation = ScreenOrientation::Portrait;
    engine.RunFrames(2);
    EXPECT_EQ(changes, 0);
  }
}

TEST_F(OrientationMonitorTest, RotatingScreenReportsEachSwitchOnce) {
  AllowRotation(true, false, true, false);
  OrientationMonitor::SubscribeOnOrientationChanged(count);
  ASSERT_NE(OrientationMonitor::Instance(), nullptr);
  EXPECT_TRUE(OrientationMonitor::IsLandscape());
  // The first frame brings no report, since nothing differs from the orientation at the start.
  engine.RunFrame();
  EXPECT_EQ(changes, 0);

  engine.app().orientation = ScreenOrientation::Portrait;
  // The second frame shows that a switch is not reported again while the orientation holds.
  engine.RunFrames(2);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(OrientationMonitor::IsLandscape());

  engine.app().orientation = ScreenOrientation::LandscapeRight;
  engine.RunFrame();
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(OrientationMonitor::IsLandscape());

  OrientationMonitor::UnsubscribeOnOrientationChanged(count);
  // With its last listener gone the agent is disabled but still exists, so the turn below goes
  // unreported.
  EXPECT_FALSE(OrientationMonitor::Instance()->enabled());
  engine.app().orientation = ScreenOrientation::Portrait;
  engine.RunFrame();
  EXPECT_EQ(changes, 2);
}

TEST_F(OrientationMonitorTest, AgentStartsFromTheCurrentOrientation) {
  engine.app().orientation = ScreenOrientation::PortraitUpsideDown;
  // Asking for the orientation creates the agent without a subscription, and the answer is already
  // right before a frame has run.
  EXPECT_FALSE(OrientationMonitor::IsLandscape());
  ASSERT_NE(OrientationMonitor::Instance(), nullptr);
}

}  // namespace
}  // namespace framework
