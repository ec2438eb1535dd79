/*
 * Taps toggles and calls their setters, then checks state, checkmark alpha and notifications,
 * alone and in a group. Toggles made by one test append to one shared log, so it shows the order
 * of changes across toggles as well as their values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/toggle.h"
#include "platform/ui/ui_fixture.h"

namespace platform::test {
namespace {

class ToggleTest : public UiTest {
 protected:
  // A toggle at `centre` with a checkmark child; every change is written to `changes_` as
  // "name=on" or "name=off".
  Toggle* MakeToggle(const std::string& name, Vec2 centre, bool on) {
    // Anchor and pivot are at the corner {0, 0}, so half the size is taken off the centre: {200,
    // 200} gives a box from 150 to 250 on both axes. Centres 300 apart keep the boxes from
    // overlapping.
    RectTransform* rt = MakeBox(canvas_, name, {0, 0}, centre - Vec2{50, 50}, {100, 100});
    rt->gameObject()->AddComponent<Image>();
    RectTransform* check = MakeFill(rt->gameObject(), name + "Check");
    auto* mark = check->gameObject()->AddComponent<Image>();
    // The mark covers the whole box, so it must leave taps to the toggle's own image.
    mark->raycastTarget = false;
    auto* toggle = rt->gameObject()->AddComponent<Toggle>();
    toggle->graphic = mark;
    toggle->SetIsOnWithoutNotify(on);
    // Added after the initial state is set, so that state is not logged. `name` is captured by
    // value because the listener outlives this call.
    toggle->onValueChanged.AddListener(
        [this, name](bool v) { changes_.push_back(name + (v ? "=on" : "=off")); });
    return toggle;
  }
  static float CheckAlpha(Toggle* t) { return t->graphic->rendererColor().a; }

  GameObject* canvas_ = MakeCanvas("Canvas")->gameObject();
  std::vector<std::string> changes_;
};

TEST_F(ToggleTest, ClickFlipsAndTheCheckmarkFollows) {
  Toggle* t = MakeToggle("Sound", {200, 200}, true);
  engine_.RunFrame();
  EXPECT_EQ(CheckAlpha(t), 1);
  Tap({200, 200});
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(CheckAlpha(t), 0);
  Tap({200, 200});
  EXPECT_TRUE(t->isOn());
  EXPECT_EQ(changes_, (std::vector<std::string>{"Sound=off", "Sound=on"}));
  t->interactable = false;
  Tap({200, 200});
  EXPECT_TRUE(t->isOn());
  // A silent change still redraws the checkmark: the log stays at two entries while the alpha
  // drops to 0.
  t->SetIsOnWithoutNotify(false);
  EXPECT_EQ(changes_.size(), 2u);
  EXPECT_EQ(CheckAlpha(t), 0);
}

TEST_F(ToggleTest, GroupKeepsExactlyOneOn) {
  auto* group = GameObject::Create("Group", canvas_)->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", {200, 200}, false);
  Toggle* b = MakeToggle("B", {500, 200}, false);
  Toggle* c = MakeToggle("C", {800, 200}, false);
  for (Toggle* t : {a, b, c})
    t->SetGroup(group);
  engine_.RunFrame();  // the group starts: with none on, the first comes on
  EXPECT_TRUE(a->isOn());
  // Drops whatever the group's start logged, so the next check sees the tap alone.
  changes_.clear();

  Tap({500, 200});
  EXPECT_EQ(changes_, (std::vector<std::string>{"A=off", "B=on"}));
  EXPECT_EQ(group->GetFirstActiveToggle(), b);
  changes_.clear();
  Tap({500, 200});  // the one that is on cannot be switched off
  b->SetIsOn(false);
  EXPECT_TRUE(b->isOn());
  EXPECT_TRUE(changes_.empty());
  c->SetIsOn(true);
  EXPECT_EQ(changes_, (std::vector<std::string>{"B=off", "C=on"}));

  group->allowSwitchOff = true;
  Tap({800, 200});
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, LeavingTheGroupFreesTheToggle) {
  auto* group = GameObject::Create("Group", canvas_)->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", {200, 200}, true);
  Toggle* b = MakeToggle("B", {500, 200}, false);
  a->SetGroup(group);
  b->SetGroup(group);
  b->gameObject()->SetActive(false);
  // Deactivating takes a toggle out of the group at once, with no frame run in between.
  EXPECT_EQ(group->toggles().size(), 1u);
  b->SetIsOn(true);  // not in the group while inactive
  EXPECT_TRUE(a->isOn());
  b->gameObject()->SetActive(true);  // back in, and on: the other goes off
  EXPECT_FALSE(a->isOn());
  Object::Destroy(group->gameObject());
  engine_.RunFrame();
  // `b` is the only one on, which a live group would refuse to switch off; going off proves that
  // it is free.
  Tap({500, 200});
  EXPECT_FALSE(b->isOn());
}

}  // namespace
}  // namespace platform::test
