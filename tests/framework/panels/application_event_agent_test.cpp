/*
 * Sends pause, focus and quit signals into the engine and checks that they reach listeners
 * subscribed through static calls. The first subscription creates the one agent that passes the
 * signals on. All fixture listeners write to the same list, so a comparison covers the order of
 * events as well as their content.
 */
#include "framework/panels/application_event_agent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/panels/panels_fixture.h"
#include "platform/core/prefs.h"

namespace framework {
namespace {

using platform::PlayerPrefs;

class ApplicationEventAgentTest : public PanelsTest {
 protected:
  std::vector<std::string> seen;
  // The listeners are kept as members because unsubscribing is given the same object that was
  // subscribed.
  ApplicationEventAgent::BoolListener on_pause{
      [this](bool v) { seen.push_back(std::string("pause ") + (v ? "on" : "off")); }};
  ApplicationEventAgent::BoolListener on_focus{
      [this](bool v) { seen.push_back(std::string("focus ") + (v ? "on" : "off")); }};
  ApplicationEventAgent::QuitListener on_quit{[this] { seen.push_back("quit"); }};
};

TEST_F(ApplicationEventAgentTest, SubscribingCreatesTheAgentThatRaisesEachEvent) {
  EXPECT_EQ(ApplicationEventAgent::Instance(), nullptr);
  ApplicationEventAgent::SubscribeOnPause(on_pause);
  ASSERT_NE(ApplicationEventAgent::Instance(), nullptr);
  ApplicationEventAgent::SubscribeOnFocus(on_focus);
  ApplicationEventAgent::SubscribeOnQuit(on_quit);

  engine.SendApplicationPause(true);
  engine.SendApplicationFocus(false);
  engine.SendApplicationFocus(true);
  engine.SendApplicationPause(false);
  engine.SendApplicationQuit();
  EXPECT_EQ(seen,
            (std::vector<std::string>{"pause on", "focus off", "focus on", "pause off", "quit"}));
}

TEST_F(ApplicationEventAgentTest, UnsubscribedListenersHearNothing) {
  ApplicationEventAgent::SubscribeOnPause(on_pause);
  ApplicationEventAgent::SubscribeOnFocus(on_focus);
  ApplicationEventAgent::SubscribeOnQuit(on_quit);
  // Focus stays subscribed, to show that removing the other two leaves it alone.
  ApplicationEventAgent::UnsubscribeOnPause(on_pause);
  ApplicationEventAgent::UnsubscribeOnQuit(on_quit);

  engine.SendApplicationPause(true);
  engine.SendApplicationFocus(false);
  engine.SendApplicationQuit();
  EXPECT_EQ(seen, (std::vector<std::string>{"focus off"}));
}

TEST_F(ApplicationEventAgentTest, QuittingSavesWhatTheQuitListenersWrote) {
  // The plus turns the lambda into a plain function pointer, which captures nothing and so holds
  // no reference to this test.
  ApplicationEventAgent::SubscribeOnQuit(+[] { PlayerPrefs::SetInt("quit_seen", 1); });
  PlayerPrefs::SetInt("day", 3);
  ASSERT_TRUE(engine.prefs().dirty());

  engine.SendApplicationQuit();
  // Nothing is left unsaved, so the save came after the listeners; had it run first, writing
  // quit_seen would have made the preferences dirty again.
  EXPECT_FALSE(engine.prefs().dirty());
  EXPECT_EQ(PlayerPrefs::GetInt("quit_seen"), 1);
}

}  // namespace
}  // namespace framework
