#include "platform/render/sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/durable_file.h"
#include "platform/core/engine.h"
#include "platform/core/main_loop.h"
#include "platform/core/time.h"
#include "platform/render/image_library.h"
#include "platform/render/raster_cache.h"
#include "platform/render/raster_files.h"
#include "platform/render/raster_jobs.h"
#include "platform/render/renderer.h"
#include "platform/render/svg_header.h"
#include "platform/render/texture.h"

namespace platform {

namespace {

// Vector art is never rasterized beyond this edge, nor beyond a quarter more than the screen's
// longer edge, whatever the zoom or the size the art declares. The quarter is for backgrounds
// that reach past the screen's edges (the start menu's, by a tenth): held to the screen they
// were drawn magnified, soft, and on the software renderer through a scaled copy of their whole
// size.
constexpr int kMaxRasterEdge = 4096;
constexpr float kMaxOverScreen = 1.25f;
// Pictures decoded whole: a PNG may not declare more pixels than this.
constexpr double kMaxPngPixels = 8192.0 * 8192.0;
constexpr int kMinStep = -16, kMaxStep = 16;

// Loaded sprites of one engine context by resource path (failures too, so they log once).
struct SpriteCache {
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> by_path;
  int64_t next_sweep = 0;
  std::unique_ptr<RasterFiles> files;  // none: rasters live in memory only
  // Last, so its work is over before the sprites it reads go.
  std::unique_ptr<BackgroundRasters> background;
};

// Width and height from a PNG header, without decoding the image.
Vec2 PngSize(std::string_view data) {
  if (data.size() < 24 || data.substr(1, 3) != "PNG") return {};
  auto be32 = [&](size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(data[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(data[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 3]));
  };
  return {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}
}  // namespace

void SliceBorder::Fields(FieldVisitor& f) {
  f.Field("left", left);
  f.Field("bottom", bottom);
  f.Field("right", right);
  f.Field("top", top);
}

struct Sprite::Impl {
  enum class Kind { Code, Png, Svg } kind = Kind::Code;
  std::string file;                // on disk
  SvgArt svg;                      // vector art
  std::shared_ptr<Texture> fixed;  // code and PNG art
  RasterCache cache;
};

Sprite::Sprite() : impl_(std::make_unique<Impl>()) {}
Sprite::~Sprite() = default;

bool Sprite::isVector() const {
  return impl_->kind == Impl::Kind::Svg;
}

int Sprite::DensityStep(float scale) {
  if (!(scale > 0)) return 0;
  // Rounded up, so art is never drawn from fewer pixels than it covers.
  const float step = std::ceil(std::log2(scale) * 4.f - 1e-4f);
  return std::clamp(static_cast<int>(step), kMinStep, kMaxStep);
}

float Sprite::StepScale(int step) {
  return std::exp2(static_cast<float>(step) / 4.f);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixels_per_unit,
                                            Vec2 pivot) {
  if (!texture) return nullptr;
  std::shared_ptr<Sprite> s(new Sprite());
  const float ppu = pixels_per_unit > 0 ? pixels_per_unit : kDefaultPixelsPerUnit;
  s->pixels_per_unit_ = ppu;
  s->source_ = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  s->size_ = {s->source_.x / ppu, s->source_.y / ppu};
  s->pivot_ = pivot;
  s->impl_->fixed = std::move(texture);
  return s;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
  auto& cache = Statics<SpriteCache>();
  if (auto it = cache.by_path.find(path); it != cache.by_path.end()) return it->second;

  std::shared_ptr<Sprite> sprite;
  const std::string base = Engine::Current().assets().resources() + "/" + std::string(path);
  std::error_code ec;
  // Vector art first: it stays sharp at any density.
  for (const char* ext : {".svg", ".png", ""}) {
    const std::string file = base + ext;
    if (path.empty() || path.find("..") != std::string_view::npos) break;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    const bool svg = file.ends_with(".svg"), png = file.ends_with(".png");
    if (!svg && !png) continue;
    std::string bytes;
    if (ReadWholeFile(file, bytes) != 0) continue;
    std::shared_ptr<Sprite> s(new Sprite());
    s->path_ = std::string(path);
    s->impl_->file = file;
    Vec2 source;
    if (svg) {
      // Refused before anything is made of it: what one picture may cost.
      const SvgWork work = CountSvgWork(bytes);
      std::string refused;
      if (bytes.size() > kMaxSvgBytes)
        refused =
            std::to_string(bytes.size()) + " bytes, more than " + std::to_string(kMaxSvgBytes);
      else if (work.elements > kMaxSvgElements)
        refused = std::to_string(work.elements) + " elements, more than " +
                  std::to_string(kMaxSvgElements);
      else if (work.numbers > kMaxSvgNumbers)
        refused = std::to_string(work.numbers) + " numbers in its paths, more than " +
                  std::to_string(kMaxSvgNumbers);
      if (!refused.empty()) {
        Log::Error("Sprite \"" + std::string(path) + "\" is refused: " + file + " has " + refused +
                   "; it is not drawn");
        break;
      }
      s->impl_->kind = Impl::Kind::Svg;
      SvgArt& art = s->impl_->svg;
      art.doc = bytes;
      art.view_box = SvgViewBox(bytes);
      art.bandable = SvgBandable(bytes);
      source = SvgSize(bytes);
      if (!SvgSliceBorder(bytes, s->border_))
        Log::Warning(
            "Sprite \"" + std::string(path) +
            "\": data-slice-border needs four lengths of at least 0; it is drawn unsliced");
    } else {
      s->impl_->kind = Impl::Kind::Png;
      source = PngSize(bytes);
    }
    if (!svg && (source.x <= 0 || source.y <= 0)) {
      // Sizes the quick reader does not understand: ask the decoder. Never for vector art,
      // which the decoder would rasterize whole at whatever size it declares.
      const ImageLibrary* img = ImageLibrary::Get();
      SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      if (SDL_Surface* surface = img ? img->IMG_Load_RW(rw, 1) : nullptr) {
        source = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
        SDL_FreeSurface(surface);
      }
    }
    if (source.x <= 0 || source.y <= 0) {
      Log::Error("Sprite \"" + std::string(path) + "\" cannot be read: " + file +
                 (svg ? " declares no size the game can read" : ""));
      break;
    }
    if (!svg && static_cast<double>(source.x) * source.y > kMaxPngPixels) {
      Log::Error("Sprite \"" + std::string(path) + "\" is refused: " + file + " declares " +
                 std::to_string(static_cast<int64_t>(source.x)) + "x" +
                 std::to_string(static_cast<int64_t>(source.y)) + " pixels; it is not drawn");
      break;
    }
    s->source_ = source;
    s->size_ = {source.x / kDefaultPixelsPerUnit, source.y / kDefaultPixelsPerUnit};
    sprite = std::move(s);
    break;
  }
  if (!sprite && !path.empty()) Log::Error("No sprite \"" + std::string(path) + "\"");
  cache.by_path.emplace(std::string(path), sprite);
  return sprite;
}

const Texture* Sprite::TextureFor(float screen_pixels_per_unit) {
  Impl& m = *impl_;
  RasterCache& cache = m.cache;
  Renderer* r = Renderer::current();
  if (r && cache.Answered(screen_pixels_per_unit, r)) {
    if (m.kind == Impl::Kind::Svg) cache.rasters[cache.last_index].used = Time::frameCount();
    return cache.last;
  }
  cache.Forget();

  if (m.kind == Impl::Kind::Code) return m.fixed.get();
  if (!r) return nullptr;

  return m.kind == Impl::Kind::Png ? PngTexture(r, screen_pixels_per_unit)
                                   : SvgTexture(r, screen_pixels_per_unit);
}

const Texture* Sprite::PngTexture(Renderer* r, float screen_pixels_per_unit) {
  Impl& m = *impl_;
  if (!m.fixed || m.fixed->owner() != r) {
    m.fixed.reset();
    const char* why = nullptr;
    const ImageLibrary* img = ImageLibrary::Get(&why);
    if (SDL_Surface* surface = img ? img->IMG_Load(m.file.c_str()) : nullptr) {
      m.fixed = r->CreateTextureFromSurface(surface);
      SDL_FreeSurface(surface);
    } else {
      Log::Error("Sprite \"" + path_ + "\" cannot be decoded: " + (img ? SDL_GetError() : why));
    }
  }
  m.cache.Remember(m.fixed.get(), screen_pixels_per_unit);
  return m.cache.last;
}

// Vector art is rasterized at the whole-pixel size it covers, so it is copied unscaled.
const Texture* Sprite::SvgTexture(Renderer* r, float screen_pixels_per_unit) {
  RasterCache& cache = impl_->cache;
  const Vec2 px = RasterSize(screen_pixels_per_unit);
  const int w = static_cast<int>(px.x), h = static_cast<int>(px.y);
  const int64_t frame = Time::frameCount();
  std::erase_if(cache.rasters,
                [&](const RasterCache::Raster& x) { return x.texture->owner() != r; });
  size_t index = 0;
  switch (cache.Choose(w, h, screen_pixels_per_unit, frame, r, true, index)) {
    case RasterCache::Choice::Exact:
      cache.rasters[index].used = frame;
      cache.Remember(cache.rasters[index].texture.get(), screen_pixels_per_unit);
      cache.last_index = index;
      return cache.last;
    case RasterCache::Choice::Nearest:
      // Not kept as the last answer: the next ask must count towards settling.
      cache.rasters[index].used = frame;
      return cache.rasters[index].texture.get();
    case RasterCache::Choice::Make:
      break;
  }

  RasterFiles* files = Statics<SpriteCache>().files.get();
  RasterCache::Prepared raster = cache.TakePrepared(w, h);
  if (!raster.surface) {
    RasterJob job{&impl_->svg, source_, w, h};
    MakeRasters({&job, 1}, files);
    raster.surface = job.surface;
    raster.key = job.key;
    raster.made = job.made;
  }
  if (!raster.surface) {
    Log::Error("Sprite \"" + path_ + "\" cannot be rasterized: " + SDL_GetError());
    return nullptr;
  }
  auto texture = r->CreateTextureFromSurface(raster.surface);
  ReleaseRaster(raster.surface, raster.key, raster.made, texture ? files : nullptr);
  if (!texture) return nullptr;
  return cache.Add(std::move(texture), screen_pixels_per_unit, frame);
}

Vec2 Sprite::RasterSize(float screen_pixels_per_unit) const {
  float scale = screen_pixels_per_unit / pixels_per_unit_;
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  const float longest = std::max(source_.x, source_.y) * scale;
  float edge = kMaxRasterEdge;
  if (const int screen = std::max(Screen::width(), Screen::height()); screen > 0)
    edge = std::min(edge, std::round(static_cast<float>(screen) * kMaxOverScreen));
  if (longest > edge) scale *= edge / longest;
  return {std::max(1.f, std::round(source_.x * scale)),
          std::max(1.f, std::round(source_.y * scale))};
}

void Sprite::ReleaseStaleRasters() {
  auto& cache = Statics<SpriteCache>();
  const int64_t frame = Time::frameCount();
  if (frame < cache.next_sweep) return;
  cache.next_sweep = frame + RasterCache::kStaleFrames / 2;
  for (auto& [path, sprite] : cache.by_path) {
    if (!sprite) continue;
    RasterCache& rasters = sprite->impl_->cache;
    // Rasters prepared for a draw that did not happen (culled, hidden meanwhile).
    rasters.DropPrepared(frame - 1);
    if (!rasters.rasters.empty())
      rasters.Evict(frame - RasterCache::kStaleFrames, RasterCache::kMaxRasters);
  }
}

void Sprite::CollectJobs(std::span<const Need> needs, Renderer* r, int64_t frame,
                         std::vector<Sprite*>& owners, std::vector<RasterJob>& jobs) {
  for (const Need& need : needs) {
    Sprite* s = need.sprite;
    if (!s || s->impl_->kind != Impl::Kind::Svg) continue;
    RasterCache& cache = s->impl_->cache;
    if (cache.Answered(need.screen_pixels_per_unit, r)) continue;
    const Vec2 px = s->RasterSize(need.screen_pixels_per_unit);
    const int w = static_cast<int>(px.x), h = static_cast<int>(px.y);
    size_t index = 0;
    if (cache.Choose(w, h, need.screen_pixels_per_unit, frame, r, false, index) !=
            RasterCache::Choice::Make ||
        cache.HasPrepared(w, h))
      continue;
    bool listed = false;
    for (size_t i = 0; i < jobs.size() && !listed; ++i)
      listed = owners[i] == s && jobs[i].width == w && jobs[i].height == h;
    if (listed) continue;
    owners.push_back(s);
    jobs.push_back({&s->impl_->svg, s->source_, w, h});
  }
}

void Sprite::HandOver(std::span<Sprite* const> owners, std::span<RasterJob> jobs, int64_t frame) {
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].surface)
      owners[i]->impl_->cache.prepared.push_back(
          {jobs[i].width, jobs[i].height, jobs[i].surface, frame, jobs[i].key, jobs[i].made});
    jobs[i].surface = nullptr;
  }
}

void Sprite::Prepare(std::span<const Need> needs) {
  FinishBackground();
  Renderer* r = Renderer::current();
  if (!r || needs.empty()) return;
  const int64_t frame = Time::frameCount();
  std::vector<Sprite*> owners;
  std::vector<RasterJob> jobs;
  CollectJobs(needs, r, frame, owners, jobs);
  // One picture made in one piece is made where it is drawn.
  if (jobs.empty() || (jobs.size() == 1 && BandsFor(jobs[0], RasterThreads()) == 1)) return;
  MakeRasters(jobs, Statics<SpriteCache>().files.get());
  HandOver(owners, jobs, frame);
}

void Sprite::PrepareInBackground(std::span<const Need> needs) {
  FinishBackground();
  auto work = std::make_unique<BackgroundRasters>();
  work->frame = Time::frameCount();
  work->files = Statics<SpriteCache>().files.get();
  CollectJobs(needs, Renderer::current(), work->frame, work->owners, work->jobs);
  if (work->jobs.empty()) return;
  // Without threads (a browser page) the pictures are made now, in the frame.
  if (!ThreadsAvailable()) {
    MakeRasters(work->jobs);
    HandOver(work->owners, work->jobs, work->frame);
    return;
  }
  BackgroundRasters* w = work.get();
  w->thread = std::thread([w] { MakeRasters(w->jobs, w->files); });
  Statics<SpriteCache>().background = std::move(work);
}

void Sprite::FinishBackground() {
  auto& cache = Statics<SpriteCache>();
  if (!cache.background) return;
  std::unique_ptr<BackgroundRasters> work = std::move(cache.background);
  work->thread.join();
  HandOver(work->owners, work->jobs, work->frame);
}

}  // namespace platform

namespace platform {

void Sprite::KeepRastersIn(const std::string& folder) {
  auto& cache = Statics<SpriteCache>();
  FinishBackground();
  // A browser page has no thread to write them on, and its storage is the page's small share.
  const bool keep = !folder.empty() && ThreadsAvailable();
  cache.files = keep ? std::make_unique<RasterFiles>(folder) : nullptr;
}

void Sprite::StopKeepingRasters() {
  if (auto& files = Statics<SpriteCache>().files) files->StopKeeping();
}

void Sprite::FlushRasterFiles() {
  FinishBackground();
  if (auto& files = Statics<SpriteCache>().files) files->Flush();
}

}  // namespace platform
