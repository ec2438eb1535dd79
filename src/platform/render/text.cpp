#include "platform/render/text.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/durable_file.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/render/font_library.h"
#include "platform/render/line_breaks.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace platform {

namespace {

constexpr const char* kDefaultFont = "fonts/NotoSans-Regular";
constexpr const char* kDefaultBoldFont = "fonts/NotoSans-Bold";
// Noto Sans has no kana or ideographs; the Japanese face (cut at build time to the characters
// of the Japanese texts) has Latin letters and digits of its own.
constexpr const char* kCjkFont = "fonts/NotoSansJP-Regular";
constexpr const char* kCjkBoldFont = "fonts/NotoSansJP-Bold";
constexpr int kMaxPixelSize = 1000;
// The cache is swept once it holds this many entries, of those unused for kStaleFrames.
constexpr size_t kSweepAbove = 256;
constexpr int64_t kStaleFrames = 300;
constexpr size_t kHardCap = 4096;

constexpr EnumName kAlignmentNames[] = {{0, "Left"}, {1, "Center"}, {2, "Right"}};
// The numbers follow the enum's order, three to a row from the top: 5 is row 1, column 2,
// MiddleRight. TextMesh::Corner splits the anchor the same way, so a reordering must change both.
constexpr EnumName kAnchorNames[] = {
    {0, "UpperLeft"},  {1, "UpperCenter"},  {2, "UpperRight"},
    {3, "MiddleLeft"}, {4, "MiddleCenter"}, {5, "MiddleRight"},
    {6, "LowerLeft"},  {7, "LowerCenter"},  {8, "LowerRight"},
};
constexpr EnumName kFontStyleNames[] = {
    {0, "Normal"}, {1, "Bold"}, {2, "Italic"}, {3, "BoldAndItalic"}};

// Fonts of one engine context by resource path (failures too, so they log once).
struct FontCache {
  std::map<std::string, std::shared_ptr<Font>, std::less<>> by_path;
};

// Entries are keyed by hash, with the full text and style kept to tell colliding ones apart. The
// style shares ownership of its font, so a font's address, which is part of the hash, cannot be
// reused while an entry for it exists.
struct TextCache {
  struct Entry {
    std::string text;
    TextStyle style;
    TextImage image;
    int64_t last_used = 0;
  };
  std::unordered_multimap<size_t, Entry> entries;
  int64_t last_sweep = 0;
  // Sizes alone: layout asks for them often, and several lines cost a rasterization.
  struct Size {
    std::string text;
    TextStyle style;
    Vec2 size;
    int64_t last_used = 0;
  };
  std::unordered_multimap<size_t, Size> sizes;
  int64_t last_size_sweep = 0;
};

// Only used once EnsureTtf has loaded the library.
const FontLibrary& Ttf() {
  return *FontLibrary::Get();
}

// Loads and starts the font library when a font is first opened at a size, not when a scene
// names one: a run that measures and draws no text never loads it.
bool EnsureTtf() {
  const char* why = nullptr;
  if (!FontLibrary::Get(&why)) {
    Log::Error(std::string("Cannot start the font library: ") + why);
    return false;
  }
  // Initialised once for the process: fonts may be freed after an engine context has gone.
  if (Ttf().TTF_WasInit()) return true;
  if (Ttf().TTF_Init() == 0) return true;
  Log::Error(std::string("Cannot start the font library: ") + SDL_GetError());
  return false;
}

size_t Mix(size_t h, size_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

size_t HashOf(const TextStyle& s, std::string_view text) {
  size_t h = std::hash<std::string_view>()(text);
  h = Mix(h, std::hash<const void*>()(s.font.get()));
  h = Mix(h, static_cast<size_t>(s.pixel_size));
  h = Mix(h, static_cast<size_t>(s.wrap_width));
  // The parts occupy separate bits: alignment takes 0 to 2, bold adds 8 and italic 16, so
  // right-aligned bold italic gives 26.
  h = Mix(h, static_cast<size_t>(s.alignment) | (s.bold ? 8u : 0u) | (s.italic ? 16u : 0u));
  return h;
}

int64_t FrameNow() {
  return Engine::Current().time().frame_count;
}

}  // namespace

std::span<const EnumName> EnumNames(TextAlignment) {
  return kAlignmentNames;
}
std::span<const EnumName> EnumNames(TextAnchor) {
  return kAnchorNames;
}
std::span<const EnumName> EnumNames(FontStyle) {
  return kFontStyleNames;
}

struct Font::Impl {
  std::string file;
  std::string bytes;  // the whole file; every size opens from it
  struct Open {
    int pixel_size;
    int style;
    TTF_Font* font;
  };
  std::vector<Open> open;

  ~Impl() {
    for (Open& o : open)
      Ttf().TTF_CloseFont(o.font);
  }

  TTF_Font* Get(int pixel_size, int style) {
    for (const Open& o : open)
      if (o.pixel_size == pixel_size && o.style == style) return o.font;
    if (!EnsureTtf()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* f = rw ? Ttf().TTF_OpenFontRW(rw, 1, pixel_size) : nullptr;
    if (!f) {
      Log::Error("Cannot open the font " + file + ": " + SDL_GetError());
      return nullptr;
    }
    Ttf().TTF_SetFontStyle(f, style);
    open.push_back({pixel_size, style, f});
    return f;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(std::string_view path) {
  auto& cache = Statics<FontCache>();
  if (auto it = cache.by_path.find(path); it != cache.by_path.end()) return it->second;
  std::shared_ptr<Font> font;
  const std::string file = Resources::Locate(path);
  std::string bytes;
  if (!file.empty() && ReadWholeFile(file, bytes) == 0) {
    font.reset(new Font());
    font->path_ = std::string(path);
    font->impl_->file = file;
    font->impl_->bytes = std::move(bytes);
  } else {
    Log::Error("No font \"" + std::string(path) + "\"");
  }
  cache.by_path.emplace(std::string(path), font);
  return font;
}

std::shared_ptr<Font> Font::Default() {
  return Load(kDefaultFont);
}

namespace {

// The font, size and library style a text style comes down to.
struct Resolved {
  TextStyle style;  // with the font filled in
  int ttf_style = TTF_STYLE_NORMAL;
};

Resolved Resolve(const TextStyle& in, std::string_view text) {
  Resolved r{in};
  if (!r.style.font) r.style.font = Font::Default();
  r.style.pixel_size = std::clamp(r.style.pixel_size, 1, kMaxPixelSize);
  if (r.style.font && r.style.font->path() == kDefaultFont && HasCjk(text)) {
    if (auto cjk = Font::Load(r.style.bold ? kCjkBoldFont : kCjkFont)) {
      r.style.font = std::move(cjk);
      r.style.bold = false;
    }
  }
  if (r.style.bold && r.style.font && r.style.font->path() == kDefaultFont) {
    // The real bold face looks better than an emboldened regular one.
    if (auto bold = Font::Load(kDefaultBoldFont)) {
      r.style.font = std::move(bold);
      r.style.bold = false;
    }
  }
  if (r.style.bold) r.ttf_style |= TTF_STYLE_BOLD;
  if (r.style.italic) r.ttf_style |= TTF_STYLE_ITALIC;
  return r;
}

int WrappedAlign(TextAlignment a) {
  switch (a) {
    case TextAlignment::Center:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignment::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    default:
      return TTF_WRAPPED_ALIGN_LEFT;
  }
}

SDL_Surface* Rasterize(const Resolved& r, TTF_Font* font, std::string_view text) {
  const std::string s(text);  // the library wants a terminated string
  const SDL_Color white{255, 255, 255, 255};
  if (r.style.wrap_width > 0 && HasCjk(text)) {
    // The library breaks only at spaces; CJK lines break between characters, by our rules.
    const std::string lines =
        WrapLines(text, static_cast<float>(r.style.wrap_width), [font](std::string_view piece) {
          const std::string p(piece);
          int w = 0, h = 0;
          Ttf().TTF_SizeUTF8(font, p.c_str(), &w, &h);
          return static_cast<float>(w);
        });
    Ttf().TTF_SetFontWrappedAlign(font, WrappedAlign(r.style.alignment));
    return Ttf().TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), white, 0);
  }
  if (r.style.wrap_width > 0 || text.find('\n') != std::string_view::npos) {
    Ttf().TTF_SetFontWrappedAlign(font, WrappedAlign(r.style.alignment));
    return Ttf().TTF_RenderUTF8_Blended_Wrapped(
        font, s.c_str(), white, static_cast<Uint32>(std::max(0, r.style.wrap_width)));
  }
  return Ttf().TTF_RenderUTF8_Blended(font, s.c_str(), white);
}

template <class Map>
void Sweep(Map& map, int64_t& last_sweep, int64_t frame) {
  // At most one sweep in 60 frames, since each walks the whole map.
  if (map.size() <= kSweepAbove || frame - last_sweep < 60) return;
  last_sweep = frame;
  // Over the hard cap, whatever was not used in this very frame goes. Otherwise, at frame 1000, an
  // entry last used at 699 is erased and one from 700 stays.
  const int64_t stale = map.size() > kHardCap ? 0 : kStaleFrames;
  for (auto it = map.begin(); it != map.end();) {
    if (frame - it->second.last_used > stale)
      it = map.erase(it);
    else
      ++it;
  }
}

}  // namespace

TextImage TextRasterizer::Render(const TextStyle& style, std::string_view text) {
  if (text.empty()) return {};
  const Resolved r = Resolve(style, text);
  if (!r.style.font) return {};
  auto& cache = Statics<TextCache>();
  const int64_t frame = FrameNow();
  Renderer* renderer = Renderer::current();
  const size_t hash = HashOf(r.style, text);

  TextCache::Entry* entry = nullptr;
  for (auto [it, end] = cache.entries.equal_range(hash); it != end; ++it) {
    if (it->second.text == text && it->second.style == r.style) {
      entry = &it->second;
      break;
    }
  }
  if (entry) {
    entry->last_used = frame;
    const bool usable =
        !renderer || (entry->image.texture && entry->image.texture->owner() == renderer);
    if (usable || entry->image.width == 0) return entry->image;
  } else {
    Sweep(cache.entries, cache.last_sweep, frame);
  }

  TTF_Font* font = r.style.font->impl_->Get(r.style.pixel_size, r.ttf_style);
  SDL_Surface* surface = font ? Rasterize(r, font, text) : nullptr;
  TextImage image;
  if (surface) {
    image.width = surface->w;
    image.height = surface->h;
    if (renderer) image.texture = renderer->CreateTextureFromSurface(surface);
    SDL_FreeSurface(surface);
  } else if (font) {
    Log::Error("Cannot render the text \"" + std::string(text) + "\": " + SDL_GetError());
  }
  if (entry) {
    entry->image = image;
  } else {
    TextCache::Entry e{std::string(text), r.style, image, frame};
    cache.entries.emplace(hash, std::move(e));
  }
  return image;
}

Vec2 TextRasterizer::Measure(const TextStyle& style, std::string_view text) {
  if (text.empty()) return {};
  const Resolved r = Resolve(style, text);
  if (!r.style.font) return {};
  auto& cache = Statics<TextCache>();
  const int64_t frame = FrameNow();
  const size_t hash = HashOf(r.style, text);
  for (auto [it, end] = cache.sizes.equal_range(hash); it != end; ++it) {
    if (it->second.text == text && it->second.style == r.style) {
      it->second.last_used = frame;
      return it->second.size;
    }
  }
  Sweep(cache.sizes, cache.last_size_sweep, frame);

  Vec2 size;
  TTF_Font* font = r.style.font->impl_->Get(r.style.pixel_size, r.ttf_style);
  if (!font) return {};
  if (r.style.wrap_width > 0 || text.find('\n') != std::string_view::npos) {
    // Several lines: the library's own layout decides, so ask it.
    if (SDL_Surface* surface = Rasterize(r, font, text)) {
      size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
      SDL_FreeSurface(surface);
    }
  } else {
    const std::string s(text);
    int w = 0, h = 0;
    if (Ttf().TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0)
      size = {static_cast<float>(w), static_cast<float>(h)};
  }
  cache.sizes.emplace(hash, TextCache::Size{std::string(text), r.style, size, frame});
  return size;
}

// Counts images only; the sizes kept by Measure are not included.
size_t TextRasterizer::cachedCount() {
  return Statics<TextCache>().entries.size();
}

}  // namespace platform
