#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/math.h"

struct SDL_Surface;

namespace platform {

class Sprite;
class RasterFiles;

// Vector art as the rasterizer needs it: the document and what its root says.
struct SvgArt {
  std::string doc;  // kept to rasterize at new densities
  std::optional<std::array<float, 4>> view_box;
  bool bandable = false;  // may be drawn in bands (SvgBandable)

  SDL_Surface* Rasterize(int w, int h, Vec2 intrinsic) const;
  // Rows [row0, row0 + rows) of the `w` x `h` raster alone: the strip of the drawing they show,
  // so bands put together match the raster made in one piece.
  SDL_Surface* RasterizeRows(int w, int h, int row0, int rows, Vec2 intrinsic) const;
};

// A raster to make: `art` at `width` x `height`, with its intrinsic size.
struct RasterJob {
  const SvgArt* art;
  Vec2 intrinsic;
  int width, height;
  SDL_Surface* surface = nullptr;
  // With raster files: the raster's key there, and whether it was made now (not read).
  uint64_t key = 0;
  bool made = false;
};

// Threads rasterizing side by side.
size_t RasterThreads();
// How many bands a raster is made in.
int BandsFor(const RasterJob& job, size_t threads);
// Makes the rasters of `jobs` side by side on worker threads, large ones in bands. The
// rasterizer keeps no shared state; the uploads stay with the caller, on the renderer's thread.
// A job whose raster fails keeps a null surface. With `files`, rasters kept there are read
// instead (the others are for ReleaseRaster to hand to it once uploaded).
void MakeRasters(std::span<RasterJob> jobs, RasterFiles* files = nullptr);
// Once `surface` is uploaded: a raster made now goes to `files` to be kept (it is freed once
// written), any other is freed. Handing over the surface itself costs no copy.
void ReleaseRaster(SDL_Surface* surface, uint64_t key, bool made, RasterFiles* files);

// Rasters being made while the caller does something else (Sprite::PrepareInBackground).
struct BackgroundRasters {
  std::thread thread;
  std::vector<Sprite*> owners;
  std::vector<RasterJob> jobs;
  int64_t frame = 0;
  RasterFiles* files = nullptr;
  ~BackgroundRasters();
};

}  // namespace platform
