#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "platform/render/render_test_support.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform::test {
namespace {

constexpr ScreenShape kSmall{"Small", 200, 100};

// Draws canvases into a 200x100 offscreen renderer over a black world.
class ImageTest : public ::testing::Test {
 protected:
  explicit ImageTest(std::string assets_root = RC_FIXTURES_DIR)
      : f_(kSmall, std::move(assets_root)) {}

  GameObject* MakeCanvas(int sorting_order = 0) {
    GameObject* go = GameObject::Create("Canvas");
    go->AddComponent<Canvas>()->sortingOrder = sorting_order;
    return go;
  }
  // An image with its lower left corner at `at` (screen pixels).
  Image* MakeImage(GameObject* parent, Vec2 at, Vec2 size, Color color) {
    GameObject* go = GameObject::Create("Image", parent);
    RectTransform* rt = RectTransform::Of(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta(size);
    auto* image = go->AddComponent<Image>();
    image->color = color;
    return image;
  }
  // The drawn colour at a screen point (origin bottom left).
  Color Px(Vec2 p) {
    return f_.renderer().ReadPixel(static_cast<int>(std::floor(p.x)),
                                   f_.renderer().height() - 1 - static_cast<int>(std::floor(p.y)));
  }

  RenderFixture f_;
};

TEST_F(ImageTest, PlainAndSpriteImagesCoverTheirRect) {
  GameObject* canvas = MakeCanvas();
  MakeImage(canvas, {20, 20}, {60, 40}, kRed);
  MakeImage(canvas, {110, 20}, {80, 40}, kWhite)->sprite =
      AssetRef<Sprite>(Sprite::FromTexture(f_.Halves(kRed, kBlue)));
  f_.Frame();
  EXPECT_TRUE(SameColor(Px({50, 40}), kRed));
  EXPECT_TRUE(SameColor(Px({15, 40}), kBlack));
  EXPECT_TRUE(SameColor(Px({85, 40}), kBlack));
  EXPECT_TRUE(SameColor(Px({50, 65}), kBlack));
  EXPECT_TRUE(SameColor(Px({130, 40}), kRed));
  EXPECT_TRUE(SameColor(Px({170, 40}), kBlue));
}

struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  std::vector<Vec2> filled, empty;
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.name;
}

// The image spans (40, 10)-(160, 90), centred on (100, 50).
constexpr Vec2 kLeft{70, 50}, kRight{130, 50}, kBottom{100, 25}, kTop{100, 75};
constexpr Vec2 kUpperLeft{70, 70}, kUpperRight{130, 70}, kLowerLeft{70, 30}, kLowerRight{130, 30};

const FillCase kFills[] = {
    {"HalfFromLeft", Image::FillMethod::Horizontal, 0, true, 0.5f, {kLeft}, {kRight}},
    {"HalfFromRight", Image::FillMethod::Horizontal, 1, true, 0.5f, {kRight}, {kLeft}},
    {"HalfFromBottom", Image::FillMethod::Vertical, 0, true, 0.5f, {kBottom}, {kTop}},
    {"HalfFromTop", Image::FillMethod::Vertical, 1, true, 0.5f, {kTop}, {kBottom}},
    {"QuarterClockwiseFromTop",
     Image::FillMethod::Radial360,
     2,
     true,
     0.25f,
     {kUpperRight},
     {kUpperLeft, kLowerRight, kLowerLeft}},
    {"HalfAnticlockwiseFromBottom",
     Image::FillMethod::Radial360,
     0,
     false,
     0.5f,
     {kUpperRight, kLowerRight},
     {kUpperLeft, kLowerLeft}},
    {"ThreeQuartersClockwiseFromLeft",
     Image::FillMethod::Radial360,
     3,
     true,
     0.75f,
     {kUpperLeft, kUpperRight, kLowerRight},
     {kLowerLeft}},
    {"Nothing", Image::FillMethod::Horizontal, 0, true, 0, {}, {kLeft, kRight}},
};

class FilledImageTest : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FilledImageTest, ShowsItsFraction) {
  const FillCase& c = GetParam();
  Image* image = MakeImage(MakeCanvas(), {40, 10}, {120, 80}, kRed);
  image->type = Image::Type::Filled;
  image->fillMethod = c.method;
  image->fillOrigin = c.origin;
  image->fillClockwise = c.clockwise;
  image->fillAmount = c.amount;
  f_.Frame();
  for (Vec2 p : c.filled)
    EXPECT_TRUE(SameColor(Px(p), kRed)) << p.x << "," << p.y;
  for (Vec2 p : c.empty)
    EXPECT_TRUE(SameColor(Px(p), kBlack)) << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(Fills, FilledImageTest, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageTest, CanvasOrderAndGroupAlpha) {
  GameObject* high = MakeCanvas(1);
  MakeImage(high, {0, 0}, {100, 100}, kBlue);
  GameObject* low = MakeCanvas(0);
  MakeImage(low, {0, 0}, {200, 100}, kRed);
  Image* faded = MakeImage(high, {150, 0}, {50, 100}, kGreen);
  faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  f_.Frame();
  EXPECT_TRUE(SameColor(Px({50, 50}), kBlue));
  EXPECT_TRUE(SameColor(Px({120, 50}), kRed));
  EXPECT_TRUE(SameColor(Px({175, 50}), {0.5f, 0.5f, 0, 1}));  // half green over red
  faded->gameObject()->GetComponent<CanvasGroup>()->alpha = 0;
  f_.Frame();
  EXPECT_TRUE(SameColor(Px({175, 50}), kRed));
}

TEST_F(ImageTest, MaskClipsWhatIsBelowIt) {
  Image* frame = MakeImage(MakeCanvas(), {20, 20}, {50, 50}, kBlue);
  frame->gameObject()->AddComponent<RectMask2D>();
  MakeImage(frame->gameObject(), {10, 10}, {150, 70}, kRed);
  MakeImage(frame->gameObject()->parent(), {150, 20}, {20, 20}, kGreen);  // outside the mask
  f_.Frame();
  EXPECT_TRUE(SameColor(Px({50, 50}), kRed));
  EXPECT_TRUE(SameColor(Px({25, 25}), kBlue));
  EXPECT_TRUE(SameColor(Px({100, 50}), kBlack));
  EXPECT_TRUE(SameColor(Px({160, 30}), kGreen));
}

// Labels need the fonts the build copies into the program's assets.
class CanvasTextTest : public ImageTest {
 protected:
  CanvasTextTest() : ImageTest(RC_ASSETS_DIR) {}
  // White pixels in columns [x0, x1) of the row through y.
  int LitBetween(int x0, int x1, float y) {
    int lit = 0;
    for (int x = x0; x < x1; ++x)
      lit += Px({static_cast<float>(x), y}).r > 0.5f;
    return lit;
  }
};

TEST_F(CanvasTextTest, PlacedByAlignmentAndRasterizedOnlyOnChange) {
  Image* box = MakeImage(MakeCanvas(), {0, 0}, {200, 100}, {0, 0, 0, 0});
  GameObject* go = GameObject::Create("Label", box->gameObject());
  RectTransform* rt = RectTransform::Of(go);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  auto* label = go->AddComponent<Text>();
  label->text = "HHH";
  label->fontSize = 40;
  label->color = kWhite;
  label->alignment = TextAnchor::MiddleCenter;
  f_.Frame();
  ASSERT_TRUE(label->image().texture);
  EXPECT_EQ(LitBetween(0, 40, 50), 0);
  EXPECT_GT(LitBetween(80, 120, 50), 0);

  const Texture* drawn = label->image().texture.get();
  f_.Frame();
  f_.Frame();
  EXPECT_EQ(label->image().texture.get(), drawn) << "an unchanged label keeps its texture";

  label->alignment = TextAnchor::UpperLeft;
  f_.Frame();
  EXPECT_GT(LitBetween(0, 40, 80), 0);
  EXPECT_EQ(LitBetween(160, 200, 80), 0);
  label->text = "HH";
  f_.Frame();
  EXPECT_NE(label->image().texture.get(), drawn);
}

}  // namespace
}  // namespace platform::test
