/*
 * Sends simulated presses, moves and releases to screen points and checks which UI object gets
 * them and what follows: clicks, tints, selection or scrolling. The UiTest fixture builds the
 * objects; its MakeButton takes the button's centre, measured from the parent's lower left, and a
 * counter that clicks raise. Tap, Press, Move and Release act on the event system directly, while
 * the tests that use Input::InjectTouch go through the input queue and need engine frames before a
 * result shows. Click counters are not reset within a test, so later expectations build on earlier
 * taps.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_fixture.h"

namespace platform::test {
namespace {

using EventSystemTest = UiTest;

// Writes the pointer events it gets, as "name.Down" and so on.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
  RC_COMPONENT(PointerProbe)
 public:
  // Has to be set before the first event arrives, because Note writes through it. Probes may share
  // one vector, which then also records the order of events across objects.
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }

 private:
  void Note(const char* what) { log->push_back(gameObject()->name() + "." + what); }
};

// Front and Back cover the same spot on two canvases, so the sorting order alone decides between
// them. Dropping High from 5 to -1 puts it below Low at 0, and the same tap then reaches Back
// while front stays at 1.
TEST_F(EventSystemTest, HigherSortingOrderWinsThenLaterInHierarchy) {
  int back = 0, front = 0, over = 0;
  // Made first, so only its sorting order can put it on top.
  Canvas* high = MakeCanvas("High", 5);
  Canvas* low = MakeCanvas("Low", 0);
  MakeButton(high->gameObject(), "Front", {500, 500}, {200, 200}, &front);
  MakeButton(low->gameObject(), "Back", {500, 500}, {200, 200}, &back);
  MakeButton(low->gameObject(), "Under", {900, 500}, {200, 200}, nullptr);
  MakeButton(low->gameObject(), "Over", {900, 500}, {100, 100}, &over);

  Tap({500, 500});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  high->sortingOrder = -1;
  Tap({500, 500});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 1);
  // Both buttons here belong to one canvas, so the later sibling is on top. Under has no counter;
  // a tap that wrongly went to it would show as over staying 0.
  Tap({900, 500});
  EXPECT_EQ(over, 1);
}

TEST_F(EventSystemTest, ClickNeedsReleaseOnThePressedObject) {
  int a = 0, b = 0;
  GameObject* canvas = MakeCanvas("Canvas")->gameObject();
  MakeButton(canvas, "A", {300, 300}, {100, 100}, &a);
  MakeButton(canvas, "B", {600, 300}, {100, 100}, &b);

  // The sum catches a click on either side: neither the pressed object nor the one under the
  // release may count it.
  Press({300, 300});
  Release({600, 300});
  EXPECT_EQ(a + b, 0);
  Press({300, 300});
  Release({1500, 900});  // nothing there
  EXPECT_EQ(a + b, 0);
  // Wandering off and back without a drag target still clicks.
  Press({300, 300});
  Move({600, 300});
  Move({310, 300});
  Release({310, 300});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(EventSystemTest, HandlersComeFromTheNearestAncestorThatHasThem) {
  std::vector<std::string> log;
  GameObject* canvas = MakeCanvas("Canvas")->gameObject();
  // The card spans (100, 100) to (500, 500) but has no graphic, so it can't be hit itself and gets
  // events through its children. The picture covers its lower left up to (300, 300), and the label
  // covers the picture's up to (150, 150). The tap at (150, 150) is thus on the label's far corner
  // and relies on that edge lying outside the label.
  RectTransform* card = MakeBox(canvas, "Card", {0, 0}, {100, 100}, {400, 400});
  card->gameObject()->AddComponent<PointerProbe>()->log = &log;
  RectTransform* picture = MakeBox(card->gameObject(), "Picture", {0, 0}, {0, 0}, {200, 200});
  picture->gameObject()->AddComponent<Image>();
  RectTransform* label = MakeBox(picture->gameObject(), "Label", {0, 0}, {0, 0}, {50, 50});
  label->gameObject()->AddComponent<Image>();
  label->gameObject()->AddComponent<PointerProbe>()->log = &log;

  Tap({150, 150});  // the picture: only the card handles it
  EXPECT_EQ(log, (std::vector<std::string>{"Card.Down", "Card.Up", "Card.Click"}));
  log.clear();
  Tap({120, 120});  // the label handles its own
  EXPECT_EQ(log, (std::vector<std::string>{"Label.Down", "Label.Up", "Label.Click"}));
  log.clear();
  Tap({450, 450});  // the card has no graphic of its own there
  EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, GraphicsThatDoNotTakeTouchesAreTransparent) {
  int clicks = 0;
  GameObject* canvas = MakeCanvas("Canvas")->gameObject();
  MakeButton(canvas, "Button", {500, 500}, {200, 200}, &clicks);
  // The glow is made after the button and fills the canvas, so it lies on top. It has no click
  // handler, yet it still takes the touch, because the hit is decided by the topmost graphic
  // before a handler is looked for.
  Image* glow = MakeFill(canvas, "Glow")->gameObject()->AddComponent<Image>();

  Tap({500, 500});
  EXPECT_EQ(clicks, 0) << "the glow covers the button";
  glow->raycastTarget = false;
  Tap({500, 500});
  EXPECT_EQ(clicks, 1);
  // Turned back on so that the next tap passes through because of the group and not because of
  // this flag.
  glow->raycastTarget = true;
  glow->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Tap({500, 500});
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, CanvasGroupStopsRaycastsForItsWholeSubtree) {
  int front = 0, back = 0;
  GameObject* canvas = MakeCanvas("Canvas")->gameObject();
  MakeButton(canvas, "Back", {500, 500}, {200, 200}, &back);
  RectTransform* panel = MakeFill(canvas, "Panel");
  MakeButton(panel->gameObject(), "Front", {500, 500}, {100, 100}, &front);
  // The group sits on the panel, not on the button, so the test shows the setting reaching a
  // descendant. With raycasts off, the tap falls through Front to Back, which an earlier sibling
  // of the panel keeps below it.
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();

  group->blocksRaycasts = false;
  Tap({500, 500});
  EXPECT_EQ(front, 0);
  EXPECT_EQ(back, 1);
  group->blocksRaycasts = true;
  Tap({500, 500});
  EXPECT_EQ(front, 1);
}

TEST_F(EventSystemTest, DisabledButtonsSwallowClicksWithoutActing) {
  int front = 0, back = 0;
  GameObject* canvas = MakeCanvas("Canvas")->gameObject();
  MakeButton(canvas, "Back", {500, 500}, {200, 200}, &back);
  RectTransform* panel = MakeFill(canvas, "Panel");
  Button* button = MakeButton(panel->gameObject(), "Front", {500, 500}, {100, 100}, &front);

  // Not being interactable differs from not blocking raycasts: Front is still hit and uses up the
  // tap, so Back under it must stay at 0 as well.
  button->interactable = false;
  Tap({500, 500});
  EXPECT_EQ(front + back, 0);
  button->interactable = true;
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  // The button's own flag is true again here, so the refusal comes from the group on its parent.
  // IsInteractable combines the two, and one false is enough.
  group->interactable = false;
  Tap({500, 500});
  EXPECT_EQ(front + back, 0);
  EXPECT_FALSE(button->IsInteractable());
  group->interactable = true;
  Tap({500, 500});
  EXPECT_EQ(front, 1);
}

TEST_F(EventSystemTest, PressedAndDisabledTints) {
  GameObject* canvas = MakeCanvas("Canvas")->gameObject();
  Button* button = MakeButton(canvas, "Button", {500, 500}, {100, 100}, nullptr);
  Graphic* image = button->TargetGraphic();
  // Brings the tint up to date before the first read. The flags changed further down are plain
  // fields, so they too need a canvas update before their tint is compared, whereas the press and
  // release tints are read with no such call in between.
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(image->rendererColor(), button->colors.normalColor);
  Press({500, 500});
  EXPECT_EQ(image->rendererColor(), button->colors.pressedColor);
  Release({500, 500});
  EXPECT_EQ(image->rendererColor(), button->colors.normalColor);
  button->interactable = false;
  Canvas::ForceUpdateCanvases();  // what drawing does each frame
  EXPECT_EQ(image->rendererColor(), button->colors.disabledColor);
  button->interactable = true;
  button->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(image->rendererColor(), button->colors.disabledColor);
}

TEST_F(EventSystemTest, ListenersThatThrowAreLoggedAndTheOthersRun) {
  LogCapture capture;
  int after = 0;
  Button* button =
      MakeButton(MakeCanvas("Canvas")->gameObject(), "Button", {500, 500}, {100, 100}, nullptr);
  // The throwing listener is added first, so after can reach 1 only if the exception is caught per
  // listener and the loop goes on. It stays attached for the second tap, where the removed
  // listener must leave after at 1.
  button->onClick.AddListener([] { throw std::runtime_error("boom"); });
  const int id = button->onClick.AddListener([&after] { ++after; });
  Tap({500, 500});
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "boom"));
  button->onClick.RemoveListener(id);
  Tap({500, 500});
  EXPECT_EQ(after, 1);
}

TEST_F(EventSystemTest, CanvasWithoutRaycasterIsOnlyDrawn) {
  int clicks = 0;
  Canvas* canvas = MakeCanvas("Canvas");
  MakeButton(canvas->gameObject(), "Button", {500, 500}, {100, 100}, &clicks);
  // The canvas from MakeCanvas carries a raycaster; with it disabled the button can't be hit, and
  // the pointer query must agree.
  canvas->gameObject()->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  Tap({500, 500});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(events_->IsPointerOverGameObject(1));
}

TEST_F(EventSystemTest, PressingSelectsTheControlAndPressingElsewhereClears) {
  GameObject* canvas = MakeCanvas("Canvas")->gameObject();
  Button* button = MakeButton(canvas, "Button", {500, 500}, {100, 100}, nullptr);
  Tap({500, 500});
  EXPECT_EQ(events_->currentSelectedGameObject(), button->gameObject());
  Tap({1500, 900});
  EXPECT_EQ(events_->currentSelectedGameObject(), nullptr);
}

// Touches from the input queue, through the input module: the world's touch handling asks
// IsPointerOverGameObject and must leave UI touches alone from press to release.
TEST_F(EventSystemTest, TouchesOnUiAreReportedFromPressThroughRelease) {
  int clicks = 0;
  MakeButton(MakeCanvas("Canvas")->gameObject(), "Button", {500, 500}, {100, 100}, &clicks);
  engine_.RunFrame();

  Input::InjectTouch(3, TouchAction::Down, {500, 500});
  engine_.RunFrame();
  EXPECT_TRUE(events_->IsPointerOverGameObject(3));
  EXPECT_TRUE(events_->IsPointerOverGameObject());
  EXPECT_FALSE(events_->IsPointerOverGameObject(4));
  Input::InjectTouch(3, TouchAction::Move, {1500, 900});  // off the button, still a UI touch
  engine_.RunFrame();
  EXPECT_TRUE(events_->IsPointerOverGameObject(3));
  // The move and the release are queued together and two frames are run for them. After the second
  // the touch is still reported as on the UI, so code that looks at the release in that frame
  // leaves it alone; one frame later the report ends.
  Input::InjectTouch(3, TouchAction::Move, {505, 500});
  Input::InjectTouch(3, TouchAction::Up, {505, 500});
  engine_.RunFrame();
  engine_.RunFrame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(events_->IsPointerOverGameObject(3)) << "the release frame still belongs to the UI";
  engine_.RunFrame();
  EXPECT_FALSE(events_->IsPointerOverGameObject(3));

  Input::InjectTouch(5, TouchAction::Down, {1500, 900});  // the world, not the UI
  engine_.RunFrame();
  EXPECT_FALSE(events_->IsPointerOverGameObject(5));
}

// The world's touch handling may run before the event system in a frame.
TEST_F(EventSystemTest, AskingBeforeTheEventSystemUpdatesStillKnows) {
  MakeButton(MakeCanvas("Canvas")->gameObject(), "Button", {500, 500}, {100, 100}, nullptr);
  // The fixture's event system is removed and a frame run first, so that its replacement can be
  // created after the asker and update after it. From here on events_ must not be used, which is
  // why the asker goes through EventSystem::current().
  Object::Destroy(events_->gameObject());
  engine_.RunFrame();
  bool seen = false;
  auto* asker = GameObject::Create("World")->AddComponent<Probe>();
  asker->on_update = [&seen](Probe&) {
    // The callback runs in both frames below, and the first has no touch yet, so the answers are
    // joined with or instead of keeping the last.
    seen = seen || EventSystem::current()->IsPointerOverGameObject(7);
  };
  GameObject* es = GameObject::Create("EventSystem");  // updates after the asker
  es->AddComponent<EventSystem>();
  es->AddComponent<StandaloneInputModule>();
  engine_.RunFrame();
  Input::InjectTouch(7, TouchAction::Down, {500, 500});
  engine_.RunFrame();
  EXPECT_TRUE(seen);
}

TEST_F(EventSystemTest, DragOnAScrollViewTakesThePressFromItsButton) {
  int clicks = 0;
  GameObject* canvas = MakeCanvas("Canvas")->gameObject();
  RectTransform* view = MakeBox(canvas, "View", {0, 0}, {100, 100}, {400, 400});
  view->gameObject()->AddComponent<Image>();
  RectTransform* content = MakeBox(view->gameObject(), "Content", {0, 0}, {0, 0}, {1200, 400});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->vertical = false;
  Button* button = MakeButton(content->gameObject(), "Item", {150, 200}, {100, 100}, &clicks);

  // The item's centre is at 100 + 150 = 250 across and 100 + 200 = 300 up. The drag moves the
  // content 100 to the left, taking the button along to x = 150, so the release is still over the
  // pressed button. The missing click therefore shows that the drag cancelled the press, not that
  // the finger left the button.
  Press({250, 300});
  EXPECT_TRUE(button->isPressed());
  Move({200, 300});
  Move({150, 300});
  EXPECT_FALSE(button->isPressed()) << "the drag took the press";
  Release({150, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(content->anchoredPosition(), (Vec2{-100, 0}));
}

}  // namespace
}  // namespace platform::test
