#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "render_test_support.h"

namespace platform {
namespace {

using test::kBlue;
using test::kRed;
using test::SameColor;

TEST(SpriteArt, VectorArtIsRasterizedForTheDensityAndCached) {
  test::RenderFixture f;
  auto sprite = Sprite::Load("art/halves");
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->isVector());
  EXPECT_EQ(sprite->sourcePixels(), (Vec2{40, 20}));
  EXPECT_EQ(sprite->size(), (Vec2{0.4f, 0.2f}));
  EXPECT_EQ(Sprite::Load("art/halves"), sprite);  // one per path and engine

  const Texture* base = sprite->TextureFor(100);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->width(), 40);
  EXPECT_EQ(base->height(), 20);
  const Texture* sharp = sprite->TextureFor(400);
  ASSERT_NE(sharp, nullptr);
  EXPECT_EQ(sharp->width(), 160);
  EXPECT_EQ(sharp->height(), 80);
  // Densities within a step share a raster, rounded up so it is never blurred.
  const Texture* near = sprite->TextureFor(110);
  EXPECT_EQ(near->width(), static_cast<int>(std::ceil(40 * Sprite::StepScale(1) - 1e-3)));
  EXPECT_EQ(sprite->TextureFor(115), near);
  EXPECT_EQ(sprite->TextureFor(100), base);
  EXPECT_EQ(Sprite::DensityStep(1.f), 0);
  EXPECT_EQ(Sprite::DensityStep(2.f), 4);
  EXPECT_EQ(Sprite::DensityStep(0.5f), -4);
  // Never beyond the largest raster, however far the zoom.
  EXPECT_LE(sprite->TextureFor(1e6f)->width(), 4096);
}

TEST(SpriteArt, ZoomingInDrawsFromALargerRaster) {
  test::RenderFixture f;
  SpriteRenderer* s = f.SpriteAt("halves", nullptr, {0, 0, 0});
  s->sprite.SetPath("art/halves");
  f.Frame();
  const size_t textures = f.renderer().liveTextureCount();
  // The art covers about 43 pixels; zoomed in 8 times, a raster fit for 8x that.
  f.camera().orthographicSize = 5.f / 8;
  f.Frame();
  EXPECT_EQ(f.renderer().liveTextureCount(), textures + 1);
  EXPECT_TRUE(SameColor(f.At({-0.1f, 0, 0}), kRed));
  EXPECT_TRUE(SameColor(f.At({0.1f, 0, 0}), kBlue));
  // The edge between the halves stays crisp: two pixels either side are pure.
  const Vec3 edge = f.camera().WorldToScreenPoint({0, 0, 0});
  const int x = static_cast<int>(edge.x), y = f.renderer().height() / 2;
  EXPECT_TRUE(SameColor(f.renderer().ReadPixel(x - 3, y), kRed, 0.05f));
  EXPECT_TRUE(SameColor(f.renderer().ReadPixel(x + 2, y), kBlue, 0.05f));
  // Scaling the object up 8 times asks for the same density as zooming in: that raster serves.
  f.camera().orthographicSize = 5;
  s->transform().SetLocalScale({8, 8, 1});
  f.Frame();
  EXPECT_EQ(f.renderer().liveTextureCount(), textures + 1);
}

TEST(SpriteArt, SizesFromTheViewBoxAndFailures) {
  test::RenderFixture f;
  LogCapture log;
  auto badge = Sprite::Load("art/badge");  // no width or height: the view box decides
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->sourcePixels(), (Vec2{30, 60}));
  EXPECT_EQ(Sprite::Load("art/missing"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No sprite \"art/missing\""));
  EXPECT_EQ(Sprite::Load("art/broken"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "art/broken"));
  EXPECT_EQ(Sprite::Load("../fixtures/resources/art/halves"), nullptr);
  // Vector art may declare its nine-slice frame; a bad one is drawn unsliced.
  EXPECT_EQ(Sprite::Load("art/framed")->border(), (SliceBorder{12, 10, 8, 6}));
  EXPECT_TRUE(badge->border().empty());
  EXPECT_TRUE(Sprite::Load("art/framed_bad")->border().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "art/framed_bad"));
  // A scene naming a missing sprite draws nothing and goes on.
  SpriteRenderer* s = f.SpriteAt("missing", nullptr, {0, 0, 0});
  s->sprite.SetPath("art/missing");
  f.Frame();
  EXPECT_TRUE(SameColor(f.At({0, 0, 0}), test::kBlack));
}

TEST(SpriteArt, PngArtKeepsItsPixels) {
  // A PNG written into a scratch asset folder.
  const std::filesystem::path root =
      std::filesystem::path(::testing::TempDir()) / ("rc-png-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "resources/art");
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 30, 10, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 0, 0, 255, 255));
  ASSERT_EQ(IMG_SavePNG(png, (root / "resources/art/bar.png").c_str()), 0);
  SDL_FreeSurface(png);
  {
    test::RenderFixture f(test::kScreenShapes[0], root.string());
    auto bar = Sprite::Load("art/bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVector());
    EXPECT_EQ(bar->sourcePixels(), (Vec2{30, 10}));
    EXPECT_EQ(bar->TextureFor(400), bar->TextureFor(100));
    EXPECT_EQ(bar->TextureFor(100)->width(), 30);
    f.SpriteAt("bar", bar, {0, 0, 0})->transform().SetLocalScale({10, 10, 1});
    f.Frame();
    EXPECT_TRUE(SameColor(f.At({0, 0, 0}), kBlue));
  }
  std::filesystem::remove_all(root);
}

TEST(SpriteArt, TexturesOutlivingTheirRendererDrawNothing) {
  test::RenderFixture f;
  auto sprite = Sprite::Load("art/halves");
  std::shared_ptr<Texture> kept = f.Halves(kRed, kBlue);
  ASSERT_NE(sprite->TextureFor(100), nullptr);
  {
    // A second renderer replaces the first for a while.
    auto other = Renderer::CreateOffscreen(64, 64);
    Renderer::SetCurrent(other.get());
    const Texture* there = sprite->TextureFor(100);
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->owner(), other.get());
  }
  EXPECT_EQ(Renderer::current(), nullptr);  // the renderer that went was current
  Renderer::SetCurrent(&f.renderer());
  EXPECT_EQ(sprite->TextureFor(100)->owner(), &f.renderer());
  // Resizing the offscreen surface keeps every texture.
  Screen::SetSize(800, 600);
  f.Frame();
  EXPECT_EQ(f.renderer().width(), 800);
  EXPECT_NE(kept->sdl(), nullptr);
  auto gone = Renderer::CreateOffscreen(8, 8);
  std::shared_ptr<Texture> orphan = gone->CreateTexture(1, 1, "\xff\xff\xff\xff");
  gone.reset();
  EXPECT_EQ(orphan->sdl(), nullptr);
  EXPECT_EQ(orphan->owner(), nullptr);
  f.renderer().DrawQuad(orphan.get(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                        {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {});
}

}  // namespace
}  // namespace platform
