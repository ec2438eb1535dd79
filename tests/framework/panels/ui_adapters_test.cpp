/*
 * These tests push simulated pointer presses through a real event system and canvas into buttons,
 * toggles and plain pictures, and check what the adapter on the same object does with them.
 * Controls are built inactive, configured and then switched on, since an adapter hooks itself up
 * and centres its pivot as it wakes. The pause adapters end in the global pause state, the toggle
 * adapter in a virtual hook and the click handler in a chain of callbacks. Rectangles are compared
 * in world units to show that moving a pivot does not move the box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/panels/panels_fixture.h"
#include "framework/panels/pause_button.h"
#include "framework/panels/pause_manager.h"
#include "framework/panels/pointer_click_handler.h"
#include "framework/panels/rect_transform_utils.h"
#include "framework/panels/toggle_button.h"
#include "platform/core/application.h"
#include "platform/motion/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"

namespace framework {
namespace {

using platform::GameObject;
using platform::Rect;
using platform::RectTransform;
using platform::TouchAction;
using platform::Vec2;

// Writes every value change it hears.
class RecordingToggle : public ToggleButton {
  // The macro makes this local type usable as a component, so it can be passed to AddComponent.
  RC_COMPONENT(RecordingToggle)
 public:
  std::vector<bool> values;

 protected:
  void OnValueChanged(bool val) override { values.push_back(val); }
};

class UiAdaptersTest : public PanelsTest {
 protected:
  // The base fixture is constructed first, so objects can be created here. The screen size is
  // fixed before the canvas exists, and the pointer positions in the tests rely on it.
  UiAdaptersTest() {
    platform::Screen::SetSize(1920, 1080);
    GameObject* es = GameObject::Create("EventSystem");
    events = es->AddComponent<platform::EventSystem>();
    es->AddComponent<platform::StandaloneInputModule>();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<platform::GraphicRaycaster>();
  }

  // A 200 x 100 control whose lower left corner is at (400, 300), its pivot there too. Its
  // components wake together once `configure` has set them up.
  template <class Control, class Adapter, class Configure>
  Adapter* MakeControl(const std::string& name, Configure configure) {
    GameObject* go = GameObject::Create(name, canvas);
    // While the object is inactive nothing on it wakes, so the adapter finds its control and the
    // configured flags in place whatever the order in which they were added.
    go->SetActive(false);
    RectTransform* rt = RectTransform::Of(go);
    // Both anchors on one corner make the size delta the actual size and the anchored position a
    // distance from that corner. The box therefore covers x from 400 to 600 and y from 300 to 400.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({400, 300});
    rt->SetSizeDelta({200, 100});
    go->AddComponent<platform::Image>();
    go->AddComponent<Control>();
    Adapter* adapter = go->AddComponent<Adapter>();
    configure(*adapter);
    go->SetActive(true);
    return adapter;
  }

  // The default point is the middle of the box that MakeControl builds. A click needs both halves,
  // pressed and released by the same pointer on the same control.
  void Tap(Vec2 p = {500, 350}) {
    events->ProcessPointer(1, TouchAction::Down, p);
    events->ProcessPointer(1, TouchAction::Up, p);
  }

  platform::EventSystem* events = nullptr;
  GameObject* canvas = nullptr;
};

TEST_F(UiAdaptersTest, CenterPivotKeepsTheBoxWhereItWas) {
  struct Case {
    Vec2 pivot;
    Vec2 scale;
  };
  for (const Case& c :
       {Case{{0, 0}, {1, 1}}, Case{{1, 0.25f}, {2, 0.5f}}, Case{{0.5f, 0.5f}, {1, 1}}}) {
    SCOPED_TRACE(std::to_string(c.pivot.x) + "," + std::to_string(c.pivot.y));
    RectTransform* box = RectTransform::Of(GameObject::Create("Box", canvas));
    box->SetAnchorMin({0.25f, 0.5f});
    box->SetAnchorMax({0.25f, 0.5f});
    box->SetPivot(c.pivot);
    box->SetAnchoredPosition({30, -40});
    box->SetSizeDelta({300, 120});
    // A pivot shift has to be scaled too. Going from pivot (1, 0.25) to the centre at scale (2,
    // 0.5) moves the pivot by -0.5 x 300 x 2 = -300 and 0.25 x 120 x 0.5 = 15, so the anchored
    // position must change from (30, -40) to (-270, -25) for the box to stay put.
    box->transform().SetLocalScale({c.scale.x, c.scale.y, 1});
    const Rect before = box->WorldRect();

    RectTransformUtils::CenterPivot(box);
    EXPECT_EQ(box->pivot(), (Vec2{0.5f, 0.5f}));
    const Rect after = box->WorldRect();
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    EXPECT_NEAR(after.width, before.width, 1e-3);
    EXPECT_NEAR(after.height, before.height, 1e-3);
  }
}

TEST_F(UiAdaptersTest, MultiplyV2IsComponentWise) {
  // An empty list gives (1, 1), the neutral value of multiplication. The second product is 2 x 4 x
  // 0.5 = 4 and 3 x -1 x 2 = -6.
  EXPECT_EQ(RectTransformUtils::MultiplyV2({}), (Vec2{1, 1}));
  EXPECT_EQ(RectTransformUtils::MultiplyV2({{2, 3}, {4, -1}, {0.5f, 2}}), (Vec2{4, -6}));
}

TEST_F(UiAdaptersTest, PauseButtonSetsThePauseItNames) {
  auto* pause =
      MakeControl<platform::Button, PauseButton>("Pause", [](PauseButton& b) { b.pause = true; });
  Tap();
  EXPECT_TRUE(PauseManager::IsPaused());
  Tap();
  EXPECT_TRUE(PauseManager::IsPaused()) << "a pause button only pauses";
  // The flag is read at each click, not captured when the button wakes, so changing it later
  // changes what the button does.
  pause->pause = false;
  Tap();
  EXPECT_FALSE(PauseManager::IsPaused());
}

TEST_F(UiAdaptersTest, PauseToggleButtonFlipsThePause) {
  MakeControl<platform::Button, PauseToggleButton>("Toggle", [](PauseToggleButton&) {});
  Tap();
  EXPECT_TRUE(PauseManager::IsPaused());
  Tap();
  EXPECT_FALSE(PauseManager::IsPaused());
}

TEST_F(UiAdaptersTest, AdaptersCentreThePivotUnlessTold) {
  auto* centred = MakeControl<platform::Button, PauseButton>("A", [](PauseButton&) {});
  auto* kept = MakeControl<platform::Button, PauseButton>(
      "B", [](PauseButton& b) { b.center_pivot = false; });
  auto* toggle = MakeControl<platform::Toggle, RecordingToggle>("C", [](RecordingToggle&) {});
  // The centred pivot would shift the box by half its size if the position were left alone; the
  // unchanged rectangle shows that it was compensated.
  for (RectTransform* rt : {centred->rectTransform.Get(), toggle->rectTransform.Get()}) {
    EXPECT_EQ(rt->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rt->WorldRect(), (Rect{400, 300, 200, 100}));
  }
  EXPECT_EQ(kept->rectTransform->pivot(), (Vec2{0, 0}));
}

TEST_F(UiAdaptersTest, ToggleButtonHearsClicksAndCodeAlike) {
  auto* t = MakeControl<platform::Toggle, RecordingToggle>("Sound", [](RecordingToggle&) {});
  // The toggle starts on, so the tap records false and the first call from code records true.
  // Starting off would swap the expected values.
  ASSERT_TRUE(t->toggle->isOn());
  Tap();
  t->SetToggle(true);
  t->SetToggle(true);  // no change, no call
  EXPECT_EQ(t->values, (std::vector<bool>{false, true}));
}

TEST_F(UiAdaptersTest, HandlerGoneBeforeItsButtonIsNotCalled) {
  auto* pause = MakeControl<platform::Button, PauseToggleButton>("P", [](PauseToggleButton&) {});
  platform::Button* button = pause->button.Get();
  // Only the adapter component is destroyed. The object and its button live on, and invoking the
  // button must not reach the dead handler, which would flip the pause on.
  platform::Object::Destroy(pause);
  engine.RunFrame();
  button->onClick.Invoke();
  EXPECT_FALSE(PauseManager::IsPaused());
}

TEST_F(UiAdaptersTest, PointerClickHandlerSkipsControlsThatAreNotInteractable) {
  int clicks = 0;
  platform::PointerEventData* seen = nullptr;
  auto* handler =
      MakeControl<platform::Button, PointerClickHandler>("Card", [](PointerClickHandler&) {});
  // OnClick returns the handler and adds to its callbacks, so one tap both counts and stores the
  // event.
  handler->OnClick([&](platform::PointerEventData*) { ++clicks; })
      ->OnClick([&](platform::PointerEventData* e) { seen = e; });
  Tap();
  EXPECT_EQ(clicks, 1);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->position, (Vec2{500, 350}));

  handler->selectable->interactable = false;
  Tap();
  EXPECT_EQ(clicks, 1);

  // A click from code carries no pointer.
  handler->Click();
  // The control is still not interactable here, so a click from code bypasses the check that
  // stopped the tap. The null event also overwrites the one seen earlier, and callbacks must be
  // ready for it.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(seen, nullptr);
}

TEST_F(UiAdaptersTest, PointerClickHandlerWithoutAControlTakesEveryClick) {
  GameObject* go = GameObject::Create("Picture", canvas);
  RectTransform* rt = RectTransform::Of(go);
  rt->SetAnchoredPosition({0, 0});  // centred on the canvas
  go->AddComponent<platform::Image>();
  int clicks = 0;
  // There is no selectable to consult on this object, and the picture alone is enough to catch the
  // pointer.
  go->AddComponent<PointerClickHandler>()->OnClick([&](platform::PointerEventData*) { ++clicks; });
  Tap({960, 540});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace framework

namespace framework {
namespace {

TEST_F(UiAdaptersTest, ButtonAnimatorRunsOnRealTimeSoItMovesWhilePaused) {
  GameObject* go = GameObject::Create("Animated", canvas);
  go->SetActive(false);
  RectTransform::Of(go);
  go->AddComponent<platform::Image>();
  go->AddComponent<platform::Button>();
  auto* animator = go->AddComponent<platform::Animator>();
  // The button adapter changes the animator that shares its object when the object wakes. A pause
  // sets the time scale to zero, and an animator on scaled time would stand still on the very
  // screen that shows the button.
  go->AddComponent<PauseButton>();
  go->SetActive(true);
  EXPECT_EQ(animator->updateMode, platform::Animator::UpdateMode::UnscaledTime);
}

}  // namespace
}  // namespace framework
