#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/asset_ref.h"
#include "platform/core/math.h"
#include "platform/core/scene_file.h"

namespace platform {

class Texture;

// The frame of a nine-slice picture: how far in from each edge its corners reach, in the
// art's own pixels (an SVG's width/height units, a PNG's pixels). Corners keep their size,
// edges stretch along their length only, the centre both ways. In files:
// {"left": 64, "bottom": 64, "right": 64, "top": 64}.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  friend bool operator==(const SliceBorder&, const SliceBorder&) = default;
  void Fields(FieldVisitor& f);
};

// An image to draw in the world or the UI: PNG art, or SVG art that is rasterized once for the
// scale the screen needs (sharp on a phone and on a 4K monitor) and then cached.
// A source of W x H pixels is W/100 x H/100 world units at the default density.
class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.f;

  // From a texture made in code (tests, generated pictures).
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                             float pixels_per_unit = kDefaultPixelsPerUnit,
                                             Vec2 pivot = {0.5f, 0.5f});
  // From a resource path without extension: "art/table" finds resources/art/table.svg or .png.
  static std::shared_ptr<Sprite> Load(std::string_view path);

  const std::string& path() const { return path_; }
  Vec2 size() const { return size_; }            // world units
  Vec2 pivot() const { return pivot_; }          // 0..1 from the bottom left
  Vec2 sourcePixels() const { return source_; }  // intrinsic size of the art
  float pixelsPerUnit() const { return pixels_per_unit_; }
  // The art's own nine-slice frame: an SVG declares it on its root element as
  // data-slice-border="left bottom right top" (its pixels); empty for other art.
  const SliceBorder& border() const { return border_; }
  void SetBorder(const SliceBorder& border) { border_ = border; }
  bool isVector() const;
  // The texture to draw at `screen_pixels_per_unit`; vector art is rasterized for that density
  // (in steps, so small zoom changes reuse the cache). Null without a renderer.
  const Texture* TextureFor(float screen_pixels_per_unit);
  // The density step TextureFor uses: steps are a quarter octave apart.
  static int DensityStep(float scale);
  static float StepScale(int step);

  struct Impl;
  ~Sprite();

 private:
  Sprite();
  std::string path_;
  Vec2 size_, pivot_{0.5f, 0.5f}, source_;
  float pixels_per_unit_ = kDefaultPixelsPerUnit;
  SliceBorder border_;
  std::unique_ptr<Impl> impl_;
};

template <>
struct AssetLoader<Sprite> {
  static std::shared_ptr<Sprite> Load(std::string_view path) { return Sprite::Load(path); }
};

}  // namespace platform
