// The pictures of the catalog, the map and the start menu, and the menu's door, as the game's
// scenes will use them: through the engine's sprite loader and animator.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_file.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion_components.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

namespace {

using platform::LogLevel;

class ScreenArtTest : public ::testing::Test {
 protected:
  ScreenArtTest() {
    renderer_ = platform::Renderer::CreateOffscreen(64, 64);
    platform::Renderer::SetCurrent(renderer_.get());
    platform::RegisterRenderComponents();
    platform::RegisterMotionComponents();
  }
  ~ScreenArtTest() override {
    engine_.reset();
    renderer_.reset();
  }

  std::unique_ptr<platform::Renderer> renderer_;
  std::unique_ptr<platform::Engine> engine_ =
      std::make_unique<platform::Engine>(platform::test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR));
  platform::LogCapture log_;
};

// Every picture in the three folders loads and rasterizes without a word in the log, and the
// catalog has both looks of every item its pages offer.
TEST_F(ScreenArtTest, EveryPictureLoadsAndDraws) {
  std::vector<std::string> paths;
  for (const char* folder : {"art/catalog", "art/map", "art/menu"})
    for (const std::string& file : platform::Resources::ListFiles(folder))
      if (file.ends_with(".svg")) paths.push_back(file.substr(0, file.size() - 4));
  struct Page {
    const char* item;
    int count;
  };
  for (const Page& page : {Page{"table", 3}, Page{"chair", 3}, Page{"skates", 3}, Page{"chef", 3},
                           Page{"entertainment", 3}, Page{"decoration", 6}})
    for (int i = 1; i <= page.count; ++i)
      for (const char* look : {"", "_dark"}) {
        const std::string path =
            "art/catalog/items/" + std::string(page.item) + "_" + std::to_string(i) + look;
        EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
      }
  for (const char* tab : {"tables", "chairs", "skates", "chefs", "entertainment", "decorations"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), std::string("art/catalog/tabs/tab_") + tab),
              paths.end())
        << tab;

  ASSERT_GT(paths.size(), 60u);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    std::shared_ptr<platform::Sprite> sprite = platform::Sprite::Load(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isVector());
    EXPECT_GT(sprite->size().x, 0);
    EXPECT_GT(sprite->size().y, 0);
    const platform::Texture* texture = sprite->TextureFor(100);
    ASSERT_NE(texture, nullptr);
    EXPECT_GT(texture->width(), 0);
    // Drawn over the whole target, something must show: a document that parses to nothing
    // draws nothing.
    renderer_->Clear({0, 0, 0, 1});
    const platform::Vec2 corners[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    const platform::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    renderer_->DrawQuad(texture, corners, uv, {1, 1, 1, 1});
    int lit = 0;
    for (int y = 2; y < 64; y += 4)
      for (int x = 2; x < 64; x += 4) {
        const platform::Color c = renderer_->ReadPixel(x, y);
        if (c.r + c.g + c.b > 0.1f) ++lit;
      }
    EXPECT_GT(lit, 8);
  }
  for (const platform::LogEntry& e : log_.entries())
    EXPECT_EQ(e.level, LogLevel::Info) << e.text;
}

// The menu's door from its template: closed until "Opening" is set, then three frames of the
// halves swinging, then open until the parameter is cleared.
TEST_F(ScreenArtTest, TheDoorOpensOnItsParameterAndClosesAgain) {
  platform::GameObject* door = platform::Instantiate(platform::Resources::LoadTemplate("CafeDoor"));
  ASSERT_NE(door, nullptr);
  auto* animator = door->GetComponent<platform::Animator>();
  auto* picture = door->GetComponent<platform::SpriteRenderer>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(picture, nullptr);
  auto shown = [&] {
    platform::Sprite* s = picture->sprite.Get();
    return s ? s->path() : std::string("(none)");
  };

  engine_->RunFrames(30);
  EXPECT_EQ(animator->GetCurrentState(), "Closed");
  EXPECT_EQ(shown(), "art/menu/door_closed");

  animator->SetBool("Opening", true);
  std::vector<std::string> seen;
  for (int frame = 0; frame < 60; ++frame) {
    engine_->RunFrame();
    if (seen.empty() || seen.back() != shown()) seen.push_back(shown());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"art/menu/door_opening_1", "art/menu/door_opening_2",
                                            "art/menu/door_opening_3", "art/menu/door_open"}));
  EXPECT_EQ(animator->GetCurrentState(), "Open");

  animator->SetBool("Opening", false);
  engine_->RunFrame();
  EXPECT_EQ(animator->GetCurrentState(), "Closed");
  EXPECT_EQ(shown(), "art/menu/door_closed");
  for (const platform::LogEntry& e : log_.entries())
    EXPECT_EQ(e.level, LogLevel::Info) << e.text;
}

}  // namespace
