#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/asset_ref.h"
#include "platform/core/math.h"

namespace platform {

class Texture;
struct EnumName;

// A TrueType font by resource path ("fonts/NotoSans-Regular"); sizes open on demand. Fonts are
// cached per engine context.
class Font {
 public:
  // Null (with a log line) when there is no such font.
  static std::shared_ptr<Font> Load(std::string_view path);
  // The font used when a label names none.
  static std::shared_ptr<Font> Default();
  const std::string& path() const { return path_; }

  struct Impl;
  ~Font();

 private:
  Font();
  std::string path_;
  std::unique_ptr<Impl> impl_;
  friend class TextRasterizer;
};

template <>
struct AssetLoader<Font> {
  static std::shared_ptr<Font> Load(std::string_view path) { return Font::Load(path); }
};

enum class TextAlignment { Left, Center, Right };
std::span<const EnumName> EnumNames(TextAlignment);

// Where a text sits on its box (world text meshes) or in its rectangle (UI labels).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
std::span<const EnumName> EnumNames(TextAnchor);

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
std::span<const EnumName> EnumNames(FontStyle);

struct TextStyle {
  std::shared_ptr<Font> font;  // null: the default font
  int pixel_size = 32;
  int wrap_width = 0;  // pixels; 0: no wrapping
  TextAlignment alignment = TextAlignment::Left;
  bool bold = false;
  bool italic = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A rendered piece of text: white glyphs on transparent, tinted when drawn.
struct TextImage {
  std::shared_ptr<Texture> texture;  // null for empty text
  int width = 0, height = 0;         // pixels
};

// Turns text into textures, shaped with HarfBuzz through SDL_ttf. Results are cached by text
// and style, so a label whose text does not change costs no rasterization per frame; entries
// unused for a few seconds of frames are dropped. Line feeds start new lines; `wrap_width`
// also breaks lines between words, and Japanese text between characters (line_breaks.h), drawn
// in the Japanese face when the font is the default. Without a renderer the image has its size
// but no texture.
class TextRasterizer {
 public:
  static TextImage Render(const TextStyle& style, std::string_view text);
  // Measures without making a texture (for word wrapping by width and layout): the width of
  // the widest line by its advances, and the height of all lines. Matches Render's size;
  // sizes are cached like the images.
  static Vec2 Measure(const TextStyle& style, std::string_view text);
  static size_t cachedCount();
};

}  // namespace platform
