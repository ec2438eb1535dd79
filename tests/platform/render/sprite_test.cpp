#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "render_test_support.h"

namespace platform {
namespace {

using test::kBlue;
using test::kRed;
using test::SameColor;

// A sprite renderer showing the fixture art "art/<art>" (40 x 20 "halves": red left, blue right).
SpriteRenderer* ArtAt(test::RenderFixture& f, const char* art, Vec3 at = {}, float scale = 1) {
  SpriteRenderer* s = f.SpriteAt(art, nullptr, at);
  s->sprite.SetPath(std::string("art/") + art);
  s->transform().SetLocalScale({scale, scale, 1});
  return s;
}

TEST(SpriteArt, VectorArtIsRasterizedAtTheSizeItIsDrawnAt) {
  test::RenderFixture f;
  auto sprite = Sprite::Load("art/halves");
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->isVector());
  EXPECT_EQ(sprite->sourcePixels(), (Vec2{40, 20}));
  EXPECT_EQ(sprite->size(), (Vec2{0.4f, 0.2f}));
  EXPECT_EQ(Sprite::Load("art/halves"), sprite);  // one per path and engine

  // Screens of 1080 and 2160 lines at the scenes' camera, a background reaching a little past
  // the screen, and a far zoom that is held back to a quarter more than the screen's longer
  // edge (1920 here).
  const struct {
    float ppu;
    int width, height;
  } kCases[] = {
      {100, 40, 20}, {108, 43, 22}, {216, 86, 43}, {5300, 2120, 1060}, {1e6f, 2400, 1200}};
  std::vector<const Texture*> made;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.ppu);
    const Texture* t = sprite->TextureFor(c.ppu);
    ASSERT_NE(t, nullptr);
    // A magnified raster may serve for a frame while the size settles; the next has its own.
    if (t->width() != c.width) {
      f.Frame();
      t = sprite->TextureFor(c.ppu);
    }
    EXPECT_EQ(t->width(), c.width);
    EXPECT_EQ(t->height(), c.height);
    made.push_back(t);
  }
  // Each density keeps its raster.
  for (size_t i = 0; i < made.size(); ++i)
    EXPECT_EQ(sprite->TextureFor(kCases[i].ppu), made[i]);
  EXPECT_EQ(sprite->TextureFor(108.3f), made[1]);  // the same whole-pixel size
  // Both edges rounded on their own, though the art scales evenly (32.4 x 64.8 pixels).
  const Texture* badge = Sprite::Load("art/badge")->TextureFor(108);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->width(), 32);
  EXPECT_EQ(badge->height(), 65);
}

// Art that would cost too much is refused when it loads, with a line naming the file; art that
// declares a vast size is drawn no larger than a little more than the screen.
TEST(SpriteArt, HostileArtIsRefusedOrHeldToTheScreen) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("rc-hostile-art-" + std::to_string(::getpid()));
  const std::filesystem::path art = root / "resources/art";
  std::filesystem::create_directories(art);
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(art / name, std::ios::binary) << text;
  };
  std::string path = "M0 0";
  for (int i = 0; i < 100000; ++i)
    path += " L" + std::to_string(i % 100) + " " + std::to_string(i % 37);
  std::string rects;
  for (int i = 0; i < 20000; ++i)
    rects += "<rect width=\"1\" height=\"1\"/>";
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" )";
  write(
      "huge.svg",
      svg +
          R"(width="60000" height="60000"><rect width="60000" height="60000" fill="#f00"/></svg>)");
  write("points.svg", svg + R"(width="10" height="10"><path d=")" + path + R"("/></svg>)");
  write("elements.svg", svg + R"(width="10" height="10">)" + rects + "</svg>");
  write("sizeless.svg", svg + R"(><circle r="5"/></svg>)");
  write("big.svg",
        svg + R"(width="10" height="10"><!--)" + std::string(5 << 20, ' ') + "--></svg>");
  std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  for (uint32_t edge : {60000u, 60000u})
    for (int shift : {24, 16, 8, 0})
      png += static_cast<char>((edge >> shift) & 0xff);
  write("huge.png", png + std::string(16, '\0'));

  test::RenderFixture f(test::kScreenShapes[0], root.string());
  LogCapture log;
  const struct {
    const char* name;
    const char* line;  // none: loads
  } cases[] = {
      {"art/points", "numbers in its paths, more than 40000"},
      {"art/elements", "elements.svg has 20001 elements, more than 10000"},
      {"art/sizeless", "sizeless.svg declares no size the game can read"},
      {"art/big", "bytes, more than 4194304"},
      {"art/huge.png", "huge.png declares 60000x60000 pixels"},
      {"art/huge", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sprite = Sprite::Load(c.name);
    if (c.line) {
      EXPECT_EQ(sprite, nullptr);
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << c.line;
      continue;
    }
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sourcePixels(), (Vec2{60000, 60000}));
    const Texture* t = sprite->TextureFor(100);
    ASSERT_NE(t, nullptr);
    EXPECT_LE(std::max(t->width(), t->height()),
              std::max(Screen::width(), Screen::height()) * 5 / 4);
  }
  f.Frame();  // and the game goes on
  std::filesystem::remove_all(root);
}

TEST(SpriteArt, ASizeThatKeepsChangingIsRasterizedOnceItHolds) {
  test::RenderFixture f;
  auto sprite = Sprite::Load("art/halves");
  ASSERT_EQ(sprite->TextureFor(100)->width(), 40);
  const size_t textures = f.renderer().liveTextureCount();
  // A slow zoom out and back: every frame a new size, the 40 pixel raster serves them all.
  for (int i = 1; i <= 10; ++i) {
    f.Frame();
    EXPECT_EQ(sprite->TextureFor(100.f - 3.f * static_cast<float>(i))->width(), 40);
    EXPECT_EQ(sprite->TextureFor(100.f + 2.f * static_cast<float>(i))->width(), 40);
  }
  EXPECT_EQ(f.renderer().liveTextureCount(), textures);
  // The zoom stops at 110: from the next frame on, its own raster.
  f.Frame();
  EXPECT_EQ(sprite->TextureFor(110)->width(), 40);
  f.Frame();
  EXPECT_EQ(sprite->TextureFor(110)->width(), 44);
  // Magnified too far, a sharper raster is made at once.
  EXPECT_EQ(sprite->TextureFor(200)->width(), 80);
}

TEST(SpriteArt, RastersOfDensitiesNoLongerDrawnAreReleased) {
  test::RenderFixture f;
  SpriteRenderer* s = ArtAt(f, "halves");
  f.Frame();
  const size_t textures = f.renderer().liveTextureCount();
  // The window grows to twice the lines: a raster for the new density, the old one let go
  // a couple of seconds later.
  Screen::SetSize(3840, 2160);
  f.Frame();
  EXPECT_EQ(s->sprite->TextureFor(216)->width(), 86);
  EXPECT_EQ(f.renderer().liveTextureCount(), textures + 1);
  for (int i = 0; i < 200; ++i)
    f.Frame();
  EXPECT_EQ(f.renderer().liveTextureCount(), textures);
  // However many sizes stay in use, a sprite keeps a bounded number of rasters.
  for (int i = 0; i < 40; ++i) {
    f.Frame();
    for (int k = 0; k < 20; ++k)
      s->sprite->TextureFor(100.f * std::pow(1.3f, static_cast<float>(k % 12)));
  }
  EXPECT_LE(f.renderer().liveTextureCount(), textures - 1 + 8);
  // ...and settles on them instead of making one and evicting another every frame.
  std::vector<const Texture*> drawn, again;
  for (auto* list : {&drawn, &again}) {
    f.Frame();
    for (int k = 0; k < 20; ++k)
      list->push_back(s->sprite->TextureFor(100.f * std::pow(1.3f, static_cast<float>(k % 12))));
  }
  EXPECT_EQ(drawn, again);
}

TEST(SpriteArt, DrawnAtTheScenesCameraTheArtIsCopiedPixelForPixel) {
  test::RenderFixture f;  // 1080 lines, camera size 5: 108 pixels a unit
  ArtAt(f, "halves", {0.013f, 0.007f, 0});
  f.Frame();
  // 43 x 22 pixels, the red and blue halves meeting without a blended column between them.
  const Vec3 centre = f.camera().WorldToScreenPoint({0.013f, 0.007f, 0});
  const int y = f.renderer().height() - 1 - static_cast<int>(centre.y);
  int left = -1, right = -1, mixed = 0;
  for (int x = static_cast<int>(centre.x) - 30; x < static_cast<int>(centre.x) + 30; ++x) {
    const Color c = f.renderer().ReadPixel(x, y);
    if (SameColor(c, test::kBlack)) continue;
    if (left < 0) left = x;
    right = x;
    if (!SameColor(c, kRed, 0.3f) && !SameColor(c, kBlue, 0.3f)) ++mixed;
  }
  EXPECT_EQ(right - left + 1, 43);
  EXPECT_LE(mixed, 1);  // the raster's own anti-aliased middle column at most
  // 21.6 pixels high: the 22 rows of the raster, not 21 squeezed ones.
  int rows = 0;
  for (int row = y - 20; row < y + 20; ++row)
    rows += !SameColor(f.renderer().ReadPixel(left + 2, row), test::kBlack);
  EXPECT_EQ(rows, 22);
}

TEST(SpriteArt, AFrameOfNewArtRasterizesWhatItShowsOnce) {
  test::RenderFixture f;
  ArtAt(f, "halves", {-3, 0, 0}, 1);
  ArtAt(f, "halves", {0, 0, 0}, 2);
  ArtAt(f, "halves", {3, 2, 0}, 2);  // the same density again
  ArtAt(f, "badge", {3, -2, 0}, 1);
  ArtAt(f, "halves", {40, 0, 0}, 3);  // off screen
  const size_t textures = f.renderer().liveTextureCount();
  f.Frame();
  EXPECT_EQ(f.renderer().liveTextureCount(), textures + 3);
  auto halves = Sprite::Load("art/halves");
  EXPECT_EQ(halves->TextureFor(108)->width(), 43);
  EXPECT_EQ(halves->TextureFor(216)->width(), 86);
  EXPECT_EQ(Sprite::Load("art/badge")->TextureFor(108)->height(), 65);
  EXPECT_EQ(f.renderer().liveTextureCount(), textures + 3);
  // Each picture where it belongs.
  EXPECT_TRUE(SameColor(f.At({-3.1f, 0, 0}), kRed));
  EXPECT_TRUE(SameColor(f.At({0.2f, 0, 0}), kBlue));
  EXPECT_TRUE(SameColor(f.At({2.8f, 2, 0}), kRed));
  EXPECT_TRUE(SameColor(f.At({3, -2, 0}), Color{0.125f, 0.75f, 0.25f, 1}, 0.05f));
}

TEST(SpriteArt, ZoomingInDrawsFromALargerRaster) {
  test::RenderFixture f;
  SpriteRenderer* s = ArtAt(f, "halves");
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

TEST(SpriteArt, PngKeepsItsPixelsAndSvgWithoutAViewBoxScales) {
  // A PNG written into a scratch asset folder.
  const std::filesystem::path root =
      std::filesystem::path(::testing::TempDir()) / ("rc-png-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "resources/art");
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 30, 10, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 0, 0, 255, 255));
  ASSERT_EQ(IMG_SavePNG(png, (root / "resources/art/bar.png").c_str()), 0);
  SDL_FreeSurface(png);
  // Vector art sized by width and height alone, with no view box, still scales as a whole.
  std::ofstream(root / "resources/art/plain.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
         R"(<rect x="10" width="10" height="10" fill="#0000ff"/></svg>)";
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
    f.SpriteAt("plain", Sprite::Load("art/plain"), {5, 0, 0})->transform().SetLocalScale({4, 4, 1});
    f.Frame();
    EXPECT_TRUE(SameColor(f.At({5.3f, 0, 0}), kBlue));
    EXPECT_TRUE(SameColor(f.At({4.7f, 0, 0}), test::kBlack));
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

// A scratch asset folder with two copies of one large drawing: "bands" may be rasterized in
// strips side by side, "whole" (which stretches its view box, as the rasterizer does anyway) is
// always made in one piece.
class LargeArt : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "resources/art");
    // Circles, slanted stripes and a gradient cross every strip boundary; thin bars across the
    // whole width show a strip drawn a row off.
    std::string body = R"(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)"
                       R"(<stop offset="0" stop-color="#ffe066"/><stop offset="100%" )"
                       R"(stop-color="#ff8a3d"/></linearGradient></defs>)"
                       R"svg(<rect width="600" height="400" fill="url(#g)"/>)svg";
    for (int i = 0; i < 12; ++i)
      body += "<path d=\"M" + std::to_string(i * 50) + " 0 L" + std::to_string(i * 50 + 120) +
              " 400\" stroke=\"#6b4a3a\" stroke-width=\"7\" fill=\"none\"/>";
    for (int y : {37, 113, 171, 229, 301, 357})
      body += "<rect y=\"" + std::to_string(y) + "\" width=\"600\" height=\"3\" fill=\"#3a2a22\"/>";
    for (int i = 0; i < 6; ++i)
      body += "<circle cx=\"" + std::to_string(60 + i * 95) + "\" cy=\"" +
              std::to_string(80 + i * 50) + "\" r=\"" + std::to_string(40 + i * 9) +
              "\" fill=\"#bdebd9\" stroke=\"#3a2a22\" stroke-width=\"5\"/>";
    const std::string open =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="400" viewBox="0 0 600 400")";
    std::ofstream(root_ / "resources/art/bands.svg") << open << ">" << body << "</svg>";
    std::ofstream(root_ / "resources/art/whole.svg")
        << open << R"( preserveAspectRatio="none">)" << body << "</svg>";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The pixels of the screen rectangle a sprite of 600 x 400 art covers at `centre`.
  static std::vector<Uint32> Covered(test::RenderFixture& f, Vec3 centre) {
    const Vec3 lo = f.camera().WorldToScreenPoint(centre - Vec3{2.9f, 1.9f, 0});
    const int w = 5 * 108, h = 3 * 108;
    const SDL_Rect r{static_cast<int>(std::lround(lo.x)),
                     f.renderer().height() - static_cast<int>(std::lround(lo.y)) - h, w, h};
    std::vector<Uint32> px(static_cast<size_t>(w) * h);
    EXPECT_EQ(
        SDL_RenderReadPixels(f.renderer().sdl(), &r, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4),
        0);
    return px;
  }
  // Pixels a channel of which differs by more than 100 of 255. The rasterizer steps along an
  // edge in fixed point, so a slanted edge made in one piece drifts by a fraction of a pixel
  // that a strip, starting afresh, does not share: its anti-aliasing differs a little.
  static size_t Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
      for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a[i] >> shift) & 0xff) -
                     static_cast<int>((b[i] >> shift) & 0xff)) > 100) {
          ++n;
          break;
        }
    return n;
  }

  std::filesystem::path root_ =
      std::filesystem::path(::testing::TempDir()) / ("rc-large-" + std::to_string(getpid()));
};

TEST_F(LargeArt, MadeInStripsItMatchesTheRasterMadeInOnePiece) {
  test::RenderFixture f(test::kScreenShapes[0], root_.string());
  f.SpriteAt("bands", Sprite::Load("art/bands"), {-4, 0, 0});
  f.SpriteAt("whole", Sprite::Load("art/whole"), {4, 0, 0});
  f.Frame();
  const auto bands = Covered(f, {-4, 0, 0}), whole = Covered(f, {4, 0, 0});
  // A strip shifted or stretched by a row would differ along the bars and every outline.
  EXPECT_LE(Differing(bands, whole), bands.size() / 1000);
  EXPECT_NE(bands[bands.size() / 2], 0xff000000u);  // the art, not the black background
}

TEST_F(LargeArt, ArtPreparedBeforeThereIsARendererDrawsAsArtMadeWhenDrawn) {
  std::vector<Uint32> drawn;
  {
    test::RenderFixture f(test::kScreenShapes[0], root_.string());
    f.SpriteAt("bands", Sprite::Load("art/bands"), {-4, 0, 0});
    f.Frame();
    drawn = Covered(f, {-4, 0, 0});
  }
  test::RenderFixture f(test::kScreenShapes[0], root_.string());
  f.SpriteAt("bands", Sprite::Load("art/bands"), {-4, 0, 0});
  f.SpriteAt("whole", Sprite::Load("art/whole"), {4, 0, 0});
  Renderer::SetCurrent(nullptr);
  f.Frame();  // nothing to draw into: the window is still being made
  RenderSystem::PrepareArtInBackground(1920, 1080);
  Renderer::SetCurrent(&f.renderer());
  const size_t textures = f.renderer().liveTextureCount();
  f.Frame();
  EXPECT_EQ(f.renderer().liveTextureCount(), textures + 2);
  EXPECT_LE(Differing(Covered(f, {-4, 0, 0}), drawn), drawn.size() / 1000);
}

TEST_F(LargeArt, AnEngineEndingWhileArtIsPreparedWaitsForIt) {
  test::RenderFixture f(test::kScreenShapes[0], root_.string());
  f.SpriteAt("bands", Sprite::Load("art/bands"), {-4, 0, 0});
  f.Frame();
  f.camera().orthographicSize = 2;  // new densities, so there is work to wait for
  RenderSystem::PrepareArtInBackground(1920, 1080);
}

}  // namespace
}  // namespace platform
