#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/math.h"
#include "platform/core/scene_file.h"
#include "platform/render/slice_border.h"

namespace platform {

class Renderer;
class Texture;
struct RasterJob;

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
  // The texture to draw at `screen_pixels_per_unit`. Vector art is rasterized at the whole-pixel
  // size it covers there (see RasterSize), on first draw, so it is copied without scaling; while
  // that size keeps changing, the nearest raster serves unless it would be magnified visibly.
  // Null without a renderer.
  const Texture* TextureFor(float screen_pixels_per_unit);
  // The pixel size vector art is rasterized at for a density (at most 4096 on the long edge).
  Vec2 RasterSize(float screen_pixels_per_unit) const;
  // A raster a draw of this frame will need.
  struct Need {
    Sprite* sprite;
    float screen_pixels_per_unit;
  };
  // Makes, side by side on worker threads, the rasters TextureFor would make for `needs` now, so
  // a frame showing much new art (a scene's first, a resize) does not rasterize one picture
  // after the other; TextureFor then only uploads them. Does nothing for fewer than two.
  static void Prepare(std::span<const Need> needs);
  // Starts making the rasters Prepare would make for `needs` on worker threads and returns at
  // once, so that a start-up can open its window meanwhile; works before there is a renderer.
  // The next Prepare, or FinishBackground, waits for them and hands them over.
  static void PrepareInBackground(std::span<const Need> needs);
  static void FinishBackground();
  // Lets go of rasters no sprite has drawn for a while (a density left behind by a resize);
  // the render system calls it every frame, and it looks only now and then.
  static void ReleaseStaleRasters();
  // Keeps the rasters of vector art in `folder` between runs (render/raster_files.h), so a
  // later start reads them instead of rasterizing; empty: in memory only (the default).
  static void KeepRastersIn(const std::string& folder);
  // Waits until the rasters made so far are on disk (tests, benchmarks).
  static void FlushRasterFiles();
  // The rasters made from now on are not kept on disk (only the start's are).
  static void StopKeepingRasters();
  // Density steps a quarter octave apart, for art drawn at ever-changing sizes (particles).
  static int DensityStep(float scale);
  static float StepScale(int step);

  struct Impl;
  ~Sprite();

 private:
  Sprite();
  // TextureFor's answer when it has none ready, for each kind of art.
  const Texture* PngTexture(Renderer* r, float screen_pixels_per_unit);
  const Texture* SvgTexture(Renderer* r, float screen_pixels_per_unit);
  // The rasters `needs` lack (one job per sprite and size), and the hand-over of those made.
  static void CollectJobs(std::span<const Need> needs, Renderer* r, int64_t frame,
                          std::vector<Sprite*>& owners, std::vector<RasterJob>& jobs);
  static void HandOver(std::span<Sprite* const> owners, std::span<RasterJob> jobs, int64_t frame);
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
