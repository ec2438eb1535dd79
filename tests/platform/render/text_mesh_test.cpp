#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene_file.h"
#include "platform/render/text.h"
#include "platform/render/text_mesh.h"
#include "render_test_support.h"

namespace platform {
namespace {

using test::kBlack;
using test::kRed;
using test::SameColor;

// Text needs the fonts the build copies into the program's assets.
class TextTest : public ::testing::Test {
 protected:
  test::RenderFixture f{test::kScreenShapes[0], RC_ASSETS_DIR};

  TextMesh* Mesh(const std::string& text, Vec3 position = {}) {
    GameObject* go = GameObject::Create("text");
    go->transform().SetLocalPosition(position);
    auto* mesh = go->AddComponent<TextMesh>();
    mesh->text = text;
    mesh->fontSize = 10;  // an em of one unit
    return mesh;
  }
};

TEST_F(TextTest, BoundsGrowWithTheText) {
  TextMesh* mesh = Mesh("");
  EXPECT_EQ(mesh->bounds().size, (Vec3{}));
  float last_width = 0, line_height = 0;
  for (const char* text : {"x", "xx", "x x", "Roller", "Roller Cafe", "Roller Cafe!!"}) {
    SCOPED_TRACE(text);
    mesh->text = text;
    const Vec3 size = mesh->bounds().size;
    EXPECT_GT(size.x, last_width);
    if (line_height == 0) line_height = size.y;
    EXPECT_FLOAT_EQ(size.y, line_height);  // one line
    last_width = size.x;
  }
  // A line's height is about one and a third ems.
  EXPECT_GT(line_height, 1.f);
  EXPECT_LT(line_height, 1.6f);
  // A blank is worth something: the measure the word wrapper relies on.
  mesh->text = "xx";
  const float xx = mesh->bounds().size.x;
  mesh->text = "x x";
  EXPECT_GT(mesh->bounds().size.x - xx, 0.1f);
  // More lines, taller; as wide as the widest.
  mesh->text = "Roller\nCafe";
  const Vec3 two = mesh->bounds().size;
  mesh->text = "Roller";
  EXPECT_NEAR(two.x, mesh->bounds().size.x, 0.02f);
  EXPECT_GT(two.y, 1.8f * line_height);
  // Bigger letters, bigger box; so does the object's scale.
  mesh->characterSize = 2;
  EXPECT_NEAR(mesh->bounds().size.x, 2 * two.x, 0.05f);
  mesh->transform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_NEAR(mesh->bounds().size.x, two.x, 0.05f);
}

TEST_F(TextTest, BoundsDoNotDependOnTheScreenOrZoom) {
  TextMesh* mesh = Mesh("Happy customers");
  const Vec3 before = mesh->bounds().size;
  Screen::SetSize(2048, 1536);
  f.camera().orthographicSize = 1;
  f.Frame();
  EXPECT_EQ(mesh->bounds().size, before);
}

struct AnchorCase {
  TextAnchor anchor;
  float fx, fy;  // where the object's position sits in the box (0 left/bottom, 1 right/top)
};

TEST_F(TextTest, AnchorPlacesTheBox) {
  const AnchorCase cases[] = {
      {TextAnchor::UpperLeft, 0, 1},          {TextAnchor::UpperCenter, 0.5f, 1},
      {TextAnchor::UpperRight, 1, 1},         {TextAnchor::MiddleLeft, 0, 0.5f},
      {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 0},
      {TextAnchor::LowerCenter, 0.5f, 0},
  };
  TextMesh* mesh = Mesh("Anchor", {2, 1, 0});
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    mesh->anchor = c.anchor;
    const Bounds b = mesh->bounds();
    EXPECT_NEAR(b.min().x + c.fx * b.size.x, 2, 1e-4);
    EXPECT_NEAR(b.min().y + c.fy * b.size.y, 1, 1e-4);
  }
}

TEST_F(TextTest, DrawnInsideItsBoundsInItsColour) {
  TextMesh* mesh = Mesh("HHHH", {-2, 0, 0});
  mesh->anchor = TextAnchor::MiddleLeft;
  mesh->color = kRed;
  f.Frame();
  const Bounds b = mesh->bounds();
  // The bar of the first H, a third of the way up the line, is red.
  int red = 0;
  for (float x = b.min().x; x < b.max().x; x += 0.02f)
    red += SameColor(f.At({x, 0, 0}), kRed, 0.1f) ? 1 : 0;
  EXPECT_GT(red, 10);
  EXPECT_TRUE(SameColor(f.At({b.min().x - 0.1f, 0, 0}), kBlack));
  EXPECT_TRUE(SameColor(f.At({b.max().x + 0.1f, 0, 0}), kBlack));
  EXPECT_TRUE(SameColor(f.At({0, b.max().y + 0.1f, 0}), kBlack));

  // A text that does not change is rasterized once.
  const size_t cached = TextRasterizer::cachedCount();
  f.Frame();
  f.Frame();
  EXPECT_EQ(TextRasterizer::cachedCount(), cached);
  // Zooming in rasterizes anew for the density, so the letters stay sharp.
  f.camera().orthographicSize = 2.5f;
  f.Frame();
  EXPECT_EQ(TextRasterizer::cachedCount(), cached + 1);
}

TEST_F(TextTest, RasterizerMeasureMatchesTheImage) {
  TextStyle style;
  style.pixel_size = 40;
  for (const char* text : {"a", "Roller Cafe", "two\nlines", "centred\nlines\nthree"}) {
    SCOPED_TRACE(text);
    style.alignment = TextAlignment::Center;
    const TextImage image = TextRasterizer::Render(style, text);
    ASSERT_NE(image.texture, nullptr);
    const Vec2 size = TextRasterizer::Measure(style, text);
    EXPECT_EQ(size.x, image.width);
    EXPECT_EQ(size.y, image.height);
    EXPECT_EQ(image.texture->width(), image.width);
    // Asking again gives the same picture.
    EXPECT_EQ(TextRasterizer::Render(style, text).texture, image.texture);
  }
  EXPECT_EQ(TextRasterizer::Render(style, "").texture, nullptr);
  EXPECT_EQ(TextRasterizer::Measure(style, ""), (Vec2{}));
  // Wrapping by width makes more, narrower lines.
  style.wrap_width = 120;
  const TextImage wrapped = TextRasterizer::Render(style, "a few words to wrap");
  EXPECT_LE(wrapped.width, 120);
  EXPECT_GT(wrapped.height, TextRasterizer::Measure({}, "a").y * 1.5f);
  // Bold is wider than regular.
  TextStyle bold;
  bold.bold = true;
  EXPECT_GT(TextRasterizer::Measure(bold, "Roller Cafe").x,
            TextRasterizer::Measure({}, "Roller Cafe").x);
}

TEST_F(TextTest, FieldsFromSceneFiles) {
  RegisterRenderComponents();
  std::string error;
  auto doc = Template::Parse(R"({"objects": [{"id": 1, "name": "Label",
      "components": [{"type": "TextMesh", "id": 2, "fields": {
        "text": "Menu", "font": "fonts/NotoSans-Bold", "fontSize": 20, "characterSize": 0.5,
        "anchor": "MiddleCenter", "alignment": "Right", "fontStyle": "Italic",
        "color": [0, 1, 0], "sortingOrder": 3}}]}]})",
                             "test", &error);
  ASSERT_TRUE(doc) << error;
  auto* mesh = Instantiate(doc)->GetComponent<TextMesh>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->text, "Menu");
  ASSERT_NE(mesh->font.Get(), nullptr);
  EXPECT_EQ(mesh->font->path(), "fonts/NotoSans-Bold");
  EXPECT_EQ(mesh->anchor, TextAnchor::MiddleCenter);
  EXPECT_EQ(mesh->alignment, TextAlignment::Right);
  EXPECT_EQ(mesh->fontStyle, FontStyle::Italic);
  EXPECT_EQ(mesh->sortingOrder, 3);
  EXPECT_NEAR(mesh->bounds().center.x, 0, 1e-4);
}

TEST(TextWithoutRenderer, MeasuresButMakesNoTexture) {
  Engine engine(test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR));
  EXPECT_EQ(Renderer::current(), nullptr);
  const TextImage image = TextRasterizer::Render({}, "headless");
  EXPECT_EQ(image.texture, nullptr);
  EXPECT_GT(image.width, 0);
  GameObject* go = GameObject::Create("text");
  auto* mesh = go->AddComponent<TextMesh>();
  mesh->text = "headless";
  EXPECT_GT(mesh->bounds().size.x, 0);
  engine.RunFrame();  // nothing installed draws, nothing breaks
}

}  // namespace
}  // namespace platform
