#include "platform/render/raster_cache.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/texture.h"

namespace platform {

namespace {

constexpr size_t kMaxAsks = 32;
// A raster magnified further than this is visibly soft: a sharper one is made at once.
constexpr float kMaxMagnification = 1.25f;

}  // namespace

bool RasterCache::Answered(float ppu, const Renderer* r) const {
  return last && last_ppu == ppu && last->owner() == r;
}

RasterCache::Choice RasterCache::Choose(int w, int h, float ppu, int64_t frame, const Renderer* r,
                                        bool record, size_t& index) {
  // The nearest raster: the smallest that is not magnified, else the largest.
  size_t best = rasters.size();
  for (size_t i = 0; i < rasters.size(); ++i) {
    const Raster& x = rasters[i];
    if (x.texture->owner() != r) continue;
    if (x.width == w && x.height == h) {
      index = i;
      return Choice::Exact;
    }
    if (best == rasters.size()) {
      best = i;
      continue;
    }
    const int b = rasters[best].width;
    if (b >= w ? (x.width >= w && x.width < b) : x.width > b) best = i;
  }
  if (best == rasters.size() ||
      static_cast<float>(rasters[best].width) * kMaxMagnification < static_cast<float>(w))
    return Choice::Make;
  // While the density keeps changing (a zoom, a tweened scale) the nearest raster serves;
  // one that holds for a second frame gets its own.
  if (record) std::erase_if(asks, [&](const Ask& a) { return a.frame < frame - 1; });
  auto ask = std::find_if(asks.begin(), asks.end(), [&](const Ask& a) { return a.ppu == ppu; });
  // Only with room for it, though: art drawn at more sizes than a sprite keeps rasters for
  // would otherwise make one and evict another every frame.
  const bool room = rasters.size() < kMaxRasters ||
                    std::any_of(rasters.begin(), rasters.end(),
                                [&](const Raster& x) { return x.used < frame - 1; });
  if (ask != asks.end() && ask->frame == frame - 1 && room) {
    if (record) asks.erase(ask);
    return Choice::Make;
  }
  if (record) {
    if (ask != asks.end())
      ask->frame = frame;
    else if (asks.size() < kMaxAsks)
      asks.push_back({ppu, frame});
  }
  index = best;
  return Choice::Nearest;
}

void RasterCache::Evict(int64_t before, size_t keep) {
  std::erase_if(rasters, [&](const Raster& r) { return r.used < before; });
  while (rasters.size() > keep)
    rasters.erase(
        std::min_element(rasters.begin(), rasters.end(),
                         [](const Raster& a, const Raster& b) { return a.used < b.used; }));
  Forget();
}

const Texture* RasterCache::Add(std::shared_ptr<Texture> texture, float ppu, int64_t frame) {
  Evict(frame - kStaleFrames, kMaxRasters - 1);
  rasters.push_back({texture->width(), texture->height(), texture, frame});
  Remember(texture.get(), ppu);
  last_index = rasters.size() - 1;
  return last;
}

bool RasterCache::HasPrepared(int w, int h) const {
  return std::any_of(prepared.begin(), prepared.end(),
                     [&](const Prepared& p) { return p.width == w && p.height == h; });
}

RasterCache::Prepared RasterCache::TakePrepared(int w, int h) {
  auto ready = std::find_if(prepared.begin(), prepared.end(),
                            [&](const Prepared& p) { return p.width == w && p.height == h; });
  if (ready == prepared.end()) return {w, h, nullptr, 0, 0, false};
  const Prepared taken = *ready;
  prepared.erase(ready);
  return taken;
}

void RasterCache::DropPrepared(int64_t before) {
  std::erase_if(prepared, [&](const Prepared& p) {
    if (p.frame >= before) return false;
    SDL_FreeSurface(p.surface);
    return true;
  });
}

}  // namespace platform
