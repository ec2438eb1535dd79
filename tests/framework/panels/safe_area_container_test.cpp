/*
 * These tests check how insets at the screen's edges become normalised anchors on a box, and how
 * the same area reads in world units. The simulated screen's size and insets are the shared input:
 * a test sets them, then either wakes a container, which applies them at once, or runs a frame,
 * which picks up a change. A screen of zero size gives no usable fraction, so that work is put off
 * to a later frame. Anchors count from the lower left, while insets are given as left, top, right,
 * bottom.
 */
#include "framework/panels/safe_area_container.h"

#include <gtest/gtest.h>

#include "framework/panels/panels_fixture.h"
#include "platform/core/application.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace framework {
namespace {

using platform::GameObject;
using platform::LogLevel;
using platform::RectTransform;
using platform::Screen;
using platform::Vec2;

class SafeAreaContainerTest : public PanelsTest {
 protected:
  // This is a bare box with no container component, for exercising the static Refresh alone.
  static RectTransform* MakeBox() {
    GameObject* go = GameObject::Create("Safe");
    return RectTransform::Of(go);
  }

  static SafeAreaContainer* MakeContainer(bool ignore_x = false, bool ignore_y = false) {
    GameObject* go = GameObject::Create("Safe");
    // The object stays inactive until both ignore flags are set, because the container reads them
    // when it wakes. Adding it to an active object would apply the area with the default flags.
    go->SetActive(false);
    RectTransform::Of(go);
    auto* c = go->AddComponent<SafeAreaContainer>();
    c->ignoreX = ignore_x;
    c->ignoreY = ignore_y;
    go->SetActive(true);
    return c;
  }

  static void ExpectAnchors(const RectTransform* box, Vec2 min, Vec2 max) {
    EXPECT_NEAR(box->anchorMin().x, min.x, 1e-6);
    EXPECT_NEAR(box->anchorMin().y, min.y, 1e-6);
    EXPECT_NEAR(box->anchorMax().x, max.x, 1e-6);
    EXPECT_NEAR(box->anchorMax().y, max.y, 1e-6);
  }
};

TEST_F(SafeAreaContainerTest, AnchorsCoverTheSafeArea) {
  struct Case {
    const char* name;
    int width, height;
    float left, top, right, bottom;  // insets
    bool ignore_x, ignore_y;
    Vec2 min, max;
  };
  // Each anchor is a pixel edge divided by the screen size. With 40 px off the top and 20 px off
  // the bottom of 1536, the lower anchor is 20 / 1536 and the upper one (1536 - 40) / 1536 = 1496
  // / 1536. An ignored axis goes back to the full 0 to 1.
  const Case cases[] = {
      {"whole screen", 1920, 1080, 0, 0, 0, 0, false, false, {0, 0}, {1, 1}},
      {"notch on the left", 2340, 1080, 100, 0, 0, 0, false, false, {100.f / 2340, 0}, {1, 1}},
      {"notch ignored", 2340, 1080, 100, 0, 0, 0, true, false, {0, 0}, {1, 1}},
      {"rounded corners",
       2048,
       1536,
       0,
       40,
       0,
       20,
       false,
       false,
       {0, 20.f / 1536},
       {1, 1496.f / 1536}},
      {"corners ignored", 2048, 1536, 0, 40, 0, 20, false, true, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen::SetSize(c.width, c.height);
    Screen::SetSafeAreaInsets(c.left, c.top, c.right, c.bottom);
    SafeAreaContainer* container = MakeContainer(c.ignore_x, c.ignore_y);
    ExpectAnchors(container->container.Get(), c.min, c.max);
  }
}

TEST_F(SafeAreaContainerTest, FollowsTheSafeAreaWhenItChanges) {
  Screen::SetSize(2340, 1080);
  SafeAreaContainer* container = MakeContainer();
  RectTransform* box = container->container.Get();
  ExpectAnchors(box, {0, 0}, {1, 1});

  // The device turns: the notch is now on the right.
  Screen::SetSafeAreaInsets(0, 0, 100, 0);
  engine.RunFrame();
  ExpectAnchors(box, {0, 0}, {2240.f / 2340, 1});

  // Someone else moved the anchors; an unchanged safe area is not applied again.
  box->SetAnchorMin({0.25f, 0.25f});
  engine.RunFrame();
  // The exact comparison works because nothing should have written the anchor since; a fresh
  // application would have put it back to 0.
  EXPECT_EQ(box->anchorMin(), (Vec2{0.25f, 0.25f}));
}

TEST_F(SafeAreaContainerTest, ScreenWithoutSizeIsAppliedOnALaterFrame) {
  Screen::SetSize(0, 0);
  Screen::SetSafeAreaInsets(100, 0, 0, 0);
  RectTransform* box = MakeBox();
  const Vec2 before_min = box->anchorMin(), before_max = box->anchorMax();
  // With no screen size the call leaves the anchors as they were and keeps the request, which the
  // next frame carries out without a second call.
  SafeAreaContainer::Refresh(box);
  EXPECT_EQ(box->anchorMin(), before_min);
  EXPECT_EQ(box->anchorMax(), before_max);

  // The retry reads the safe area of its own frame.
  Screen::SetSize(2340, 1080);
  Screen::SetSafeAreaInsets(0, 0, 100, 0);
  engine.RunFrame();
  ExpectAnchors(box, {0, 0}, {2240.f / 2340, 1});
}

TEST_F(SafeAreaContainerTest, ComponentCreatedBeforeTheScreenHasASizeCatchesUp) {
  Screen::SetSize(0, 0);
  Screen::SetSafeAreaInsets(100, 0, 0, 0);
  SafeAreaContainer* container = MakeContainer();
  Screen::SetSize(2340, 1080);
  Screen::SetSafeAreaInsets(100, 0, 0, 0);
  // The insets are the same as at creation and only the size has changed, so the container must
  // not treat the earlier attempt as already applied.
  engine.RunFrame();
  ExpectAnchors(container->container.Get(), {100.f / 2340, 0}, {1, 1});
}

TEST_F(SafeAreaContainerTest, WithoutABoxItSaysSoAndStaysIdle) {
  GameObject* go = GameObject::Create("Plain");
  go->AddComponent<SafeAreaContainer>();
  EXPECT_EQ(LogLines(LogLevel::Error, "Cannot apply safe area - no RectTransform found on Plain"),
            1);
  Screen::SetSafeAreaInsets(100, 0, 0, 0);
  engine.RunFrame();
  EXPECT_EQ(go->GetComponent<RectTransform>(), nullptr);
  // The count stays at one after the insets change and a frame runs, so the failed component does
  // not repeat its error. It does not add a RectTransform by itself either.
  EXPECT_EQ(LogLines(LogLevel::Error, "Cannot apply safe area"), 1);
}

TEST_F(SafeAreaContainerTest, SafeAreaInWorldPoints) {
  Screen::SetSize(2340, 1080);
  Screen::SetSafeAreaInsets(100, 0, 0, 0);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform().SetPosition({1, 0, -10});
  cam->AddComponent<platform::Camera>()->isMain = true;  // half-height 5: 108 px a unit
  EXPECT_EQ(SafeAreaContainer::SafeArea(), (platform::PixelRect{100, 0, 2240, 1080}));
  // The camera sits at x = 1 over pixel 1170, the middle of 2340. The left edge at pixel 100 is
  // therefore 1070 px, about 9.91 units, to its left, giving roughly -8.91.
  EXPECT_NEAR(SafeAreaContainer::left(), 1 + (100.f - 1170) / 108, 1e-4);
  EXPECT_NEAR(SafeAreaContainer::right(), 1 + 1170.f / 108, 1e-4);
  EXPECT_NEAR(SafeAreaContainer::bottom(), -5, 1e-4);
  EXPECT_NEAR(SafeAreaContainer::top(), 5, 1e-4);
  // The safe area runs from pixel 100 to 2340, so its middle is pixel 1220, which is 50 px right
  // of the screen's middle.
  EXPECT_NEAR(SafeAreaContainer::CenterSafeAreaWorld().x, 1 + 50.f / 108, 1e-4);
  EXPECT_NEAR(SafeAreaContainer::MinSafeAreaWorld().z, -10, 1e-6);
}

}  // namespace
}  // namespace framework
