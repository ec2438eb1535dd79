#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

namespace platform {

inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace test {

struct ScreenShape {
  const char* name;
  int width, height;
};
// A desktop, a tall phone in landscape and a 4:3 tablet.
inline constexpr ScreenShape kScreenShapes[] = {
    {"Hd", 1920, 1080}, {"Phone", 2340, 1080}, {"Tablet", 2048, 1536}};

inline void PrintTo(const ScreenShape& s, std::ostream* os) {
  *os << s.name << " " << s.width << "x" << s.height;
}

inline std::string ShapeName(const ::testing::TestParamInfo<ScreenShape>& info) {
  return info.param.name;
}

inline constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kBlack{0, 0, 0, 1},
    kWhite{1, 1, 1, 1};

inline ::testing::AssertionResult SameColor(Color actual, Color expected, float tolerance = 0.02f) {
  const bool same = std::abs(actual.r - expected.r) <= tolerance &&
                    std::abs(actual.g - expected.g) <= tolerance &&
                    std::abs(actual.b - expected.b) <= tolerance;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// An engine drawing into an offscreen renderer of one screen shape, with a main camera of
// size 5 (black background) at the origin, 10 units in front of the scene.
class RenderFixture {
 public:
  explicit RenderFixture(ScreenShape shape = kScreenShapes[0],
                         std::string assets_root = RC_FIXTURES_DIR)
      : engine_(std::make_unique<Engine>(FixtureOptions(1.0 / 60.0, std::move(assets_root)))) {
    Screen::SetSize(shape.width, shape.height);
    renderer_ = Renderer::CreateOffscreen(shape.width, shape.height);
    Renderer::SetCurrent(renderer_.get());
    RenderSystem::Install(*engine_);
    GameObject* go = GameObject::Create("Main Camera");
    go->transform().SetLocalPosition({0, 0, -10});
    camera_ = go->AddComponent<Camera>();
    camera_->isMain = true;
    camera_->backgroundColor = kBlack;
  }
  ~RenderFixture() {
    renderer_.reset();
    engine_.reset();
  }

  Engine& engine() { return *engine_; }
  Renderer& renderer() { return *renderer_; }
  Camera& camera() { return *camera_; }

  // One frame, drawn.
  void Frame() { engine_->RunFrame(); }

  // The drawn colour under a world point.
  Color At(Vec3 world) {
    const Vec3 s = camera_->WorldToScreenPoint(world);
    return renderer_->ReadPixel(static_cast<int>(std::floor(s.x)),
                                renderer_->height() - 1 - static_cast<int>(std::floor(s.y)));
  }

  // A texture of `w` x `h` pixels: the left half `left`, the right half `right`; with `bottom`,
  // that is the lower half instead.
  std::shared_ptr<Texture> Halves(Color left, Color right, int w = 20, int h = 20,
                                  std::optional<Color> bottom = std::nullopt) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Color c = bottom && y >= h / 2 ? *bottom : x < w / 2 ? left : right;
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255);
        p[2] = static_cast<uint8_t>(c.b * 255), p[3] = static_cast<uint8_t>(c.a * 255);
      }
    return renderer_->CreateTexture(w, h, px.data());
  }
  // Two world units square (10 pixels per unit) unless told otherwise.
  std::shared_ptr<Sprite> Solid(Color c, int w = 20, int h = 20, float ppu = 10) {
    return Sprite::FromTexture(Halves(c, c, w, h), ppu);
  }

  SpriteRenderer* SpriteAt(const char* name, std::shared_ptr<Sprite> sprite, Vec3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetLocalPosition(position);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = AssetRef<Sprite>(std::move(sprite));
    return r;
  }

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Renderer> renderer_;
  Camera* camera_ = nullptr;
};

}  // namespace test
}  // namespace platform
