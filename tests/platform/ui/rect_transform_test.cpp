/*
 * Checks how anchors, pivot, position and size turn into rectangles, both in a box's own space and
 * in screen pixels, mostly against values worked out by hand. The table-driven test builds a chain
 * of nested boxes under a canvas and measures the innermost; the others cover canvas scaling,
 * screen changes and moves made through the Transform. Layout can be asked for at once through
 * rect() and WorldRect(), or written to the transforms by Canvas::ForceUpdateCanvases() or a
 * frame, and the two must agree. Expected positions assume the fixture's 1920 x 1080 screen unless
 * a test sets another size.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/ui/ui_fixture.h"

namespace platform::test {
namespace {

using RectTransformTest = UiTest;

// The settings of one object, applied as they stand. The size is a size delta: it is added to the
// span between the anchors, so it is the real size when the anchors coincide and usually negative
// for insets when they don't. The position leads from the anchor point to the pivot.
struct Box {
  Vec2 anchorMin, anchorMax, pivot, position, size;
  Vec3 scale{1, 1, 1};
  float rotation = 0;
};

// The local rect is measured from the pivot, so its x and y are minus the pivot times the size:
// 200 x 100 with a centred pivot starts at (-100, -50).
struct LayoutCase {
  const char* name;
  int screen_w, screen_h;
  bool scale_with_screen;  // 1920x1080 reference, Expand
  std::vector<Box> chain;  // outermost first; the last one is measured
  Rect local;              // its rect()
  Rect screen;             // its bounds in screen pixels
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

// In the nested case the panel is 1920 - 200 = 1720 by 1080 - 100 = 980 at (100, 50). Its top
// centre is (960, 1030), the child's pivot lies 10 lower at (960, 1020), and half of 300 to the
// left and 80 down give (810, 940). In the turned case 100 x 50 doubles to 200 x 100, and the
// quarter turn swaps the sides of the screen bounds, while the local rect ignores both.
const LayoutCase kCases[] = {
    {"PointAnchorCentred",
     1920,
     1080,
     false,
     {{{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}}},
     {-100, -50, 200, 100},
     {860, 490, 200, 100}},
    {"LowerLeftPivotOffset",
     1920,
     1080,
     false,
     {{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}},
     {0, 0, 100, 50},
     {10, 20, 100, 50}},
    {"UpperRightPivotInset",
     1920,
     1080,
     false,
     {{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}}},
     {-100, -100, 100, 100},
     {1810, 970, 100, 100}},
    {"StretchWithInsets",
     1920,
     1080,
     false,
     {{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}}},
     {-940, -530, 1880, 1060},
     {20, 10, 1880, 1060}},
    {"BottomBarStretchedAcross",
     1920,
     1080,
     false,
     {{{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 120}}},
     {-960, 0, 1920, 120},
     {0, 0, 1920, 120}},
    {"NestedTopCentreInInsetPanel",
     1920,
     1080,
     false,
     {{{0, 0}, {1, 1}, {0, 0}, {100, 50}, {-200, -100}},
      {{.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -10}, {300, 80}}},
     {-150, -80, 300, 80},
     {810, 940, 300, 80}},
    {"ScaledAndTurnedAroundPivot",
     1920,
     1080,
     false,
     {{{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {2, 2, 1}, 90}},
     {-50, -25, 100, 50},
     {910, 440, 100, 200}},
    {"ScalerHd",
     1920,
     1080,
     true,
     {{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}}},
     {-940, -530, 1880, 1060},
     {20, 10, 1880, 1060}},
    // Wider than the reference: the height decides, so the canvas is 2340 units wide.
    {"ScalerPhone",
     2340,
     1080,
     true,
     {{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}}},
     {-1150, -530, 2300, 1060},
     {20, 10, 2300, 1060}},
    // 4:3: the width decides (scale 16/15), so the canvas is 1920x1440 units.
    {"ScalerTabletCorner",
     2048,
     1536,
     true,
     {{{0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 100}}},
     {0, -100, 200, 100},
     {21.3333f, 1408, 213.3333f, 106.6667f}},
    {"ScalerTabletStretch",
     2048,
     1536,
     true,
     {{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-60, -60}}},
     {-930, -690, 1860, 1380},
     {32, 32, 1984, 1472}},
};

class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, RectAndScreenBounds) {
  const LayoutCase& c = GetParam();
  Screen::SetSize(c.screen_w, c.screen_h);
  Canvas* canvas = MakeCanvas("Canvas");
  if (c.scale_with_screen) {
    // The reference resolution is not set, so the scaled cases rely on the scaler's default.
    // Expand takes the smaller of the two ratios: 2048 / 1920 = 1.0667 against 1536 / 1080 =
    // 1.4222 gives 1.0667. A canvas inset of 30 units then becomes 32 pixels.
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  }
  GameObject* parent = canvas->gameObject();
  RectTransform* rt = nullptr;
  // Each box becomes the parent of the next, so rt ends up at the innermost one, which is what the
  // case describes.
  for (const Box& b : c.chain) {
    GameObject* go = GameObject::Create("Box", parent);
    go->transform().SetLocalScale(b.scale);
    go->transform().SetLocalEulerAngles({0, 0, b.rotation});
    rt = RectTransform::Of(go);
    rt->SetAnchorMin(b.anchorMin);
    rt->SetAnchorMax(b.anchorMax);
    rt->SetPivot(b.pivot);
    rt->SetAnchoredPosition(b.position);
    rt->SetSizeDelta(b.size);
    parent = go;
  }
  const Rect local = rt->rect();
  EXPECT_NEAR(local.x, c.local.x, 1e-3);
  EXPECT_NEAR(local.y, c.local.y, 1e-3);
  EXPECT_NEAR(local.width, c.local.width, 1e-3);
  EXPECT_NEAR(local.height, c.local.height, 1e-3);
  const Rect screen = rt->WorldRect();
  EXPECT_NEAR(screen.x, c.screen.x, 1e-2);
  EXPECT_NEAR(screen.y, c.screen.y, 1e-2);
  EXPECT_NEAR(screen.width, c.screen.width, 1e-2);
  EXPECT_NEAR(screen.height, c.screen.height, 1e-2);

  // The per-frame pass lays out the same way as the on-demand queries.
  Canvas::ForceUpdateCanvases();
  // The local origin is the pivot, so the translation of LocalToWorld is the pivot's screen
  // position, the same point the pass has to store in the transform.
  EXPECT_NEAR(rt->transform().position().x, rt->LocalToWorld().t.x, 1e-2);
  EXPECT_NEAR(rt->transform().position().y, rt->LocalToWorld().t.y, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayoutTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, WorldCornersGoClockwiseFromLowerLeft) {
  // MakeBox uses its anchor as the pivot too, so here (10, 20) is the lower left corner and the
  // opposite one is at (110, 70).
  RectTransform* rt =
      MakeBox(MakeCanvas("Canvas")->gameObject(), "Box", {0, 0}, {10, 20}, {100, 50});
  Vec3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_EQ(c[0], (Vec3{10, 20, 0}));
  EXPECT_EQ(c[1], (Vec3{10, 70, 0}));
  EXPECT_EQ(c[2], (Vec3{110, 70, 0}));
  EXPECT_EQ(c[3], (Vec3{110, 20, 0}));
}

TEST_F(RectTransformTest, CanvasRectIsScreenOverScaleFactor) {
  Screen::SetSize(2048, 1536);
  Canvas* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  // The width ratio is the smaller one and wins. Dividing the screen by it gives 2048 / 1.0667 =
  // 1920 and 1536 / 1.0667 = 1440 units. Switching the mode back takes effect on the next query,
  // with no frame in between.
  EXPECT_NEAR(canvas->scaleFactor(), 2048.f / 1920.f, 1e-5);
  const Rect r = canvas->gameObject()->GetComponent<RectTransform>()->rect();
  EXPECT_NEAR(r.width, 1920, 1e-2);
  EXPECT_NEAR(r.height, 1440, 1e-2);
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  EXPECT_EQ(canvas->scaleFactor(), 1);
}

// The framework parents its service canvas to a container object: the canvas still covers
// the screen, and world positions of UI objects are still screen pixels.
TEST_F(RectTransformTest, CanvasUnderMovedParentStillCoversScreen) {
  GameObject* holder = GameObject::Create("Container");
  holder->transform().SetLocalPosition({-300, 40, 0});
  holder->transform().SetLocalScale({2, 2, 1});
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->gameObject()->SetParent(holder, false);
  // Anchor and pivot are the upper right corner, so that corner belongs at (1910, 1070) and the
  // box starts at (1810, 970). If the holder's offset or its scale of 2 leaked in, both the place
  // and the size would be off.
  RectTransform* rt = MakeBox(canvas->gameObject(), "Box", {1, 1}, {-10, -10}, {100, 100});
  EXPECT_EQ(rt->WorldRect(), (Rect{1810, 970, 100, 100}));
  Canvas::ForceUpdateCanvases();
  const Vec3 p = rt->transform().position();
  EXPECT_NEAR(p.x, 1910, 1e-2);
  EXPECT_NEAR(p.y, 1070, 1e-2);
}

TEST_F(RectTransformTest, AnchoredPositionHoldsWhenTheScreenChanges) {
  RectTransform* panel = MakeFill(MakeCanvas("Canvas")->gameObject(), "Panel");
  RectTransform* badge = MakeBox(panel->gameObject(), "Badge", {1, .5f}, {-50, 0}, {20, 20});
  EXPECT_NEAR(badge->WorldRect().xMax(), 1920 - 50, 1e-3);
  Screen::SetSize(2340, 1080);
  // WorldRect is worked out when asked, but the transform's position, checked last, needs the
  // layout of a frame to follow the new width.
  engine_.RunFrame();
  EXPECT_EQ(badge->anchoredPosition(), (Vec2{-50, 0}));
  EXPECT_NEAR(badge->WorldRect().xMax(), 2340 - 50, 1e-3);
  EXPECT_NEAR(badge->transform().position().x, 2340 - 50, 1e-3);
}

// Tweens and game code may move a UI object through its Transform; the layout keeps the move.
TEST_F(RectTransformTest, TransformMovesCarryIntoAnchoredPosition) {
  RectTransform* rt =
      MakeBox(MakeCanvas("Canvas")->gameObject(), "Box", {.5f, .5f}, {0, 0}, {10, 10});
  rt->transform().SetPosition({1000, 600, 0});  // screen pixels
  // The update takes up the move: the anchor point is the screen centre (960, 540), so (1000, 600)
  // becomes the offset (40, 60). The other direction needs no update, as setting (-10, 0) gives a
  // position of (950, 540) at once.
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{40, 60}));
  EXPECT_EQ(rt->WorldRect().center(), (Vec2{1000, 600}));
  rt->SetAnchoredPosition({-10, 0});
  EXPECT_EQ(rt->transform().position(), (Vec3{950, 540, 0}));
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
  RectTransform* rt = MakeFill(MakeCanvas("Canvas")->gameObject(), "Panel");
  // The offsets are the distances of the lower left and upper right corners from their anchors. On
  // a 1920 x 1080 parent that leaves 1920 - 10 - 30 = 1880 by 1080 - 20 - 40 = 1020.
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  EXPECT_EQ(rt->WorldRect(), (Rect{10, 20, 1880, 1020}));
  EXPECT_EQ(rt->offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(rt->offsetMax(), (Vec2{-30, -40}));

  RectTransform* bar = MakeBox(rt->gameObject(), "Bar", {0, 0}, {0, 0}, {10, 10});
  bar->SetAnchorMax({.5f, 0});  // spans half the panel's width
  // The anchors already span half of 1880, which is 940, so reaching a width of 100 takes a size
  // delta of -840.
  bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(bar->rect().width, 100, 1e-3);
  EXPECT_NEAR(bar->sizeDelta().x, 100 - 940, 1e-3);
}

}  // namespace
}  // namespace platform::test
