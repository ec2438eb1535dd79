// The cafe's sprites (tools/art/cafe_art.py) as the cafe scene uses them: each loads through
// the engine's sprite loader without a logged error and draws something, and the pictures that
// the scene lays over one another at one position share one canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/render_test_support.h"

namespace platform {
namespace {

const char* const kCafeSprites[] = {
    "art/cafe/room/wall",
    "art/cafe/room/floor",
    "art/cafe/room/door",
    "art/cafe/room/window",
    "art/cafe/room/door_mat",
    "art/cafe/room/wall_shelf",
    "art/cafe/kitchen/kitchen_back",
    "art/cafe/kitchen/kitchen_wall",
    "art/cafe/kitchen/bar_counter",
    "art/cafe/furniture/table_0",
    "art/cafe/furniture/table_1",
    "art/cafe/furniture/table_2",
    "art/cafe/furniture/table_3",
    "art/cafe/furniture/tablecloth_0",
    "art/cafe/furniture/tablecloth_1",
    "art/cafe/furniture/tablecloth_2",
    "art/cafe/furniture/tablecloth_3",
    "art/cafe/furniture/chair_0",
    "art/cafe/furniture/chair_1",
    "art/cafe/furniture/chair_2",
    "art/cafe/furniture/chair_3",
    "art/cafe/furniture/chair_0_front",
    "art/cafe/furniture/chair_1_front",
    "art/cafe/furniture/chair_2_front",
    "art/cafe/furniture/chair_3_front",
    "art/cafe/decor/flowers_0",
    "art/cafe/decor/flowers_1",
    "art/cafe/decor/flowers_2",
    "art/cafe/decor/lamp_simple",
    "art/cafe/decor/lamp_new",
    "art/cafe/decor/plant",
    "art/cafe/decor/plant_small",
    "art/cafe/decor/picture",
    "art/cafe/decor/curtains",
    "art/cafe/decor/carpet",
    "art/cafe/decor/entertainment_1",
    "art/cafe/decor/entertainment_2",
    "art/cafe/decor/entertainment_3",
    "art/cafe/decor/clock_face",
    "art/cafe/decor/clock_minute_hand",
    "art/cafe/decor/clock_hour_hand",
    "art/cafe/money/cash_register",
    "art/cafe/money/coin",
    "art/cafe/money/wastebasket",
    "art/food/plate",
    "art/food/saucer",
    "art/food/coins",
    "art/food/pancakes",
    "art/food/cake_slice",
    "art/food/pasta",
    "art/food/ice_cream",
    "art/food/juice",
    "art/food/cupcake",
    "art/food/cocoa",
    "art/ui_cafe/arrow",
    "art/ui_cafe/order_bubble",
    "art/ui_cafe/order_indicator",
    "art/ui_cafe/closed_sign",
    "art/ui_cafe/start_panel",
    "art/ui_cafe/results_panel",
    "art/ui_cafe/results_row",
    "art/ui_cafe/badge_win",
    "art/ui_cafe/badge_lose",
    "art/ui_cafe/star",
    "art/ui_cafe/icon_day",
    "art/ui_cafe/icon_target",
    "art/ui_cafe/icon_earned",
    "art/ui_cafe/icon_bank",
    "art/ui_cafe/icon_total",
    "art/ui_cafe/collect_prompt",
    "art/cafe/places/meadow/garland",
    "art/cafe/places/meadow/wall_piece",
    "art/cafe/places/meadow/counter_piece",
    "art/cafe/places/seaside/wall",
    "art/cafe/places/seaside/floor",
    "art/cafe/places/seaside/window",
    "art/cafe/places/seaside/garland",
    "art/cafe/places/seaside/wall_piece",
    "art/cafe/places/seaside/counter_piece",
    "art/cafe/places/mountain/wall",
    "art/cafe/places/mountain/floor",
    "art/cafe/places/mountain/window",
    "art/cafe/places/mountain/garland",
    "art/cafe/places/mountain/wall_piece",
    "art/cafe/places/mountain/counter_piece",
    "art/cafe/places/castle/wall",
    "art/cafe/places/castle/floor",
    "art/cafe/places/castle/window",
    "art/cafe/places/castle/garland",
    "art/cafe/places/castle/wall_piece",
    "art/cafe/places/castle/counter_piece",
};

// How many points of a 16 x 16 grid over the sprite's box are drawn over the black background.
int CoveredPoints(test::RenderFixture& f, const Sprite& sprite) {
  const Vec2 size = sprite.size();
  int covered = 0;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) {
      const Vec3 at{(i + 0.5f) / 16 * size.x - size.x / 2, (j + 0.5f) / 16 * size.y - size.y / 2,
                    0};
      if (!test::SameColor(f.At(at), test::kBlack, 0.01f)) ++covered;
    }
  return covered;
}

TEST(CafeSprites, EachLoadsWithoutAnErrorAndDrawsAPicture) {
  test::RenderFixture f(test::kScreenShapes[0], RC_ASSETS_DIR);
  LogCapture log;
  SpriteRenderer* r = f.SpriteAt("probe", nullptr, {0, 0, 0});
  for (const char* path : kCafeSprites) {
    SCOPED_TRACE(path);
    auto sprite = Sprite::Load(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isVector());
    // The camera frames the whole picture, so the sample grid falls inside the screen.
    const float aspect = 1920.f / 1080.f;
    f.camera().orthographicSize =
        std::max(sprite->size().y / 2, sprite->size().x / 2 / aspect) * 1.05f;
    r->sprite = AssetRef<Sprite>(sprite);
    f.Frame();
    EXPECT_GE(CoveredPoints(f, *sprite), 6) << "the picture rasterizes to (nearly) nothing";
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(CafeSprites, LayeredPicturesShareOneCanvas) {
  Engine engine(test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR));
  // Each group is drawn at one position (a table and its cloth; a dish's food, plate and
  // coins; the bubble and its tinted band; the chairs of every level at one seat point; the
  // room's pictures of every place), so a picture of another size would sit off its partners.
  std::vector<std::vector<std::string>> groups = {
      {"art/cafe/furniture/table_0", "art/cafe/furniture/table_1", "art/cafe/furniture/table_2",
       "art/cafe/furniture/table_3", "art/cafe/furniture/tablecloth_0",
       "art/cafe/furniture/tablecloth_1", "art/cafe/furniture/tablecloth_2",
       "art/cafe/furniture/tablecloth_3"},
      {"art/cafe/furniture/chair_0", "art/cafe/furniture/chair_1", "art/cafe/furniture/chair_2",
       "art/cafe/furniture/chair_3", "art/cafe/furniture/chair_0_front",
       "art/cafe/furniture/chair_1_front", "art/cafe/furniture/chair_2_front",
       "art/cafe/furniture/chair_3_front"},
      {"art/food/plate", "art/food/saucer", "art/food/coins", "art/food/pancakes",
       "art/food/cake_slice", "art/food/pasta", "art/food/ice_cream", "art/food/juice",
       "art/food/cupcake", "art/food/cocoa"},
      {"art/ui_cafe/order_bubble", "art/ui_cafe/order_indicator"},
  };
  // Each place of the map dresses the room's wall, floor and window with its own pictures.
  for (const char* room : {"wall", "floor", "window"}) {
    groups.push_back({std::string("art/cafe/room/") + room});
    for (const char* place : {"seaside", "mountain", "castle"})
      groups.back().push_back(std::string("art/cafe/places/") + place + "/" + room);
  }
  for (const auto& group : groups) {
    const auto first = Sprite::Load(group.front());
    ASSERT_NE(first, nullptr);
    for (const std::string& path : group) {
      SCOPED_TRACE(path);
      const auto sprite = Sprite::Load(path);
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(sprite->size(), first->size());
    }
  }
  // The clock's hands turn about their image centre, set on the face's centre: a hand reaches
  // half its image's height, which must stay within the face.
  const auto face = Sprite::Load("art/cafe/decor/clock_face");
  for (const char* hand : {"art/cafe/decor/clock_minute_hand", "art/cafe/decor/clock_hour_hand"}) {
    SCOPED_TRACE(hand);
    const auto sprite = Sprite::Load(hand);
    ASSERT_NE(sprite, nullptr);
    EXPECT_LE(sprite->size().y / 2, face->size().y / 2);
  }
}

}  // namespace
}  // namespace platform
