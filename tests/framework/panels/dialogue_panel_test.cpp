/*
 * Runs a pausing panel and a plain dialogue frame by frame, checking that visibility, the pause
 * state and the screen's sleep timeout change together. The pause tests act through the Escape
 * key, PauseManager, an application message or a tap on the blocker, then read PauseManager and
 * the panel. The scale animation lags behind the state, so tests that look at its end, or tap
 * after opening, run extra frames first. The last test leaves pausing alone: it puts another view
 * above an open dialogue and watches the ordered list.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/panels/dialogue_panel.h"
#include "framework/panels/ordered_views_manager.h"
#include "framework/panels/panels_fixture.h"
#include "framework/panels/pause_manager.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"

namespace framework {
namespace {

using platform::GameObject;

class PausePanelTest : public PanelsTest {
 protected:
  void SetUp() override {
    // A value different from the -1 used while paused, so a test can see that closing restores
    // what was set before.
    platform::Screen::SetSleepTimeout(30);
    root = GameObject::Create("Pause");
    // The root stays inactive while it is wired up, so the panel wakes with its box and blocker
    // already assigned.
    root->SetActive(false);
    box = GameObject::Create("Box", root);
    auto* rect = box->AddComponent<platform::RectTransform>();
    blocker = GameObject::Create("Blocker", root);
    panel = root->AddComponent<PausePanel>();
    panel->pannel = rect;
    panel->blocker = blocker;
    root->SetActive(true);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame();
  }
  // The key is picked up by the frame that follows, so callers can check the result at once.
  void PressEscape() {
    platform::Input::PressKey(platform::KeyCode::Escape);
    Frames(1);
  }
  float Scale() const { return box->transform().localScale().x; }
  void TapBlocker() { panel->blocker_handler->Click(); }

  GameObject* root = nullptr;
  GameObject* box = nullptr;
  GameObject* blocker = nullptr;
  PausePanel* panel = nullptr;
};

TEST_F(PausePanelTest, StartsClosedWithABlockerHandler) {
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(box->activeSelf());
  EXPECT_FALSE(blocker->activeSelf());
  EXPECT_FLOAT_EQ(Scale(), 0.f);
  ASSERT_TRUE(panel->blocker_handler);
  EXPECT_EQ(panel->blocker_handler->gameObject(), blocker);
}

TEST_F(PausePanelTest, EscapeTogglesThePauseAndThePanelFollows) {
  int shown = 0;
  // A bool adds 1 for true and 0 for false, so this counts openings and ignores closings.
  panel->OnVisibleChanged.Add([&](bool v) { shown += v; });
  PressEscape();
  EXPECT_TRUE(PauseManager::IsPaused());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(box->activeSelf());
  EXPECT_TRUE(blocker->activeSelf());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(platform::Screen::sleepTimeout(), -1);  // never dims while paused
  Frames(20);  // the scale runs on real time though the game is paused
  EXPECT_FLOAT_EQ(Scale(), 1.f);

  PressEscape();
  EXPECT_FALSE(PauseManager::IsPaused());
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(platform::Screen::sleepTimeout(), 30);
  EXPECT_TRUE(box->activeSelf());  // still shrinking
  Frames(20);
  EXPECT_FLOAT_EQ(Scale(), 0.f);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(PausePanelTest, BlockerTapResumesOnlyAfterTheOpeningAnimation) {
  // The pause is set directly here, so the panel opens by following PauseManager, with no key
  // involved.
  PauseManager::SetPause(true);
  Frames(1);
  TapBlocker();  // the tap that opened it must not close it
  EXPECT_TRUE(PauseManager::IsPaused());
  Frames(15);  // past anim_duration plus a frame
  TapBlocker();
  EXPECT_FALSE(PauseManager::IsPaused());
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(PausePanelTest, DisablingWhilePausedResumesAndStopsListening) {
  PauseManager::SetPause(true);
  // Disabling the panel has to release the pause it shows, or the game would stay stopped. The
  // Escape press afterwards shows that the key no longer toggles anything.
  panel->SetEnabled(false);
  EXPECT_FALSE(PauseManager::IsPaused());
  PressEscape();
  EXPECT_FALSE(PauseManager::IsPaused());
}

TEST_F(PausePanelTest, ApplicationPausePausesOnlyWhenNotIgnored) {
  engine.SendApplicationPause(true);
  engine.SendApplicationPause(false);
  EXPECT_FALSE(PauseManager::IsPaused());
  engine.SendApplicationFocus(false);
  EXPECT_FALSE(PauseManager::IsPaused()) << "ignored: the focus changes nothing";
  // Focus is given back before the setting changes, so the next message starts from an app in the
  // foreground.
  engine.SendApplicationFocus(true);
  panel->IgnoreApplicationPause(false);
  engine.SendApplicationPause(true);
  EXPECT_TRUE(PauseManager::IsPaused());
}

// Going to the background or losing the focus is the player's own pause then: coming back
// leaves it on, the panel open, until the panel is tapped.
TEST_F(PausePanelTest, LeavingTheAppOpensThePanelAndOnlyThePanelPlaysOn) {
  panel->IgnoreApplicationPause(false);
  const struct {
    const char* name;
    // The two messages have opposite senses: pause sends true for leaving, focus sends false. The
    // wrappers give both one meaning, away.
    std::function<void(bool away)> send;
  } leaves[] = {
      {"background", [this](bool away) { engine.SendApplicationPause(away); }},
      {"focus", [this](bool away) { engine.SendApplicationFocus(!away); }},
  };
  for (const auto& leave : leaves) {
    SCOPED_TRACE(leave.name);
    leave.send(true);
    Frames(15);
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_TRUE(panel->isVisible());
    leave.send(false);
    Frames(15);
    EXPECT_TRUE(PauseManager::IsPaused()) << "coming back does not play on";
    EXPECT_TRUE(panel->isVisible());
    TapBlocker();
    EXPECT_FALSE(PauseManager::IsPaused());
    // Lets the closing animation end, so the second way of leaving starts from a closed panel.
    Frames(15);
  }
}

// A plain dialogue that registers with the ordered views while open.
TEST_F(PanelsTest, LinkedDialogueClosesWhenAViewGoesAboveIt) {
  auto* root = GameObject::Create("Dialogue");
  root->SetActive(false);
  auto* box = GameObject::Create("Box", root);
  auto* dialogue = root->AddComponent<DialoguePanel>();
  dialogue->pannel = box->AddComponent<platform::RectTransform>();
  dialogue->contains_external_links = true;
  dialogue->order_of_view = 5;
  root->SetActive(true);
  engine.RunFrame();
  // Setting the link flag and an order is not enough to be listed; the dialogue joins when it
  // opens.
  EXPECT_EQ(OrderedViewsManager::topNode(), nullptr);

  dialogue->TogglePannel();
  ASSERT_NE(OrderedViewsManager::topNode(), nullptr);
  EXPECT_EQ(OrderedViewsManager::topNode()->order, 5);

  struct Above : IOrderedView {
    void OnVisibilityChanged(bool) override {}
  } above;
  // The dialogue turns invisible inside this call, but its box stays active until the closing
  // animation has run, hence the 20 frames before the next check.
  OrderedViewsManager::AddView(&above, 0);
  EXPECT_FALSE(dialogue->isVisible());
  for (int i = 0; i < 20; ++i)
    engine.RunFrame();
  EXPECT_FALSE(box->activeSelf());
  EXPECT_EQ(OrderedViewsManager::topNode()->low, nullptr);  // it left the list when closed
  // The view is a local object, so it must leave the static list before the test returns or the
  // list would keep a dangling pointer.
  OrderedViewsManager::RemoveView(&above);
}

}  // namespace
}  // namespace framework
