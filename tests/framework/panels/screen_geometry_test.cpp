/*
 * Checks the world-space geometry derived from a camera and the screen size: view bounds, objects
 * aligned to view edges, and cameras resized to suit a screen shape. Each test sets the screen
 * size, builds a camera and compares the results with values worked out from half-height times
 * aspect ratio. Screen size and the set of cameras are shared state, so loops that build a camera
 * on each turn destroy it and run a frame before the next. Components are configured on inactive
 * objects and activated last, because some apply their settings on waking.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/panels/alignment.h"
#include "framework/panels/camera_view_box.h"
#include "framework/panels/get_screen.h"
#include "framework/panels/panels_fixture.h"
#include "framework/panels/safe_area_alignment.h"
#include "framework/panels/smart_aspect_ratio.h"
#include "platform/core/application.h"
#include "platform/render/camera.h"

namespace framework {
namespace {

using platform::Camera;
using platform::GameObject;
using platform::Screen;
using platform::Vec3;

struct ScreenSize {
  int width, height;
};

class ScreenGeometryTest : public PanelsTest {
 protected:
  // An orthographic camera of half-height `size` at `position`.
  static Camera* MakeCamera(const std::string& name, Vec3 position, float size, bool main) {
    // The name matters as well as the flag, because FindCamera goes by both.
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* camera = go->AddComponent<Camera>();
    camera->orthographicSize = size;
    camera->isMain = main;
    return camera;
  }

  // An object placed at `start` whose component T, set up by `configure`, wakes only then.
  template <class T, class Configure>
  static T* MakeSwitchedOn(Vec3 start, Configure configure) {
    GameObject* go = GameObject::Create("Aligned");
    // An active object would wake the component inside AddComponent, before its position and
    // settings are in place.
    go->SetActive(false);
    go->transform().SetPosition(start);
    T* component = go->AddComponent<T>();
    configure(*component);
    go->SetActive(true);
    return component;
  }
};

TEST_F(ScreenGeometryTest, FindCameraPrefersMainThenTheNameThenTheFirst) {
  EXPECT_EQ(GetScreen::FindCamera(), nullptr);
  // Without a camera the measurements fall back to zero, so they can be read before a scene has
  // one.
  EXPECT_EQ(GetScreen::width(), 0.f);

  // Each camera added here outranks those before it: the first wins while alone, then loses to the
  // one named "Main Camera", which loses to the one flagged as main.
  Camera* first = MakeCamera("Overlay", {}, 5, false);
  EXPECT_EQ(GetScreen::FindCamera(), first);
  Camera* named = MakeCamera("Main Camera", {}, 5, false);
  EXPECT_EQ(GetScreen::FindCamera(), named);
  Camera* main = MakeCamera("World", {}, 5, true);
  EXPECT_EQ(GetScreen::FindCamera(), main);
  // A disabled camera drops out of the search even when flagged as main, so the choice falls back
  // to the name.
  main->SetEnabled(false);
  EXPECT_EQ(GetScreen::FindCamera(), named);
}

TEST_F(ScreenGeometryTest, ViewBoundsFollowTheCameraAndTheScreenShape) {
  Screen::SetSize(2340, 1080);
  Camera* camera = MakeCamera("Main Camera", {2, -1, -10}, 4, true);
  // Half-height 4 on a 2340 by 1080 screen gives a half-width of about 8.667, so the view runs
  // from about -6.667 to 10.667 around the camera's x of 2. Vertically it runs from -5 to 3 around
  // -1.
  const float half_width = 4.f * 2340.f / 1080.f;
  EXPECT_FLOAT_EQ(GetScreen::left(), 2 - half_width);
  EXPECT_FLOAT_EQ(GetScreen::right(), 2 + half_width);
  EXPECT_FLOAT_EQ(GetScreen::bottom(), -5);
  EXPECT_FLOAT_EQ(GetScreen::top(), 3);
  EXPECT_FLOAT_EQ(GetScreen::width(), 2 * half_width);
  EXPECT_FLOAT_EQ(GetScreen::height(), 8);
  EXPECT_FLOAT_EQ(GetScreen::MinWorld(camera).z, -10);
  EXPECT_FLOAT_EQ(GetScreen::MaxWorld(camera).z, -10);

  // Pixels count from the bottom left, so the full width and height name the top right corner of
  // the view.
  const Vec3 corner = GetScreen::ScreenToWorldPoint({2340, 1080, 10});
  EXPECT_NEAR(corner.x, GetScreen::right(), 1e-4);
  EXPECT_NEAR(corner.y, GetScreen::top(), 1e-4);
  const Vec3 back = GetScreen::WorldToScreenPoint(corner);
  // A world unit covers 135 pixels here (1080 / 8), so a hundredth of a pixel is about as strict
  // as the 1e-4 used for world units.
  EXPECT_NEAR(back.x, 2340, 1e-2);
  EXPECT_NEAR(back.y, 1080, 1e-2);
}

TEST_F(ScreenGeometryTest, LeftAlignmentStaysInsideTheLeftEdgeOnEveryScreen) {
  for (ScreenSize s : {ScreenSize{1920, 1080}, {2340, 1080}, {2048, 1536}, {1080, 1920}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    Screen::SetSize(s.width, s.height);
    // The camera stands off the origin, so code that ignores its position fails. At 1920 by 1080
    // the left edge is about 3 - 8.889 = -5.889, which puts the object at -5.389.
    Camera* camera = MakeCamera("Main Camera", {3, 1, -10}, 5, true);
    Alignment* a = MakeSwitchedOn<Alignment>({7, 2, 4}, [](Alignment& a) {
      a.hAlign = hAlignment::left;
      a.xOffset = 0.5f;
    });
    const Vec3 p = a->transform().position();
    EXPECT_FLOAT_EQ(p.x, GetScreen::left() + 0.5f);
    EXPECT_FLOAT_EQ(p.y, 2) << "vAlign none keeps y";
    EXPECT_FLOAT_EQ(p.z, 4);
    // The frame carries out the destruction; otherwise the next turn could find this camera
    // instead of its own.
    platform::Object::Destroy(camera->gameObject());
    engine.RunFrame();
  }
}

TEST_F(ScreenGeometryTest, EveryAlignmentKindAndItsInverse) {
  Screen::SetSize(2340, 1080);
  const Camera* camera = MakeCamera("Main Camera", {1, 2, -10}, 5, true);
  const float half_width = 5.f * 2340.f / 1080.f;
  const Vec3 start{0.25f, -0.5f, 3};
  struct Case {
    hAlignment h;
    vAlignment v;
    float x, y;  // the offsets
    float expected_x, expected_y;
  };
  // The view spans about -9.833 to 11.833 across and -3 to 7 up. Edge and center kinds add the
  // offset in world units, so left with 1 gives about -8.833. The centerRelative kinds take it as
  // a share of the half size: 0.5 gives 1 + 5.417, and -1 lands on the bottom edge at -3. With
  // none, the offsets of 9 are ignored.
  const Case cases[] = {
      {hAlignment::left, vAlignment::top, 1, -1, 1 - half_width + 1, 7 - 1},
      {hAlignment::center, vAlignment::center, 0.5f, 0.5f, 1.5f, 2.5f},
      {hAlignment::right, vAlignment::bottom, -2, 1.5f, 1 + half_width - 2, -3 + 1.5f},
      {hAlignment::centerRelative, vAlignment::centerRelative, 0.5f, -1, 1 + half_width / 2, -3},
      {hAlignment::none, vAlignment::none, 9, 9, start.x, start.y},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.h));
    const Vec3 p = Alignment::CalculatePosition(start, camera, c.h, c.v, c.x, c.y);
    EXPECT_NEAR(p.x, c.expected_x, 1e-4);
    EXPECT_NEAR(p.y, c.expected_y, 1e-4);
    EXPECT_EQ(p.z, start.z);
    // The inverse must give back the offsets that went in. For none there is nothing to measure
    // from, so it returns 0 and not the 9 that was passed.
    const platform::Vec2 o = Alignment::CalculateOffsetForPosition(p, camera, c.h, c.v);
    EXPECT_NEAR(o.x, c.h == hAlignment::none ? 0 : c.x, 1e-4);
    EXPECT_NEAR(o.y, c.v == vAlignment::none ? 0 : c.y, 1e-4);
  }
}

TEST_F(ScreenGeometryTest, RelativeOverridesTheKindsAndLateApplyWaitsForStart) {
  Screen::SetSize(1920, 1080);
  MakeCamera("Main Camera", {0, 0, -10}, 5, true);
  Alignment* a = MakeSwitchedOn<Alignment>({0, 0, 0}, [](Alignment& a) {
    a.awakeApply = false;
    a.relative = true;
    a.hAlign = hAlignment::left;
    a.xOffset = -0.5f;
    a.yOffset = 0.5f;
  });
  // With awakeApply off, activation leaves the object where it was; the first frame moves it.
  EXPECT_EQ(a->transform().position(), (Vec3{0, 0, 0}));
  engine.RunFrame();
  // The relative flag overrides hAlign left: -0.5 of the half-width 8.889 is about -4.444, half
  // way to the left edge. Vertically 0.5 of 5 gives 2.5.
  EXPECT_NEAR(a->transform().position().x, GetScreen::left() / 2, 1e-4);
  EXPECT_NEAR(a->transform().position().y, 2.5f, 1e-4);

  // The authoring aid turns a position back into the same relative offsets.
  a->xOffset = a->yOffset = 0;
  a->relative = false;
  // Offsets and flag were cleared first, so the values checked below can come only from the
  // object's current position.
  a->GetRelativePosition();
  EXPECT_TRUE(a->relative);
  EXPECT_NEAR(a->xOffset, -0.5f, 1e-5);
  EXPECT_NEAR(a->yOffset, 0.5f, 1e-5);
}

TEST_F(ScreenGeometryTest, SafeAreaAlignmentUsesTheNotchFreePart) {
  Screen::SetSize(2340, 1080);
  // The first inset is the left one: a notch 100 pixels wide.
  Screen::SetSafeAreaInsets(100, 0, 0, 0);
  const Camera* camera = MakeCamera("Main Camera", {0, 0, -10}, 5, true);
  // Ten world units fill 1080 pixels, so a unit is 108 pixels and the notch takes about 0.926
  // units. The whole view starts at about -10.833.
  const float ppu = 1080.f / 10.f;
  const float view_left = -2340.f / 2 / ppu;
  using H = SafeAreaAlignment::hAlignment;
  using V = SafeAreaAlignment::vAlignment;

  SafeAreaAlignment* a = MakeSwitchedOn<SafeAreaAlignment>({0, 0, 1}, [](SafeAreaAlignment& a) {
    a.hAlign = H::left;
    a.vAlign = V::top;
    a.xOffset = 0.5f;
    a.yOffset = -0.5f;
  });
  // About -10.833 + 0.926 + 0.5 = -9.407. The top has no inset, so y is simply 5 - 0.5.
  EXPECT_NEAR(a->transform().position().x, view_left + 100 / ppu + 0.5f, 1e-4);
  EXPECT_NEAR(a->transform().position().y, 4.5f, 1e-4);

  // The safe area's centre moves right by half the notch.
  Vec3 p = SafeAreaAlignment::CalculatePosition({0, 0, 0}, camera, H::center, V::none, 0, 0, true);
  EXPECT_NEAR(p.x, 50 / ppu, 1e-4);
  // The last argument chooses the area: false ignores the notch and gives the edges of the whole
  // view.
  p = SafeAreaAlignment::CalculatePosition({0, 0, 0}, camera, H::left, V::bottom, 0, 0, false);
  EXPECT_NEAR(p.x, view_left, 1e-4);
  EXPECT_NEAR(p.y, -5, 1e-4);
  // Offsets always measure from the whole view.
  const platform::Vec2 o =
      SafeAreaAlignment::CalculateOffsetForPosition({0, 0, 0}, camera, H::left, V::top);
  // From the view's left edge to 0 is about 10.833; the notch is not subtracted. An offset found
  // this way therefore does not lead back to the same place when applied with the safe area on.
  EXPECT_NEAR(o.x, -view_left, 1e-4);
  EXPECT_NEAR(o.y, -5, 1e-4);
}

TEST_F(ScreenGeometryTest, SmartAspectRatioFitsTheCameraAtStartAndForEveryNewScreenSize) {
  // Expected half-heights from size x c / (aspect + (1 - type / 2) x (c - aspect)), size 5.
  struct Case {
    int width, height;
    float expected;
  };
  // Half way means dividing by the mean of the two aspects: for 13:6 against 16:9 that mean is
  // 71/36, and 5 x 16/9 / (71/36) = 320/71, about 4.507. For 16:10 the divisor is the screen's own
  // aspect, so 5 x 16/9 / 1.6 = 50/9, about 5.556.
  const Case cases[] = {
      {2340, 1080, 320.f / 71.f},      // 13:6, half way
      {1920, 1080, 5},                 // 16:9 as authored
      {2048, 1536, 40.f / 7.f},        // 4:3, half way
      {1280, 800, 50.f / 9.f},         // 16:10, the authored width kept
      {1080, 2340, 18720.f / 3408.f},  // portrait 13:6 against 9:16
      {1800, 1000, 5},                 // between 16:9 and 18:9: the 16:9 row keeps it
      {1280, 1024, 5},                 // narrower than every row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);
    GameObject* go = GameObject::Create("Main Camera");
    go->SetActive(false);
    auto* camera = go->AddComponent<Camera>();
    go->AddComponent<SmartAspectRatio>();
    go->SetActive(true);
    EXPECT_NEAR(camera->orthographicSize, c.expected, 1e-4);
    // A second fit on top of the first would shrink 4.507 to about 4.063, so this frame checks
    // that the fit is not applied to its own result.
    engine.RunFrame();
    EXPECT_NEAR(camera->orthographicSize, c.expected, 1e-4) << "the same screen: no change";
    platform::Object::Destroy(go);
    engine.RunFrame();
  }
  // A window resized to each shape in turn fits as a fresh start at that size would, from the
  // authored size every time (not from the last fit).
  Screen::SetSize(1920, 1080);
  GameObject* go = GameObject::Create("Main Camera");
  auto* camera = go->AddComponent<Camera>();
  go->AddComponent<SmartAspectRatio>();
  engine.RunFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE("resized to " + std::to_string(c.width) + "x" + std::to_string(c.height));
    // The order of the cases matters: after 13:6 has brought the size to about 4.507, the 16:9
    // case must bring back exactly 5.
    Screen::SetSize(c.width, c.height);
    engine.RunFrame();
    EXPECT_NEAR(camera->orthographicSize, c.expected, 1e-4);
  }
}

TEST_F(ScreenGeometryTest, ACameraViewBoxShowsItsBoxWholeOnEveryScreenShape) {
  const platform::Vec2 box{18, 9};  // 2:1
  EXPECT_FLOAT_EQ(CameraViewBox::SizeForBox(box, 2), 4.5f) << "exactly the box";
  EXPECT_FLOAT_EQ(CameraViewBox::SizeForBox(box, 2340.f / 1080), 4.5f) << "wider: its height";
  // The size is the larger of half the box's height, 4.5, and half its width divided by the
  // aspect. At 16:9 that is 9 / (16/9) = 5.0625, and at 4:3 it is 6.75.
  EXPECT_FLOAT_EQ(CameraViewBox::SizeForBox(box, 16.f / 9), 9 * 9.f / 16) << "squarer: its width";
  EXPECT_FLOAT_EQ(CameraViewBox::SizeForBox(box, 4.f / 3), 6.75f);

  Screen::SetSize(1920, 1080);
  // An object pinned to the view's left edge follows the view when the window changes shape,
  // though it came before the camera: the view is fitted first.
  GameObject* pinned = MakeSwitchedOn<Alignment>({0, 0, 0}, [](Alignment& a) {
                         a.hAlign = hAlignment::left;
                         a.xOffset = 0.5f;
                       })->gameObject();
  GameObject* go = GameObject::Create("Main Camera");
  go->SetActive(false);
  // The depth is set before the fit because centering on the box should move the camera in x and y
  // and leave z alone, as checked in the loop.
  go->transform().SetPosition({0, 0, -10});
  auto* camera = go->AddComponent<Camera>();
  auto* fit = go->AddComponent<CameraViewBox>();
  fit->center = {-0.5f, 0.25f};
  fit->size = box;
  go->SetActive(true);
  engine.RunFrame();
  for (const ScreenSize size : {ScreenSize{2340, 1080}, {1024, 768}, {900, 900}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Screen::SetSize(size.width, size.height);
    engine.RunFrame();
    // The box spans -9.5 to 8.5 across and -4.25 to 4.75 up, and the view must reach at least that
    // far on each side. At 1024 by 768 the size is 6.75, so the width matches exactly and the
    // height has room to spare; the tolerance covers rounding in the exact direction.
    EXPECT_LE(GetScreen::left(), -0.5f - 9 + 1e-4);
    EXPECT_GE(GetScreen::right(), -0.5f + 9 - 1e-4);
    EXPECT_LE(GetScreen::bottom(), 0.25f - 4.5f + 1e-4);
    EXPECT_GE(GetScreen::top(), 0.25f + 4.5f - 1e-4);
    EXPECT_NEAR(camera->transform().position().z, -10, 1e-6);
    // Checked after a single frame, so the alignment must already have used the new view and not
    // the one from before the resize.
    EXPECT_NEAR(pinned->transform().position().x, GetScreen::left() + 0.5f, 1e-4);
  }
}

TEST_F(ScreenGeometryTest, SizeForAspectSpansHeightToWidth) {
  const float c = 16.f / 9.f, aspect = 2.f;
  // Type 0 keeps the height, so the size stays 5. Type 2 keeps the authored width and gives about
  // 4.444. Type 1 divides by the mean aspect, 1.889, and gives about 4.706.
  EXPECT_FLOAT_EQ(SmartAspectRatio::SizeForAspect(5, aspect, 0, c), 5);
  EXPECT_FLOAT_EQ(SmartAspectRatio::SizeForAspect(5, aspect, 2, c), 5 * c / aspect);
  EXPECT_FLOAT_EQ(SmartAspectRatio::SizeForAspect(5, aspect, 1, c), 5 * c / ((aspect + c) / 2));
}

}  // namespace
}  // namespace framework
