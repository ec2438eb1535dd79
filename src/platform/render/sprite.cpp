#include "platform/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace platform {

namespace {

// Vector art is never rasterized beyond this edge, whatever the zoom.
constexpr int kMaxRasterEdge = 4096;
constexpr int kMinStep = -16, kMaxStep = 16;
// Rasters a sprite keeps at once, and how long one may go undrawn before it is let go.
constexpr size_t kMaxRasters = 8;
constexpr int64_t kStaleFrames = 120;
constexpr size_t kMaxAsks = 32;
// Threads rasterizing side by side when a frame needs many new pictures.
constexpr size_t kMaxRasterThreads = 8;
// Rasters this large are made in bands of at least this many rows, side by side: one picture
// filling the screen would otherwise keep one thread busy while the others wait.
constexpr int64_t kBandPixels = 512 * 512;
constexpr int kMinBandRows = 128;
constexpr float kMaxMagnification = 1.25f;

}  // namespace

// A raster to make: `impl`'s art at `width` x `height`, with its intrinsic size.
struct RasterJob {
  const Sprite::Impl* impl;
  Vec2 intrinsic;
  int width, height;
  SDL_Surface* surface = nullptr;
};

namespace {

void MakeRasters(std::span<RasterJob> jobs);

// Rasters being made while the caller does something else (PrepareInBackground).
struct BackgroundRasters {
  std::thread thread;
  std::vector<Sprite*> owners;
  std::vector<RasterJob> jobs;
  int64_t frame = 0;
  ~BackgroundRasters() {
    if (thread.joinable()) thread.join();
    for (RasterJob& j : jobs)
      SDL_FreeSurface(j.surface);  // those never handed over
  }
};

// Loaded sprites of one engine context by resource path (failures too, so they log once).
struct SpriteCache {
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> by_path;
  int64_t next_sweep = 0;
  // Last, so its work is over before the sprites it reads go.
  std::unique_ptr<BackgroundRasters> background;
};

std::optional<std::string> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An attribute of a tag: where its name starts, and its quoted value (without the quotes).
struct Attribute {
  size_t start = std::string_view::npos, value = 0, value_end = 0;
  bool found() const { return start != std::string_view::npos; }
};
Attribute FindAttribute(std::string_view tag, std::string_view name) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    // A whole attribute name: preceded by white space and followed by '='.
    const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t p = at + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
      ++p;
    if (!starts || p >= tag.size() || tag[p] != '=') {
      at += name.size();
      continue;
    }
    ++p;
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
      ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return {};
    const size_t end = tag.find(tag[p], p + 1);
    if (end == std::string_view::npos) return {};
    return {at, p + 1, end};
  }
  return {};
}

// A length in an SVG attribute, in pixels at 96 dpi; 0 when it is missing or relative.
float SvgLength(std::string_view tag, std::string_view name) {
  const Attribute a = FindAttribute(tag, name);
  if (!a.found()) return 0;
  const std::string value(tag.substr(a.value, a.value_end - a.value));
  char* rest = nullptr;
  const float v = std::strtof(value.c_str(), &rest);
  const std::string unit = rest ? std::string(rest) : std::string();
  if (unit.empty() || unit == "px") return v;
  if (unit == "pt") return v * 96.f / 72.f;
  if (unit == "pc") return v * 16.f;
  if (unit == "in") return v * 96.f;
  if (unit == "cm") return v * 96.f / 2.54f;
  if (unit == "mm") return v * 96.f / 25.4f;
  return 0;
}

// The intrinsic size the rasterizer will give the document, read from the root element.
Vec2 SvgSize(std::string_view data) {
  const size_t open = data.find("<svg");
  if (open == std::string_view::npos) return {};
  const size_t close = data.find('>', open);
  if (close == std::string_view::npos) return {};
  const std::string_view tag = data.substr(open, close - open);
  Vec2 size{SvgLength(tag, "width"), SvgLength(tag, "height")};
  if (size.x > 0 && size.y > 0) return size;
  // No absolute size: the view box gives it.
  if (const size_t vb = tag.find("viewBox"); vb != std::string_view::npos) {
    const size_t q = tag.find_first_of("\"'", vb);
    if (q != std::string_view::npos) {
      std::istringstream in(std::string(tag.substr(q + 1)));
      float x = 0, y = 0, w = 0, h = 0;
      char sep;
      if (in >> x) {
        // Separators may be blanks or commas.
        auto next = [&](float& out) {
          if (in.peek() == ',') in >> sep;
          return static_cast<bool>(in >> out);
        };
        if (next(y) && next(w) && next(h)) return {w, h};
      }
    }
  }
  return {};
}

// data-slice-border="left bottom right top" on the root element; empty when absent or bad.
SliceBorder SvgSliceBorder(std::string_view data, std::string_view path) {
  const size_t open = data.find("<svg");
  if (open == std::string_view::npos) return {};
  const size_t close = data.find('>', open);
  if (close == std::string_view::npos) return {};
  const std::string_view tag = data.substr(open, close - open);
  constexpr std::string_view kName = "data-slice-border=";
  const size_t at = tag.find(kName);
  if (at == std::string_view::npos) return {};
  const size_t q = at + kName.size();
  if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return {};
  const size_t end = tag.find(tag[q], q + 1);
  if (end == std::string_view::npos) return {};
  std::istringstream in(std::string(tag.substr(q + 1, end - q - 1)));
  SliceBorder b;
  if (!(in >> b.left >> b.bottom >> b.right >> b.top) || b.left < 0 || b.bottom < 0 ||
      b.right < 0 || b.top < 0) {
    Log::Warning("Sprite \"" + std::string(path) +
                 "\": data-slice-border needs four lengths of at least 0; it is drawn unsliced");
    return {};
  }
  return b;
}

// The root element's attributes, between "<svg" and its '>'.
std::string_view RootTag(std::string_view data, size_t* open_at = nullptr,
                         size_t* close_at = nullptr) {
  const size_t open = data.find("<svg");
  const size_t close = open == std::string_view::npos ? open : data.find('>', open);
  if (close == std::string_view::npos) return {};
  if (open_at) *open_at = open;
  if (close_at) *close_at = close;
  return data.substr(open + 4, close - open - 4);
}

// The root's view box (x, y, width, height), or none when it has none or it cannot be read.
std::optional<std::array<float, 4>> SvgViewBox(std::string_view tag) {
  const Attribute a = FindAttribute(tag, "viewBox");
  if (!a.found()) return std::nullopt;
  std::string text(tag.substr(a.value, a.value_end - a.value));
  std::replace(text.begin(), text.end(), ',', ' ');
  std::istringstream in(text);
  std::array<float, 4> box{};
  if (!(in >> box[0] >> box[1] >> box[2] >> box[3]) || box[2] <= 0 || box[3] <= 0)
    return std::nullopt;
  return box;
}

// The document with its root's size set to `w` x `h` pixels, so the rasterizer's own rounding
// (a uniform scale, rounded up) lands on exactly that size. The view box keeps the drawing's
// coordinates; one is added from the intrinsic size when the document has none. `view` (x, y,
// width, height, in the drawing's units) replaces it to draw only that part, stretched to fill.
std::string SvgWithSize(std::string_view data, int w, int h, Vec2 intrinsic,
                        const std::array<float, 4>* view = nullptr) {
  size_t open = 0, close = 0;
  const std::string_view root = RootTag(data, &open, &close);
  if (root.empty()) return std::string(data);
  std::string tag(root);
  for (const char* name : {"width", "height"})
    if (const Attribute a = FindAttribute(tag, name); a.found())
      tag.erase(a.start, a.value_end + 1 - a.start);
  if (view)
    for (const char* name : {"viewBox", "preserveAspectRatio"})
      if (const Attribute a = FindAttribute(tag, name); a.found())
        tag.erase(a.start, a.value_end + 1 - a.start);
  std::string out(data.substr(0, open));
  out += "<svg width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
  std::ostringstream vb;
  vb.precision(9);
  if (view)
    vb << " viewBox=\"" << (*view)[0] << ' ' << (*view)[1] << ' ' << (*view)[2] << ' ' << (*view)[3]
       << "\" preserveAspectRatio=\"none\"";
  else if (tag.find("viewBox") == std::string::npos)
    vb << " viewBox=\"0 0 " << intrinsic.x << ' ' << intrinsic.y << '"';
  out += vb.str();
  out += tag;
  out += data.substr(close);
  return out;
}

// Whether the document can be drawn in horizontal bands that join seamlessly: its picture
// depends only on the view box's scale, not on the view box itself. Lengths in percent of the
// viewport (outside gradients, whose percentages are their own) and a root that stretches or
// crops (preserveAspectRatio) would change with each band.
bool SvgBandable(std::string_view data) {
  const std::string_view root = RootTag(data);
  if (root.empty() || FindAttribute(root, "preserveAspectRatio").found()) return false;
  for (size_t at = data.find('%'); at != std::string_view::npos; at = data.find('%', at + 1)) {
    if (at + 1 >= data.size() || (data[at + 1] != '"' && data[at + 1] != '\'')) continue;
    const size_t tag = data.rfind('<', at);
    if (tag == std::string_view::npos) return false;
    const std::string_view name = data.substr(tag + 1, 14);
    if (!name.starts_with("linearGradient") && !name.starts_with("radialGradient") &&
        !name.starts_with("stop"))
      return false;
  }
  return true;
}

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
  std::string file;  // on disk
  std::string svg;   // the document, kept to rasterize at new densities
  std::optional<std::array<float, 4>> view_box;
  bool bandable = false;           // may be drawn in bands (SvgBandable)
  std::shared_ptr<Texture> fixed;  // code and PNG art
  struct Raster {
    int width, height;
    std::shared_ptr<Texture> texture;
    int64_t used;  // frame last drawn
  };
  std::vector<Raster> rasters;  // vector art, each at the pixel size it is drawn at
  // Densities asked for that have no raster yet, with the frame they were last asked in: one
  // asked again the next frame is where the art has come to rest, worth its own raster.
  struct Ask {
    float ppu;
    int64_t frame;
  };
  std::vector<Ask> asks;
  // The last answer, so a sprite drawn at a steady zoom costs no lookup.
  float last_ppu = -1;
  const Texture* last = nullptr;
  size_t last_index = 0;

  // Rasters made ahead on worker threads (Prepare), waiting to be uploaded by TextureFor.
  struct Prepared {
    int width, height;
    SDL_Surface* surface;
    int64_t frame;
  };
  std::vector<Prepared> prepared;

  ~Impl() { DropPrepared(INT64_MAX); }
  void DropPrepared(int64_t before) {
    std::erase_if(prepared, [&](const Prepared& p) {
      if (p.frame >= before) return false;
      SDL_FreeSurface(p.surface);
      return true;
    });
  }

  void Forget() {
    last = nullptr;
    last_ppu = -1;
  }

  // What TextureFor does for a raster of `w` x `h` at `ppu`: use raster `index` (exactly that
  // size, or the nearest while the density is still changing), or make one. `record` counts the
  // ask towards the density settling.
  enum class Choice { Exact, Nearest, Make };
  Choice Choose(int w, int h, float ppu, int64_t frame, const Renderer* r, bool record,
                size_t& index) {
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
    // A raster magnified further than this is visibly soft: a sharper one is made at once.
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

  SDL_Surface* Rasterize(int w, int h, Vec2 intrinsic) const {
    return RasterizeSvg(SvgWithSize(svg, w, h, intrinsic), w, h);
  }
  // Rows [row0, row0 + rows) of the `w` x `h` raster alone: the strip of the drawing they show,
  // so bands put together match the raster made in one piece. The rasterizer stretches the view
  // box to the size asked for (it does not fit it uniformly), and so does each band's.
  SDL_Surface* RasterizeRows(int w, int h, int row0, int rows, Vec2 intrinsic) const {
    const std::array<float, 4> box =
        view_box.value_or(std::array<float, 4>{0, 0, intrinsic.x, intrinsic.y});
    const float per_row = box[3] / static_cast<float>(h);
    const std::array<float, 4> strip{box[0], box[1] + static_cast<float>(row0) * per_row, box[2],
                                     static_cast<float>(rows) * per_row};
    return RasterizeSvg(SvgWithSize(svg, w, rows, intrinsic, &strip), w, rows);
  }
  static SDL_Surface* RasterizeSvg(const std::string& doc, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return surface;
  }
  // Drops rasters unused since `before`, and the least recently used beyond the bound.
  void Evict(int64_t before, size_t keep) {
    std::erase_if(rasters, [&](const Raster& r) { return r.used < before; });
    while (rasters.size() > keep)
      rasters.erase(
          std::min_element(rasters.begin(), rasters.end(),
                           [](const Raster& a, const Raster& b) { return a.used < b.used; }));
    Forget();
  }
};

namespace {

size_t RasterThreads() {
  return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMaxRasterThreads);
}

// How many bands a raster is made in.
int BandsFor(const RasterJob& job, size_t threads) {
  if (!job.impl->bandable || static_cast<int64_t>(job.width) * job.height < kBandPixels) return 1;
  return std::clamp(job.height / kMinBandRows, 1, static_cast<int>(threads));
}

// Makes the rasters of `jobs` side by side on worker threads, large ones in bands. The
// rasterizer keeps no shared state; the uploads stay with the caller, on the renderer's thread.
// A job whose raster fails keeps a null surface.
void MakeRasters(std::span<RasterJob> jobs) {
  struct Band {
    size_t job;
    int row0, rows;
    SDL_Surface* surface = nullptr;
  };
  const size_t threads = RasterThreads();
  std::vector<Band> bands;
  for (size_t j = 0; j < jobs.size(); ++j) {
    const int n = BandsFor(jobs[j], threads);
    const int rows = (jobs[j].height + n - 1) / n;
    for (int row0 = 0; row0 < jobs[j].height; row0 += rows)
      bands.push_back({j, row0, std::min(rows, jobs[j].height - row0)});
  }
  // Largest first, so no thread is left with a big piece at the end.
  auto area = [&](const Band& b) { return static_cast<int64_t>(jobs[b.job].width) * b.rows; };
  std::sort(bands.begin(), bands.end(),
            [&](const Band& a, const Band& b) { return area(a) > area(b); });
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < bands.size();) {
      Band& b = bands[i];
      const RasterJob& job = jobs[b.job];
      b.surface = b.rows == job.height ? job.impl->Rasterize(job.width, job.height, job.intrinsic)
                                       : job.impl->RasterizeRows(job.width, job.height, b.row0,
                                                                 b.rows, job.intrinsic);
    }
  };
  const size_t helpers = std::min(bands.size(), threads) - (bands.empty() ? 0 : 1);
  std::vector<std::thread> workers;
  workers.reserve(helpers);
  for (size_t i = 0; i < helpers; ++i)
    workers.emplace_back(work);
  work();
  for (std::thread& t : workers)
    t.join();

  // Bands put together, row by row.
  std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) {
    return a.job != b.job ? a.job < b.job : a.row0 < b.row0;
  });
  for (size_t i = 0; i < bands.size();) {
    size_t end = i;
    bool ok = true;
    while (end < bands.size() && bands[end].job == bands[i].job) {
      const SDL_Surface* b = bands[end].surface;
      ok = ok && b && b->w == jobs[bands[i].job].width && b->h == bands[end].rows &&
           b->format->format == bands[i].surface->format->format;
      ++end;
    }
    RasterJob& job = jobs[bands[i].job];
    if (end - i == 1) {
      job.surface = bands[i].surface;
    } else if (ok) {
      job.surface = SDL_CreateRGBSurfaceWithFormat(0, job.width, job.height, 32,
                                                   bands[i].surface->format->format);
      for (size_t k = i; job.surface && k < end; ++k) {
        const SDL_Surface* b = bands[k].surface;
        const size_t bytes = static_cast<size_t>(b->w) * b->format->BytesPerPixel;
        for (int y = 0; y < b->h; ++y)
          std::memcpy(static_cast<char*>(job.surface->pixels) +
                          static_cast<ptrdiff_t>(bands[k].row0 + y) * job.surface->pitch,
                      static_cast<const char*>(b->pixels) + static_cast<ptrdiff_t>(y) * b->pitch,
                      bytes);
      }
    }
    if (end - i > 1)
      for (size_t k = i; k < end; ++k)
        SDL_FreeSurface(bands[k].surface);
    i = end;
  }
}

}  // namespace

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
    const auto bytes = ReadBytes(file);
    if (!bytes) continue;
    std::shared_ptr<Sprite> s(new Sprite());
    s->path_ = std::string(path);
    s->impl_->file = file;
    Vec2 source;
    if (svg) {
      s->impl_->kind = Impl::Kind::Svg;
      s->impl_->svg = *bytes;
      s->impl_->view_box = SvgViewBox(RootTag(*bytes));
      s->impl_->bandable = SvgBandable(*bytes);
      source = SvgSize(*bytes);
      s->border_ = SvgSliceBorder(*bytes, path);
    } else {
      s->impl_->kind = Impl::Kind::Png;
      source = PngSize(*bytes);
    }
    if (source.x <= 0 || source.y <= 0) {
      // Sizes the quick readers do not understand: ask the decoder.
      SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
      if (SDL_Surface* surface = IMG_Load_RW(rw, 1)) {
        source = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
        SDL_FreeSurface(surface);
      }
    }
    if (source.x <= 0 || source.y <= 0) {
      Log::Error("Sprite \"" + std::string(path) + "\" cannot be read: " + file);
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
  Renderer* r = Renderer::current();
  if (m.last && m.last_ppu == screen_pixels_per_unit && m.last->owner() == r && r) {
    if (m.kind == Impl::Kind::Svg) m.rasters[m.last_index].used = Time::frameCount();
    return m.last;
  }
  m.Forget();

  if (m.kind == Impl::Kind::Code) return m.fixed.get();
  if (!r) return nullptr;

  if (m.kind == Impl::Kind::Png) {
    if (!m.fixed || m.fixed->owner() != r) {
      m.fixed.reset();
      if (SDL_Surface* surface = IMG_Load(m.file.c_str())) {
        m.fixed = r->CreateTextureFromSurface(surface);
        SDL_FreeSurface(surface);
      } else {
        Log::Error("Sprite \"" + path_ + "\" cannot be decoded: " + IMG_GetError());
      }
    }
    m.last = m.fixed.get();
    m.last_ppu = screen_pixels_per_unit;
    return m.last;
  }

  // Vector art is rasterized at the whole-pixel size it covers, so it is copied unscaled.
  const Vec2 px = RasterSize(screen_pixels_per_unit);
  const int w = static_cast<int>(px.x), h = static_cast<int>(px.y);
  const int64_t frame = Time::frameCount();
  std::erase_if(m.rasters, [&](const Impl::Raster& x) { return x.texture->owner() != r; });
  size_t index = 0;
  switch (m.Choose(w, h, screen_pixels_per_unit, frame, r, true, index)) {
    case Impl::Choice::Exact:
      m.rasters[index].used = frame;
      m.last = m.rasters[index].texture.get();
      m.last_ppu = screen_pixels_per_unit;
      m.last_index = index;
      return m.last;
    case Impl::Choice::Nearest:
      // Not kept as the last answer: the next ask must count towards settling.
      m.rasters[index].used = frame;
      return m.rasters[index].texture.get();
    case Impl::Choice::Make:
      break;
  }

  SDL_Surface* surface = nullptr;
  auto ready = std::find_if(m.prepared.begin(), m.prepared.end(),
                            [&](const Impl::Prepared& p) { return p.width == w && p.height == h; });
  if (ready != m.prepared.end()) {
    surface = ready->surface;
    m.prepared.erase(ready);
  } else {
    RasterJob job{&m, source_, w, h};
    MakeRasters({&job, 1});
    surface = job.surface;
  }
  if (!surface) {
    Log::Error("Sprite \"" + path_ + "\" cannot be rasterized: " + IMG_GetError());
    return nullptr;
  }
  auto texture = r->CreateTextureFromSurface(surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  m.Evict(frame - kStaleFrames, kMaxRasters - 1);
  m.rasters.push_back({texture->width(), texture->height(), texture, frame});
  m.last = texture.get();
  m.last_ppu = screen_pixels_per_unit;
  m.last_index = m.rasters.size() - 1;
  return m.last;
}

Vec2 Sprite::RasterSize(float screen_pixels_per_unit) const {
  float scale = screen_pixels_per_unit / pixels_per_unit_;
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  const float longest = std::max(source_.x, source_.y) * scale;
  if (longest > kMaxRasterEdge) scale *= kMaxRasterEdge / longest;
  return {std::max(1.f, std::round(source_.x * scale)),
          std::max(1.f, std::round(source_.y * scale))};
}

void Sprite::ReleaseStaleRasters() {
  auto& cache = Statics<SpriteCache>();
  const int64_t frame = Time::frameCount();
  if (frame < cache.next_sweep) return;
  cache.next_sweep = frame + kStaleFrames / 2;
  for (auto& [path, sprite] : cache.by_path) {
    if (!sprite) continue;
    // Rasters prepared for a draw that did not happen (culled, hidden meanwhile).
    sprite->impl_->DropPrepared(frame - 1);
    if (!sprite->impl_->rasters.empty()) sprite->impl_->Evict(frame - kStaleFrames, kMaxRasters);
  }
}

void Sprite::CollectJobs(std::span<const Need> needs, Renderer* r, int64_t frame,
                         std::vector<Sprite*>& owners, std::vector<RasterJob>& jobs) {
  for (const Need& need : needs) {
    Sprite* s = need.sprite;
    if (!s || s->impl_->kind != Impl::Kind::Svg) continue;
    Impl& m = *s->impl_;
    if (m.last && m.last_ppu == need.screen_pixels_per_unit && m.last->owner() == r) continue;
    const Vec2 px = s->RasterSize(need.screen_pixels_per_unit);
    const int w = static_cast<int>(px.x), h = static_cast<int>(px.y);
    size_t index = 0;
    if (m.Choose(w, h, need.screen_pixels_per_unit, frame, r, false, index) != Impl::Choice::Make)
      continue;
    auto same = [&](int jw, int jh) { return jw == w && jh == h; };
    if (std::any_of(m.prepared.begin(), m.prepared.end(),
                    [&](const Impl::Prepared& p) { return same(p.width, p.height); }))
      continue;
    bool listed = false;
    for (size_t i = 0; i < jobs.size() && !listed; ++i)
      listed = owners[i] == s && same(jobs[i].width, jobs[i].height);
    if (listed) continue;
    owners.push_back(s);
    jobs.push_back({&m, s->source_, w, h});
  }
}

void Sprite::HandOver(std::span<Sprite* const> owners, std::span<RasterJob> jobs, int64_t frame) {
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].surface)
      owners[i]->impl_->prepared.push_back({jobs[i].width, jobs[i].height, jobs[i].surface, frame});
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
  MakeRasters(jobs);
  HandOver(owners, jobs, frame);
}

void Sprite::PrepareInBackground(std::span<const Need> needs) {
  FinishBackground();
  auto work = std::make_unique<BackgroundRasters>();
  work->frame = Time::frameCount();
  CollectJobs(needs, Renderer::current(), work->frame, work->owners, work->jobs);
  if (work->jobs.empty()) return;
  BackgroundRasters* w = work.get();
  w->thread = std::thread([w] { MakeRasters(w->jobs); });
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
