/*
 * Tests what ends up on the screen by drawing into the fixture's offscreen renderer and reading
 * pixels back. The earlier tests set up sprites, overlay passes, the camera or debug shapes and
 * then run whole engine frames, while the geometry test calls the renderer directly and runs no
 * frame. ReadPixel counts y downwards from the top row, whereas world y points up, so the tests
 * either go through the fixture's At or subtract from y to look higher.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/debug_draw.h"
#include "render_test_support.h"

namespace platform {
namespace {

using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kRed;
using test::SameColor;

TEST(RenderFrame, OverlayPassesDrawOverTheWorldInOrder) {
  test::RenderFixture f;
  f.SpriteAt("world", f.Solid(kRed), {0, 0, 0})->sortingOrder = 1000;
  std::vector<std::string> calls;
  const int w = f.renderer().width(), h = f.renderer().height();
  // Covers only the left half of the screen, so the right half still shows what was drawn before
  // the passes.
  auto fill = [w, h](Renderer& r, Color c) {
    r.FillQuad({{0, 0}, {float(w) / 2, 0}, {float(w) / 2, float(h)}, {0, float(h)}}, c);
  };
  // Both the new pass's id and the guard that adds it once. The "10b" pass runs every frame and
  // would otherwise add another "0" pass each time.
  int late = 0;
  RenderSystem::AddOverlayPass(10, [&](Renderer& r) {
    calls.push_back("10a");
    fill(r, kBlue);
  });
  const int early = RenderSystem::AddOverlayPass(-5, [&](Renderer&) { calls.push_back("-5"); });
  RenderSystem::AddOverlayPass(10, [&](Renderer& r) {
    calls.push_back("10b");
    // Passes may come and go while drawing; the changes count from the next frame.
    if (!late) late = RenderSystem::AddOverlayPass(0, [&](Renderer&) { calls.push_back("0"); });
    // Runs again in later frames, when the id is already gone, so removing an unknown id has to be
    // harmless.
    RenderSystem::RemoveOverlayPass(early);
    fill(r, kGreen);
  });
  f.Frame();
  // Lower orders run first, and equal orders keep the sequence in which they were added.
  EXPECT_EQ(calls, (std::vector<std::string>{"-5", "10a", "10b"}));
  // The world is under every pass; the last pass is on top.
  EXPECT_TRUE(SameColor(f.renderer().ReadPixel(w / 4, h / 2), kGreen));
  // The sprite spans x from -1 to 1, so 0.5 lies on it but right of the area the passes fill.
  EXPECT_TRUE(SameColor(f.At({0.5f, 0, 0}), kRed));
  calls.clear();
  f.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"0", "10a", "10b"}));
  // A failing pass is logged and the others still draw.
  RenderSystem::AddOverlayPass(1, [](Renderer&) { throw std::runtime_error("broken canvas"); });
  LogCapture log;
  calls.clear();
  f.Frame();
  // These are "0", "10a" and "10b". The throwing pass has order 1, so both order 10 passes run
  // after the failure.
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "broken canvas"));
}

TEST(RenderFrame, ClearsWithTheMainCameraOrBlack) {
  test::RenderFixture f;
  f.camera().backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  f.Frame();
  EXPECT_TRUE(SameColor(f.renderer().ReadPixel(5, 5), {0.2f, 0.4f, 0.6f, 1}));
  f.camera().SetEnabled(false);
  f.Frame();
  EXPECT_TRUE(SameColor(f.renderer().ReadPixel(5, 5), kBlack));
}

TEST(RenderFrame, DebugShapesLastTheirDuration) {
  test::RenderFixture f;
  DebugDraw::Line({-3, 0, 0}, {3, 0, 0}, kRed);
  DebugDraw::Circle({0, 0, 0}, 2, kGreen, 0.1f);
  f.Frame();
  const int x = f.renderer().width() / 2, y = f.renderer().height() / 2;
  // At 1080 lines and camera size 5 a unit is 108 pixels, so the radius is 216 and y - r is the
  // circle's top.
  const int r = static_cast<int>(2 * f.camera().PixelsPerUnit());
  EXPECT_TRUE(SameColor(f.renderer().ReadPixel(x + 10, y), kRed));
  EXPECT_TRUE(SameColor(f.renderer().ReadPixel(x, y - r), kGreen));
  f.Frame();  // the line was for one frame; the circle stays a tenth of a second
  EXPECT_TRUE(SameColor(f.renderer().ReadPixel(x + 10, y), kBlack));
  EXPECT_TRUE(SameColor(f.renderer().ReadPixel(x, y - r), kGreen));
  // Makes eight frames in all, about 0.13 s at 1/60 s each, which is past the circle's 0.1 s.
  f.engine().RunFrames(6);
  EXPECT_EQ(DebugDraw::pending(), 0u);
}

TEST(RenderFrame, ScreenshotIsAPngOfTheScreen) {
  test::RenderFixture f({"Small", 320, 200});
  f.camera().backgroundColor = kBlue;
  f.SpriteAt("red", f.Solid(kRed), {0, 0, 0});
  f.Frame();
  const std::string file = ::testing::TempDir() + "/rc-shot-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(f.renderer().SavePng(file));
  SDL_Surface* shot = IMG_Load(file.c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 320);
  EXPECT_EQ(shot->h, 200);
  // Fixes the byte order as R, G, B, A whatever format the loader chose, which the reads in px
  // depend on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  auto px = [&](int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
  };
  EXPECT_TRUE(SameColor(px(160, 100), kRed));
  EXPECT_TRUE(SameColor(px(2, 2), kBlue));
  // SameColor ignores alpha, so opacity needs its own check.
  EXPECT_EQ(px(2, 2).a, 1.f);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(shot);
  std::filesystem::remove(file);
  EXPECT_FALSE(f.renderer().SavePng("/nonexistent-folder/shot.png"));
}

TEST(RenderFrame, GeometryQuadsAndClipping) {
  test::RenderFixture f({"Small", 200, 200});
  Renderer& r = f.renderer();
  r.Clear(kBlack);
  // A texture quad with a sub-rectangle of its coordinates (the right, blue half).
  auto halves = f.Halves(kRed, kBlue, 20, 20);
  r.DrawQuad(halves.get(), {{10, 10}, {50, 10}, {50, 50}, {10, 50}},
             {{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}}, test::kWhite);
  // A sheared quad goes through triangles.
  r.DrawQuad(halves.get(), {{100, 10}, {140, 10}, {160, 50}, {120, 50}},
             {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, test::kWhite);
  // Clipped to the left half of the square it fills.
  r.SetClip(10, 100, 20, 40);
  r.FillQuad({{10, 100}, {50, 100}, {50, 140}, {10, 140}}, kGreen);
  r.ClearClip();
  EXPECT_TRUE(SameColor(r.ReadPixel(15, 30), kBlue));
  EXPECT_TRUE(SameColor(r.ReadPixel(45, 30), kBlue));
  // Halfway down, the shear has moved the quad 10 pixels right: it spans 110 to 150 and its
  // colours meet at 130.
  EXPECT_TRUE(SameColor(r.ReadPixel(112, 30), kRed));
  EXPECT_TRUE(SameColor(r.ReadPixel(145, 30), kBlue));
  EXPECT_TRUE(SameColor(r.ReadPixel(102, 48), kBlack));  // outside the shear
  EXPECT_TRUE(SameColor(r.ReadPixel(20, 120), kGreen));
  EXPECT_TRUE(SameColor(r.ReadPixel(40, 120), kBlack));
}

}  // namespace
}  // namespace platform
