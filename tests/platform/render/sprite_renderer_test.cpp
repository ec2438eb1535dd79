/*
 * Tests how sprites are ordered, mirrored, rotated and blended, and how their fields load from
 * scene text. The drawing tests place sprites in world units, run a frame and compare the colours
 * under chosen world points, so the same expectations hold for each screen shape they are repeated
 * on. Tests that loop over a case table destroy their sprites and run another frame before the
 * next case, because leftovers would cover the new ones. The loading test draws nothing and
 * inspects the component itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene_file.h"
#include "platform/render/drawable.h"
#include "render_test_support.h"

namespace platform {
namespace {

using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kRed;
using test::SameColor;

class SpriteDrawing : public ::testing::TestWithParam<test::ScreenShape> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used in
  // this initializer.
  test::RenderFixture f{GetParam()};
};

// Two overlapping sprites, red and blue; which one is on top.
struct OrderCase {
  const char* name;
  const char* red_layer;
  int red_order;
  // The camera sits at z -10 and looks towards positive z, so a smaller z is nearer.
  float red_z;
  const char* blue_layer;
  int blue_order;
  float blue_z;
  // The colour expected where the two sprites overlap.
  Color top;
};

TEST_P(SpriteDrawing, BackToFrontByLayerThenOrderThenZThenEnableOrder) {
  LogCapture log;
  // Listed from back to front: a later layer covers an earlier one whatever the order and z within
  // them.
  SortingLayers::Set({"Background", "Default", "Foreground"});
  // Where a stronger key decides, the weaker ones often point the other way. In "layer first" blue
  // has the higher order and the nearer z, yet red wins by its layer.
  const OrderCase cases[] = {
      {"layer first", "Foreground", -5, 5, "Default", 100, -5, kRed},
      {"layer list order", "Background", 0, 0, "Default", 0, 0, kBlue},
      {"order before z", "Default", 1, 5, "Default", 0, -5, kRed},
      {"smaller z nearer", "Default", 0, -1, "Default", 0, 1, kRed},
      {"larger z farther", "Default", 0, 2, "Default", 0, 1, kBlue},
      {"ties: enabled later on top", "Default", 0, 0, "Default", 0, 0, kBlue},
      {"unknown layer draws in Default", "Nowhere", 1, 0, "Default", 0, 0, kRed},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Red is made, and so enabled, before blue. The tie case relies on this to expect blue on top.
    SpriteRenderer* red = f.SpriteAt("red", f.Solid(kRed), {0, 0, c.red_z});
    red->sortingLayerName = c.red_layer;
    red->sortingOrder = c.red_order;
    // Red spans x from -1 to 1 and blue from -0.5 to 1.5, so 0.25 is on both, -0.75 only on red
    // and 1.25 only on blue.
    SpriteRenderer* blue = f.SpriteAt("blue", f.Solid(kBlue), {0.5f, 0, c.blue_z});
    blue->sortingLayerName = c.blue_layer;
    blue->sortingOrder = c.blue_order;
    f.Frame();
    EXPECT_TRUE(SameColor(f.At({0.25f, 0, 0}), c.top));
    // Outside the overlap each shows itself.
    EXPECT_TRUE(SameColor(f.At({-0.75f, 0, 0}), kRed));
    EXPECT_TRUE(SameColor(f.At({1.25f, 0, 0}), kBlue));
    Object::Destroy(red->gameObject());
    Object::Destroy(blue->gameObject());
    f.Frame();
  }
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unknown sorting layer \"Nowhere\" on red"));
}

TEST_P(SpriteDrawing, ParentZAndDisablingCount) {
  // z is the world position's: a child of a far parent is far.
  GameObject* far = GameObject::Create("far");
  far->transform().SetLocalPosition({0, 0, 5});
  SpriteRenderer* red = f.SpriteAt("red", f.Solid(kRed), {0, 0, 0});
  // With false the local position is kept, so red's world z becomes 5 + 0 = 5, behind blue at 1.
  // Comparing local z would put red, at 0, in front.
  red->gameObject()->SetParent(far, false);
  f.SpriteAt("blue", f.Solid(kBlue), {0, 0, 1});
  f.Frame();
  EXPECT_TRUE(SameColor(f.At({0, 0, 0}), kBlue));

  // Hidden, disabled and destroyed sprites draw nothing.
  red->gameObject()->SetActive(false);
  f.Frame();
  EXPECT_EQ(RenderSystem::drawnLastFrame(), 1);
  GameObject::Find("blue")->GetComponent<SpriteRenderer>()->SetEnabled(false);
  f.Frame();
  EXPECT_EQ(RenderSystem::drawnLastFrame(), 0);
  EXPECT_TRUE(SameColor(f.At({0, 0, 0}), kBlack));
}

// A picture whose upper half is red on the left and blue on the right, over a green lower
// half, turned and mirrored: the colours seen at its four quarters.
struct MirrorCase {
  const char* name;
  Vec3 scale;
  float angle;
  bool flip_x, flip_y;
  Color upper_left, upper_right, lower_left, lower_right;
};

// The sprite is centred on (1, 1) and covers x from -1 to 3 and y from 0 to 2, so the four samples
// are the centres of its quarters. Keeping it off the origin shows that mirroring and turning
// happen about the sprite itself: mirrored about the world origin, it would cover x from -3 to 1.
// The last case also fixes the sequence, scale before rotation: the y mirror brings green up, and
// the half turn takes it down again and swaps red and blue.
TEST_P(SpriteDrawing, MirroringAndRotation) {
  const MirrorCase cases[] = {
      {"plain", {1, 1, 1}, 0, false, false, kRed, kBlue, kGreen, kGreen},
      {"negative x scale", {-1, 1, 1}, 0, false, false, kBlue, kRed, kGreen, kGreen},
      {"flipX", {1, 1, 1}, 0, true, false, kBlue, kRed, kGreen, kGreen},
      {"flipX undoes a negative scale", {-1, 1, 1}, 0, true, false, kRed, kBlue, kGreen, kGreen},
      {"flipY", {1, 1, 1}, 0, false, true, kGreen, kGreen, kRed, kBlue},
      {"negative y scale", {1, -1, 1}, 0, false, false, kGreen, kGreen, kRed, kBlue},
      {"both flips", {1, 1, 1}, 0, true, true, kGreen, kGreen, kBlue, kRed},
      {"half a turn", {1, 1, 1}, 180, false, false, kGreen, kGreen, kBlue, kRed},
      {"negative y scale and half a turn",
       {1, -1, 1},
       180,
       false,
       false,
       kBlue,
       kRed,
       kGreen,
       kGreen},
  };
  auto sprite = Sprite::FromTexture(f.Halves(kRed, kBlue, 40, 20, kGreen), 10);  // 4 x 2 units
  for (const MirrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRenderer* s = f.SpriteAt("halves", sprite, {1, 1, 0});
    s->transform().SetLocalScale(c.scale);
    s->transform().SetLocalEulerAngles({0, 0, c.angle});
    s->flipX = c.flip_x;
    s->flipY = c.flip_y;
    f.Frame();
    EXPECT_TRUE(SameColor(f.At({0, 1.5f, 0}), c.upper_left));
    EXPECT_TRUE(SameColor(f.At({2, 1.5f, 0}), c.upper_right));
    EXPECT_TRUE(SameColor(f.At({0, 0.5f, 0}), c.lower_left));
    EXPECT_TRUE(SameColor(f.At({2, 0.5f, 0}), c.lower_right));
    // Just past the right edge at x = 3, so a shifted or oversized sprite would show here.
    EXPECT_TRUE(SameColor(f.At({3.5f, 1, 0}), kBlack));
    Object::Destroy(s->gameObject());
    f.Frame();
  }
}

TEST_P(SpriteDrawing, QuarterTurnIsCounterClockwise) {
  // y is up, so a positive angle about z turns the upper edge to the left.
  SpriteRenderer* s = f.SpriteAt(
      "halves", Sprite::FromTexture(f.Halves(kRed, kBlue, 40, 20, kGreen), 10), {0, 0, 0});
  s->transform().SetLocalEulerAngles({0, 0, 90});
  f.Frame();
  // A quarter turn takes (x, y) to (-y, x): the middle of the red quarter, (-1, 0.5), lands on
  // (-0.5, -1).
  EXPECT_TRUE(SameColor(f.At({-0.5f, -1, 0}), kRed));
  EXPECT_TRUE(SameColor(f.At({-0.5f, 1, 0}), kBlue));
  EXPECT_TRUE(SameColor(f.At({0.5f, 0, 0}), kGreen));
  // Unturned, the sprite would reach x = 2 and cover this point; turned, it ends at x = 1.
  EXPECT_TRUE(SameColor(f.At({1.5f, 0, 0}), kBlack));
  // The world box turns with it.
  const Bounds b = s->bounds();
  EXPECT_NEAR(b.size.x, 2, 1e-4);
  EXPECT_NEAR(b.size.y, 4, 1e-4);
}

TEST_P(SpriteDrawing, AlphaBlendsOverWhatIsBehind) {
  f.camera().backgroundColor = kBlue;
  // By the tint's alpha...
  SpriteRenderer* tinted = f.SpriteAt("tinted", f.Solid(test::kWhite), {-2, 0, 0});
  // The tint multiplies the texture's colour, so white art takes on exactly this red at half
  // alpha.
  tinted->color = {1, 0, 0, 0.5f};
  // ...by the picture's own alpha...
  f.SpriteAt("translucent", f.Solid({1, 0, 0, 0.5f}), {2, 0, 0});
  // ...and the two together, over another sprite.
  f.SpriteAt("green", f.Solid(kGreen), {0, 3, 1});
  SpriteRenderer* both = f.SpriteAt("both", f.Solid({1, 0, 0, 0.5f}), {0, 3, 0});
  // The alphas multiply to 0.5 x 0.5 = 0.25, which leaves a quarter red and three quarters of the
  // green behind.
  both->color = {1, 1, 1, 0.5f};
  SpriteRenderer* invisible = f.SpriteAt("invisible", f.Solid(kRed), {0, -3, 0});
  invisible->color.a = 0;
  f.Frame();
  EXPECT_TRUE(SameColor(f.At({-2, 0, 0}), {0.5f, 0, 0.5f, 1}));
  EXPECT_TRUE(SameColor(f.At({2, 0, 0}), {0.5f, 0, 0.5f, 1}));
  EXPECT_TRUE(SameColor(f.At({0, 3, 0}), {0.25f, 0.75f, 0, 1}));
  EXPECT_TRUE(SameColor(f.At({0, -3, 0}), kBlue));
}

INSTANTIATE_TEST_SUITE_P(Screens, SpriteDrawing, ::testing::ValuesIn(test::kScreenShapes),
                         test::ShapeName);

TEST(SpriteRendererFields, LoadFromSceneFiles) {
  test::RenderFixture f;
  // Has to come before Instantiate, which creates the component from its type name.
  RegisterRenderComponents();
  std::string error;
  auto doc = Template::Parse(R"({"objects": [{"id": 1, "name": "Halves", "position": [1, 2, 3],
      "components": [{"type": "SpriteRenderer", "id": 2, "fields": {
        "sprite": "art/halves", "color": [1, 0.5, 0.25, 0.75], "flipX": true,
        "sortingLayerName": "Front", "sortingOrder": 7}}]}]})",
                             "test", &error);
  ASSERT_TRUE(doc) << error;
  GameObject* go = Instantiate(doc);
  auto* s = go->GetComponent<SpriteRenderer>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sprite.path(), "art/halves");
  ASSERT_NE(s->sprite.Get(), nullptr);
  // The art is 40 x 20 pixels, which makes 0.4 x 0.2 units at 100 pixels per unit.
  EXPECT_EQ(s->sprite->size(), (Vec2{0.4f, 0.2f}));
  EXPECT_EQ(s->color, (Color{1, 0.5f, 0.25f, 0.75f}));
  EXPECT_TRUE(s->flipX);
  EXPECT_EQ(s->sortingLayerName, "Front");
  EXPECT_EQ(s->sortingOrder, 7);
  const Bounds b = s->bounds();
  EXPECT_NEAR(b.center.x, 1, 1e-5);
  // The width stays positive although flipX is set.
  EXPECT_NEAR(b.size.x, 0.4f, 1e-5);
}

}  // namespace
}  // namespace platform
