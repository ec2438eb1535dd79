#include "platform/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace platform {

namespace {

// Vector art is never rasterized beyond this edge, whatever the zoom.
constexpr int kMaxRasterEdge = 4096;
constexpr int kMinStep = -16, kMaxStep = 16;

// Loaded sprites of one engine context by resource path (failures too, so they log once).
struct SpriteCache {
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> by_path;
};

std::optional<std::string> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A length in an SVG attribute, in pixels at 96 dpi; 0 when it is missing or relative.
float SvgLength(std::string_view tag, std::string_view name) {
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
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return 0;
    const char quote = tag[p++];
    const size_t end = tag.find(quote, p);
    if (end == std::string_view::npos) return 0;
    const std::string value(tag.substr(p, end - p));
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
  std::string svg;                 // the document, kept to rasterize at new densities
  std::shared_ptr<Texture> fixed;  // code and PNG art
  struct Raster {
    int step;
    std::shared_ptr<Texture> texture;
  };
  std::vector<Raster> rasters;  // vector art by density step
  // The last answer, so a sprite drawn at a steady zoom costs no lookup.
  float last_ppu = -1;
  const Texture* last = nullptr;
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
    const auto bytes = ReadBytes(file);
    if (!bytes) continue;
    std::shared_ptr<Sprite> s(new Sprite());
    s->path_ = std::string(path);
    s->impl_->file = file;
    Vec2 source;
    if (svg) {
      s->impl_->kind = Impl::Kind::Svg;
      s->impl_->svg = *bytes;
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
  if (m.last && m.last_ppu == screen_pixels_per_unit && m.last->owner() == r && r) return m.last;
  m.last = nullptr;
  m.last_ppu = screen_pixels_per_unit;

  if (m.kind == Impl::Kind::Code) {
    m.last = m.fixed.get();
    return m.last;
  }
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
    return m.last;
  }

  // Vector art: one raster per density step.
  int step = DensityStep(screen_pixels_per_unit / pixels_per_unit_);
  const float longest = std::max(source_.x, source_.y);
  while (step > kMinStep && longest * StepScale(step) > kMaxRasterEdge)
    --step;
  for (auto it = m.rasters.begin(); it != m.rasters.end(); ++it) {
    if (it->step != step) continue;
    if (it->texture && it->texture->owner() == r) {
      m.last = it->texture.get();
      return m.last;
    }
    m.rasters.erase(it);  // made by a renderer that is gone
    break;
  }
  const float scale = StepScale(step);
  const int w = std::max(1, static_cast<int>(std::ceil(source_.x * scale - 1e-3f)));
  const int h = std::max(1, static_cast<int>(std::ceil(source_.y * scale - 1e-3f)));
  SDL_RWops* rw = SDL_RWFromConstMem(m.svg.data(), static_cast<int>(m.svg.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!surface) {
    Log::Error("Sprite \"" + path_ + "\" cannot be rasterized: " + IMG_GetError());
    return nullptr;
  }
  auto texture = r->CreateTextureFromSurface(surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  m.rasters.push_back({step, texture});
  m.last = texture.get();
  return m.last;
}

}  // namespace platform
