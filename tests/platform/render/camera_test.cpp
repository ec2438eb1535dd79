#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "render_test_support.h"

namespace platform {
namespace {

using test::kBlack;
using test::kBlue;
using test::kRed;
using test::SameColor;

class CameraMapping : public ::testing::TestWithParam<test::ScreenShape> {
 protected:
  test::RenderFixture f{GetParam()};
};

TEST_P(CameraMapping, ScreenAndWorldRoundTrip) {
  const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  Camera& cam = f.camera();
  cam.transform().SetLocalPosition({3, -2, -10});
  cam.orthographicSize = 4;
  EXPECT_FLOAT_EQ(cam.aspect(), w / h);
  EXPECT_FLOAT_EQ(cam.PixelsPerUnit(), h / 8);

  // The centre of the screen is the camera; z is the distance in front of it.
  const Vec3 centre = cam.WorldToScreenPoint({3, -2, 0});
  EXPECT_FLOAT_EQ(centre.x, w / 2);
  EXPECT_FLOAT_EQ(centre.y, h / 2);
  EXPECT_FLOAT_EQ(centre.z, 10);

  // The view's edges: height twice the size, width by the aspect; origin bottom left, y up.
  const Vec3 lo = cam.ScreenToWorldPoint({0, 0, 10});
  const Vec3 hi = cam.ScreenToWorldPoint({w, h, 10});
  EXPECT_NEAR(lo.x, 3 - 4 * w / h, 1e-4);
  EXPECT_NEAR(lo.y, -6, 1e-4);
  EXPECT_NEAR(lo.z, 0, 1e-6);
  EXPECT_NEAR(hi.x, 3 + 4 * w / h, 1e-4);
  EXPECT_NEAR(hi.y, 2, 1e-4);

  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-7.25f, 3.5f, 2}, Vec3{100, -40, -3}}) {
    const Vec3 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    EXPECT_NEAR(back.z, p.z, 1e-4);
  }
}

TEST_P(CameraMapping, DrawingMatchesTheViewEdges) {
  const int w = GetParam().width, h = GetParam().height;
  Camera& cam = f.camera();
  cam.transform().SetLocalPosition({1, 1, -10});
  // Sprites straddling the left and top edges of the view, and one just outside the right.
  const Vec3 left = cam.ScreenToWorldPoint({0, static_cast<float>(h) / 2, 10});
  const Vec3 top = cam.ScreenToWorldPoint({static_cast<float>(w) / 2, static_cast<float>(h), 10});
  const Vec3 right = cam.ScreenToWorldPoint({static_cast<float>(w), static_cast<float>(h) / 2, 10});
  f.SpriteAt("left", f.Solid(kRed), left);
  f.SpriteAt("top", f.Solid(kBlue), top);
  f.SpriteAt("outside", f.Solid(kRed), right + Vec3{1.05f, 0, 0});
  f.Frame();
  Renderer& r = f.renderer();
  EXPECT_TRUE(SameColor(r.ReadPixel(0, h / 2), kRed));
  EXPECT_TRUE(SameColor(r.ReadPixel(w / 2, 0), kBlue));
  EXPECT_TRUE(SameColor(r.ReadPixel(w - 1, h / 2), kBlack));
  // A sprite 2 units wide covers 2 x ppu pixels: half of it from the left edge.
  const int half = static_cast<int>(cam.PixelsPerUnit());
  EXPECT_TRUE(SameColor(r.ReadPixel(half - 2, h / 2), kRed));
  EXPECT_TRUE(SameColor(r.ReadPixel(half + 2, h / 2), kBlack));
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraMapping, ::testing::ValuesIn(test::kScreenShapes),
                         test::ShapeName);

TEST(CameraSelection, MainIsTheFirstLiveMarkedCamera) {
  test::RenderFixture f;
  Camera* first = &f.camera();
  Camera* other = GameObject::Create("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);
  EXPECT_EQ(Camera::allCameras().size(), 2u);
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);  // the other is not marked
  other->isMain = true;
  EXPECT_EQ(Camera::main(), other);
  first->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), other);  // enabled earlier wins
  Object::Destroy(other->gameObject());
  EXPECT_EQ(Camera::main(), first);  // already, before the end of the frame
}

TEST(CameraSelection, CamerasDrawByDepthAndLayerMask) {
  test::RenderFixture f;
  f.camera().cullingMask = 1 << 0;
  f.camera().backgroundColor = {0.1f, 0.1f, 0.1f, 1};
  GameObject* go = GameObject::Create("Overlay camera");
  go->transform().SetLocalPosition({0, 0, -10});
  Camera* overlay = go->AddComponent<Camera>();
  overlay->cullingMask = 1 << 5;
  overlay->backgroundColor = kRed;  // only the main camera clears
  overlay->depth = 1;

  // The world sprite would win on order; the overlay camera still draws over it.
  SpriteRenderer* world = f.SpriteAt("world", f.Solid(kRed), {0, 0, 0});
  world->sortingOrder = 100;
  SpriteRenderer* ui = f.SpriteAt("ui", f.Solid(kBlue), {0.5f, 0, 0});
  ui->gameObject()->SetLayer(5);
  f.Frame();
  EXPECT_TRUE(SameColor(f.At({0.25f, 0, 0}), kBlue));
  EXPECT_TRUE(SameColor(f.At({-0.75f, 0, 0}), kRed));
  EXPECT_TRUE(SameColor(f.At({3, 3, 0}), {0.1f, 0.1f, 0.1f, 1}));
  EXPECT_EQ(RenderSystem::drawnLastFrame(), 2);  // each by one camera

  overlay->depth = -1;
  f.Frame();
  EXPECT_TRUE(SameColor(f.At({0.25f, 0, 0}), kRed));
}

}  // namespace
}  // namespace platform
