/*
 * Draws canvases with images and labels into a small offscreen renderer and judges them chiefly by
 * the colours of single pixels. A test builds its objects with MakeCanvas and MakeImage, runs
 * f_.Frame() and then reads points through Px. A change to size, alpha or text needs another frame
 * before it can be seen. The fill cases run from a table of sample points, and the label tests
 * reuse the fixture with another assets root.
 */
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

// At this size canvas units and screen pixels coincide in these tests, so rects and sample points
// share one set of coordinates.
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
    // With both anchors and the pivot at the lower left, the size delta is the full size and the
    // position counts from the parent's lower left corner. For a nested image `at` is therefore
    // relative to the parent: {10, 10} inside a parent at {20, 20} starts at (30, 30).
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
    // The renderer counts rows from the top, so y is flipped: in a height of 100, y = 40 reads row
    // 59. Flooring picks the pixel that contains the point.
    return f_.renderer().ReadPixel(static_cast<int>(std::floor(p.x)),
                                   f_.renderer().height() - 1 - static_cast<int>(std::floor(p.y)));
  }

  RenderFixture f_;
};

TEST_F(ImageTest, PlainAndSpriteImagesCoverTheirRect) {
  GameObject* canvas = MakeCanvas();
  MakeImage(canvas, {20, 20}, {60, 40}, kRed);
  // White leaves the sprite's own colours unchanged. The rect runs from x = 110 to 190, so the
  // halves meet at 150, between the samples at 130 and 170.
  MakeImage(canvas, {110, 20}, {80, 40}, kWhite)->sprite =
      AssetRef<Sprite>(Sprite::FromTexture(f_.Halves(kRed, kBlue)));
  f_.Frame();
  EXPECT_TRUE(SameColor(Px({50, 40}), kRed));
  // The red rect spans x 20 to 80 and y 20 to 60; this point and the next two lie five pixels
  // outside its left, right and top edges.
  EXPECT_TRUE(SameColor(Px({15, 40}), kBlack));
  EXPECT_TRUE(SameColor(Px({85, 40}), kBlack));
  EXPECT_TRUE(SameColor(Px({50, 65}), kBlack));
  EXPECT_TRUE(SameColor(Px({130, 40}), kRed));
  EXPECT_TRUE(SameColor(Px({170, 40}), kBlue));
}

// A 40 x 40 picture with a different colour in every pixel, so any scaling shows.
std::shared_ptr<Sprite> Patterned(RenderFixture& f, const SliceBorder& border) {
  constexpr int kSide = 40;
  std::vector<uint8_t> px(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      uint8_t* p = &px[(y * kSide + x) * 4];
      // Red depends on the column alone and green on the row alone. The largest value is 39 * 6 =
      // 234, so neither wraps around in its byte.
      p[0] = static_cast<uint8_t>(x * 6), p[1] = static_cast<uint8_t>(y * 6);
      p[2] = static_cast<uint8_t>((x * 7 + y * 13) % 256), p[3] = 255;
    }
  auto sprite = Sprite::FromTexture(f.renderer().CreateTexture(kSide, kSide, px.data()), 100);
  sprite->SetBorder(border);
  return sprite;
}

TEST_F(ImageTest, SlicedImagesKeepTheirCornersAtEverySize) {
  // In the order left, bottom, right, top, as the corner loops below use them: 12 x 10 pixels at
  // the lower left and 8 x 6 at the upper right.
  const SliceBorder frame{12, 10, 8, 6};
  Image* image = MakeImage(MakeCanvas(), {10, 5}, {40, 40}, kWhite);
  // The sprite gets an empty border, so the frame can come only from the image's own border.
  image->sprite = AssetRef<Sprite>(Patterned(f_, {}));
  image->type = Image::Type::Sliced;
  image->border = frame;
  // Corner blocks, measured from the image's lower left (x, y) and upper right (-x, -y).
  auto corners = [&](Vec2 size) {
    // Collects 120 + 48 colours in a fixed order, so the same index means the same pixel of the
    // art at whatever size. The half pixel aims at pixel centres.
    std::vector<Color> out;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x)
        out.push_back(Px({10.5f + x, 5.5f + y}));
    // Counts inwards from the far corner: at width 40, x = 1 samples 10 + 40 - 1 + 0.5 = 49.5, the
    // image's last column.
    for (int y = 1; y <= 6; ++y)
      for (int x = 1; x <= 8; ++x)
        out.push_back(Px({10 + size.x - x + 0.5f, 5 + size.y - y + 0.5f}));
    return out;
  };
  image->rectTransform()->SetSizeDelta({40, 40});  // the native size: nothing stretches
  f_.Frame();
  const std::vector<Color> native = corners({40, 40});
  // Sizes above the native one, and one narrower than the art. Even 24 leaves room for the 12 + 8
  // pixels of the side borders.
  for (Vec2 size : {Vec2{70, 50}, Vec2{180, 90}, Vec2{24, 80}}) {
    SCOPED_TRACE(size.x);
    image->rectTransform()->SetSizeDelta(size);
    f_.Frame();
    const std::vector<Color> now = corners(size);
    for (size_t i = 0; i < now.size(); ++i)
      ASSERT_TRUE(SameColor(now[i], native[i], 0.01f)) << "corner pixel " << i;
  }
  // An edge stretches along its length only: the left edge keeps the art's columns (red
  // counts the column).
  for (int x = 0; x < 12; ++x)
    EXPECT_NEAR(Px({10.5f + x, 50}).r, native[x].r, 0.01f) << "column " << x;

  // A rect narrower than both corners shrinks them alike instead of folding them over.
  image->rectTransform()->SetSizeDelta({10, 8});
  f_.Frame();
  // Width 10 is less than 12 + 8 and height 8 less than 10 + 6. The rect ends at x = 20, so the
  // first point must be drawn, while the second, just past the edge, must stay black.
  EXPECT_FALSE(SameColor(Px({12, 7}), kBlack));
  EXPECT_TRUE(SameColor(Px({21, 7}), kBlack));
}

TEST_F(ImageTest, SlicedPiecesMeetWithoutSeamsAtFractionalPlaces) {
  // Both halves are red, so a gap or a blended joint between the pieces shows as a darker pixel on
  // the black world.
  auto sprite = Sprite::FromTexture(f_.Halves(kRed, kRed, 40, 40), 100);
  sprite->SetBorder({12, 12, 12, 12});
  Image* image = MakeImage(MakeCanvas(), {10.3f, 5.6f}, {101.7f, 63.3f}, kWhite);
  image->sprite = AssetRef<Sprite>(sprite);
  f_.Frame();
  // The rect covers about x 10.3 to 112 and y 5.6 to 68.9. The loops stay inside that, away from
  // the partly covered pixels at the rim.
  for (int y = 8; y < 67; ++y)
    for (int x = 12; x < 110; ++x)
      ASSERT_TRUE(SameColor(Px({x + 0.5f, y + 0.5f}), kRed, 0.02f)) << x << ", " << y;
}

TEST_F(ImageTest, ArtThatDeclaresAFrameIsNeverStretchedThroughIt) {
  // A Simple image takes the sprite's own frame; a Filled one draws its fraction as before.
  Image* simple = MakeImage(MakeCanvas(), {10, 5}, {150, 90}, kWhite);
  simple->sprite = AssetRef<Sprite>(Patterned(f_, {12, 10, 8, 6}));
  EXPECT_EQ(simple->SliceFrame(), (SliceBorder{12, 10, 8, 6}));
  simple->type = Image::Type::Filled;
  // Filled ignores the frame that the sprite still declares.
  EXPECT_TRUE(simple->SliceFrame().empty());
  simple->type = Image::Type::Sliced;
  // Under Sliced, the image's own border takes precedence over the sprite's.
  simple->border = {4, 4, 4, 4};
  EXPECT_EQ(simple->SliceFrame(), (SliceBorder{4, 4, 4, 4}));
}

// One row of the fill table. Points in `filled` must show the image's red and points in `empty`
// the black world behind it.
struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  std::vector<Vec2> filled, empty;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FillCase. Failures then print the case name and not the raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.name;
}

// The image spans (40, 10)-(160, 90), centred on (100, 50).
constexpr Vec2 kLeft{70, 50}, kRight{130, 50}, kBottom{100, 25}, kTop{100, 75};
// One point per quadrant, 30 pixels across and 20 up or down from the centre, clear of the lines
// where a quarter, half or three-quarter sweep ends.
constexpr Vec2 kUpperLeft{70, 70}, kUpperRight{130, 70}, kLowerLeft{70, 30}, kLowerRight{130, 30};

// The origin's meaning depends on the method: 0 and 1 are left and right for Horizontal, bottom
// and top for Vertical, while in Radial360 0 is the bottom, 2 the top and 3 the left. Half a turn
// anticlockwise from the bottom passes the right side and ends at the top, so both right quadrants
// are filled.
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
  // Must match the rect the sample points were chosen for: (40, 10) plus (120, 80) gives (160,
  // 90).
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

// The case name becomes part of the test's name, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Fills, FilledImageTest, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageTest, CanvasOrderAndGroupAlpha) {
  // The canvas with the higher order is created first, so blue can win over red only through
  // sortingOrder and not through creation order.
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
  // At zero the image adds nothing, and the red of the lower canvas shows unmixed.
  faded->gameObject()->GetComponent<CanvasGroup>()->alpha = 0;
  f_.Frame();
  EXPECT_TRUE(SameColor(Px({175, 50}), kRed));
}

TEST_F(ImageTest, MaskClipsWhatIsBelowIt) {
  Image* frame = MakeImage(MakeCanvas(), {20, 20}, {50, 50}, kBlue);
  frame->gameObject()->AddComponent<RectMask2D>();
  // Starts at (30, 30) on screen and would reach x = 180, but the mask ends at x = 70. Hence red
  // at (50, 50), the frame's own blue at (25, 25) outside the child, and black at (100, 50).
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
    // Each comparison adds 0 or 1. Red alone is enough to recognise white text on black.
    int lit = 0;
    for (int x = x0; x < x1; ++x)
      lit += Px({static_cast<float>(x), y}).r > 0.5f;
    return lit;
  }
  // A label covering `box` exactly.
  static Text* LabelFilling(Image* box) {
    GameObject* go = GameObject::Create("Label", box->gameObject());
    RectTransform* rt = RectTransform::Of(go);
    // Anchors at opposite corners with a zero size delta make the label follow its parent's size.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    return go->AddComponent<Text>();
  }
};

TEST_F(CanvasTextTest, PlacedByAlignmentAndRasterizedOnlyOnChange) {
  // A fully transparent box gives the label its rect without adding pixels that would be counted.
  Image* box = MakeImage(MakeCanvas(), {0, 0}, {200, 100}, {0, 0, 0, 0});
  auto* label = LabelFilling(box);
  label->text = "HHH";
  label->fontSize = 40;
  label->color = kWhite;
  label->alignment = TextAnchor::MiddleCenter;
  f_.Frame();
  ASSERT_TRUE(label->image().texture);
  EXPECT_EQ(LitBetween(0, 40, 50), 0);
  EXPECT_GT(LitBetween(80, 120, 50), 0);

  // Kept only to compare identity: the same address after two idle frames means the label was not
  // rasterized again.
  const Texture* drawn = label->image().texture.get();
  f_.Frame();
  f_.Frame();
  EXPECT_EQ(label->image().texture.get(), drawn) << "an unchanged label keeps its texture";

  label->alignment = TextAnchor::UpperLeft;
  f_.Frame();
  // The row at y = 80 lies 20 pixels below the top edge, where text moved to the upper left now
  // crosses the first columns and leaves the last ones dark.
  EXPECT_GT(LitBetween(0, 40, 80), 0);
  EXPECT_EQ(LitBetween(160, 200, 80), 0);
  label->text = "HH";
  f_.Frame();
  EXPECT_NE(label->image().texture.get(), drawn);
}

// An outline rings the glyphs in its colour, on both sides of every stroke, and the text
// itself keeps its own colour.
TEST_F(CanvasTextTest, AnOutlineRingsTheGlyphsInItsColour) {
  Image* box = MakeImage(MakeCanvas(), {0, 0}, {200, 100}, {0, 0, 0, 0});
  auto* label = LabelFilling(box);
  // A single upright stroke, so a row through the middle meets one left and one right edge.
  label->text = "I";
  label->fontSize = 60;
  label->color = kWhite;
  label->alignment = TextAnchor::MiddleCenter;
  auto ring = [this](float y) {
    int blue = 0, white = 0;
    for (int x = 60; x < 140; ++x) {
      const Color c = Px({static_cast<float>(x), y});
      // The thresholds leave a gap between the two colours, so blended pixels where the outline
      // meets the glyph count as neither.
      blue += c.b > 0.5f && c.r < 0.3f;
      white += c.r > 0.7f && c.b > 0.7f;
    }
    return std::pair{blue, white};
  };
  f_.Frame();
  EXPECT_EQ(ring(50).first, 0) << "no outline unless asked";
  label->outlineColor = {0, 0, 1, 1};
  label->outlineWidth = 3;
  f_.Frame();
  const auto [blue, white] = ring(50);
  // Three pixels on either side make six; the range from 4 to 8 allows for softened edges.
  EXPECT_GE(blue, 4) << "three pixels each side of the stroke";
  EXPECT_LE(blue, 8);
  EXPECT_GT(white, 0) << "the glyph stays on top";
}

TEST_F(CanvasTextTest, BestFitShrinksTheFontUntilTheTextFitsItsBox) {
  Image* box = MakeImage(MakeCanvas(), {10, 10}, {120, 60}, {0, 0, 0, 0});
  auto* label = LabelFilling(box);
  label->fontSize = 36;
  label->minFontSize = 8;
  label->bestFit = true;
  struct Case {
    const char* text;
    HorizontalWrapMode wrap;
    bool shrinks;
  };
  const Case cases[] = {
      {"Hi", HorizontalWrapMode::Wrap, false},
      {"\u0418\u0433\u0440\u0430\u0435\u043c \u0434\u0430\u043b\u044c\u0448\u0435",
       HorizontalWrapMode::Overflow, true},                       // too wide on one line
      {"Play on and on and on", HorizontalWrapMode::Wrap, true},  // too many lines
      {"Extraordinarily", HorizontalWrapMode::Wrap, true},        // one word wider than the box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    label->text = c.text;
    label->horizontalOverflow = c.wrap;
    f_.Frame();
    const int size = label->FittedFontSize(1, {120, 60});
    // Compares two booleans: text that fits must keep the full 36, and text that does not must end
    // up below it.
    EXPECT_EQ(size < 36, c.shrinks) << size;
    EXPECT_GE(size, 8);
    // The rasterized picture is measured too, so a reported size that still overflowed the box
    // would fail here.
    EXPECT_LE(label->image().width, 120);
    EXPECT_LE(label->image().height, 60);
  }
  // A floor above what fits wins: the text then overflows rather than becoming unreadable.
  label->minFontSize = 30;
  // The label still holds "Extraordinarily" from the last case, which needs a size below this
  // floor to fit.
  EXPECT_EQ(label->FittedFontSize(1, {120, 60}), 30);
}

}  // namespace
}  // namespace platform::test
