/*
 * Feeds simulated key presses to the static KeyListener and records who hears them. A press is
 * reported when the next engine frame runs, and then only for keys in the checked list.
 * Subscribers share each key, while a capture takes the keys from them until it is released. The
 * tests also follow the agent, the component behind the listener, which is enabled while there are
 * both keys to check and someone to hear them.
 */
#include "framework/panels/key_listener.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "framework/panels/panels_fixture.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/core/input.h"

namespace framework {
namespace {

using platform::Input;
using platform::KeyCode;

class KeyListenerTest : public PanelsTest {
 protected:
  // Keys pressed through Input before this call go down in the same frame as this one, which lets
  // a test press several at once.
  void Press(KeyCode key) {
    Input::PressKey(key);
    engine.RunFrame();
  }
  // False both when there is no agent and when it is disabled; a test that must tell these apart
  // checks Instance() too.
  static bool AgentEnabled() {
    const KeyListener* agent = KeyListener::Instance();
    return agent && agent->enabled();
  }

  std::vector<KeyCode> heard;
  KeyListener::Listener record{[this](KeyCode key) { heard.push_back(key); }};
};

TEST_F(KeyListenerTest, ReportsListedKeysThatWentDownInListOrder) {
  KeyListener::SubscribeOnKeyPressed(record);
  KeyListener::AddKey(KeyCode::F1);
  // Adding F1 again leaves a single entry, placed after Escape, which is in the list from the
  // start.
  KeyListener::AddKey(KeyCode::F1);
  EXPECT_EQ(KeyListener::keys_to_check(), (std::list<KeyCode>{KeyCode::Escape, KeyCode::F1}));

  // F1 goes down before Escape but is heard after it, because reports follow the list. Space is
  // not listed, so it is dropped.
  Input::PressKey(KeyCode::F1);
  Input::PressKey(KeyCode::Space);
  Press(KeyCode::Escape);
  EXPECT_EQ(heard, (std::vector<KeyCode>{KeyCode::Escape, KeyCode::F1}));

  engine.RunFrame();  // nothing went down
  KeyListener::RemoveKey(KeyCode::Escape);
  Press(KeyCode::Escape);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(KeyListenerTest, AgentRunsOnlyWhileSomeoneListens) {
  KeyListener::AddKey(KeyCode::F2);
  EXPECT_EQ(KeyListener::Instance(), nullptr);  // adding a key never creates the agent

  KeyListener::CheckAgent();
  ASSERT_NE(KeyListener::Instance(), nullptr);
  EXPECT_FALSE(AgentEnabled());  // created with nobody listening

  KeyListener::SubscribeOnKeyPressed(record);
  EXPECT_TRUE(AgentEnabled());
  KeyListener::UnsubscribeOnKeyPressed(record);
  EXPECT_FALSE(AgentEnabled());
  Press(KeyCode::Escape);
  EXPECT_TRUE(heard.empty());
}

TEST_F(KeyListenerTest, EmptyKeyListPausesTheAgentUntilAKeyReturns) {
  KeyListener::SubscribeOnKeyPressed(record);
  // Escape is the sole entry here, so removing it empties the list and the agent stops although a
  // listener remains.
  KeyListener::RemoveKey(KeyCode::Escape);
  EXPECT_FALSE(AgentEnabled());

  KeyListener::AddKey(KeyCode::Escape);  // the listener stayed subscribed
  EXPECT_TRUE(AgentEnabled());
  Press(KeyCode::Escape);
  EXPECT_EQ(heard, (std::vector<KeyCode>{KeyCode::Escape}));
}

TEST_F(KeyListenerTest, AddKeyWithListenerSubscribesIt) {
  KeyListener::AddKey(KeyCode::Return, record);
  EXPECT_TRUE(AgentEnabled());
  Press(KeyCode::Return);
  EXPECT_EQ(heard, (std::vector<KeyCode>{KeyCode::Return}));
}

// A panel over the others takes the keys from everyone under it, the latest panel first;
// one that closes while it handles the key hands them back for the next press.
TEST_F(KeyListenerTest, TheLatestCaptureAloneHearsTheKeys) {
  std::vector<std::string> heard_by;
  KeyListener::SubscribeOnKeyPressed(record);
  KeyListener::Listener lower{[&](KeyCode) { heard_by.push_back("lower"); }};
  KeyListener::Listener upper;
  // Assigned after its declaration so that the lambda can refer to the listener it has to release.
  upper = [&](KeyCode) {
    heard_by.push_back("upper");
    KeyListener::Release(upper);
  };
  KeyListener::Capture(lower);
  KeyListener::Capture(upper);
  // The first press reaches upper, which releases itself without passing that press on. The second
  // reaches lower. Once lower is released, the third gets to the plain subscriber, so record hears
  // one Escape out of three.
  Press(KeyCode::Escape);
  Press(KeyCode::Escape);
  KeyListener::Release(lower);
  Press(KeyCode::Escape);
  EXPECT_EQ(heard_by, (std::vector<std::string>{"upper", "lower"}));
  EXPECT_EQ(heard, (std::vector<KeyCode>{KeyCode::Escape}));

  // A capture alone keeps the agent running.
  KeyListener::UnsubscribeOnKeyPressed(record);
  KeyListener::Capture(lower);
  EXPECT_TRUE(AgentEnabled());
  KeyListener::Release(lower);
  EXPECT_FALSE(AgentEnabled());
}

TEST_F(KeyListenerTest, BackKeyDuringSceneTransitionIsNotReported) {
  KeyListener::SubscribeOnKeyPressed(record);
  engine.RunFrame();
  SceneLoaderBase::SwitchToScene("Empty");
  ASSERT_TRUE(SceneLoaderBase::IsLoadingLevel());

  Press(KeyCode::Escape);
  ASSERT_TRUE(SceneLoaderBase::IsLoadingLevel());  // still mid-switch during that frame
  EXPECT_TRUE(heard.empty());

  // The limit of 600 frames turns a switch that does not end into a failed assertion instead of a
  // hang.
  for (int i = 0; i < 600 && SceneLoaderBase::IsLoadingLevel(); ++i)
    engine.RunFrame();
  ASSERT_FALSE(SceneLoaderBase::IsLoadingLevel());
  // One entry in total shows that the press made during the switch was dropped, not kept for later
  // delivery.
  Press(KeyCode::Escape);
  EXPECT_EQ(heard, (std::vector<KeyCode>{KeyCode::Escape}));
}

}  // namespace
}  // namespace framework
