#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace platform {

class Renderer;
class Texture;

// The rasters of one piece of vector art, each at the whole-pixel size it is drawn at, and the
// rules for when a new density earns a raster of its own; also the last answer, so art drawn at
// a steady zoom costs no lookup.
struct RasterCache {
  // Rasters kept at once, and how long one may go undrawn before it is let go.
  static constexpr size_t kMaxRasters = 8;
  static constexpr int64_t kStaleFrames = 120;

  RasterCache() = default;
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;
  ~RasterCache() { DropPrepared(INT64_MAX); }

  struct Raster {
    int width, height;
    std::shared_ptr<Texture> texture;
    int64_t used;  // frame last drawn
  };
  std::vector<Raster> rasters;
  // Densities asked for that have no raster yet, with the frame they were last asked in: one
  // asked again the next frame is where the art has come to rest, worth its own raster.
  struct Ask {
    float ppu;
    int64_t frame;
  };
  std::vector<Ask> asks;
  // The last answer.
  float last_ppu = -1;
  const Texture* last = nullptr;
  size_t last_index = 0;

  // Rasters made ahead on worker threads, waiting to be uploaded on the renderer's thread.
  struct Prepared {
    int width, height;
    SDL_Surface* surface;
    int64_t frame;
    uint64_t key;  // in the raster files
    bool made;     // now, not read from them
  };
  std::vector<Prepared> prepared;

  // Whether the last answer was for `ppu` on `r`.
  bool Answered(float ppu, const Renderer* r) const;
  void Remember(const Texture* texture, float ppu) {
    last = texture;
    last_ppu = ppu;
  }
  void Forget() {
    last = nullptr;
    last_ppu = -1;
  }

  // What a draw of a raster of `w` x `h` at `ppu` does: use raster `index` (exactly that size,
  // or the nearest while the density is still changing), or make one. `record` counts the ask
  // towards the density settling.
  enum class Choice { Exact, Nearest, Make };
  Choice Choose(int w, int h, float ppu, int64_t frame, const Renderer* r, bool record,
                size_t& index);
  // Drops rasters unused since `before`, and the least recently used beyond the bound.
  void Evict(int64_t before, size_t keep);
  // Keeps a new raster as the answer for `ppu`, making room for it first.
  const Texture* Add(std::shared_ptr<Texture> texture, float ppu, int64_t frame);

  bool HasPrepared(int w, int h) const;
  // The prepared raster of that size, now the caller's; a null surface when there is none.
  Prepared TakePrepared(int w, int h);
  // Frees the prepared surfaces made before frame `before`.
  void DropPrepared(int64_t before);
};

}  // namespace platform
