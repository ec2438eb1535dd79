#pragma once

#include <span>
#include <string>

#include "platform/core/asset_ref.h"
#include "platform/core/scene_file.h"
#include "platform/render/text.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/graphic.h"

namespace platform {

// TextAnchor and FontStyle are shared with world text.
enum class HorizontalWrapMode { Wrap, Overflow };

// A label: text placed in its rectangle by `alignment`, wrapped at the rectangle's width
// unless horizontalOverflow is Overflow. It is rasterized at the canvas's scale, once per change
// of text or style; drawing an unchanged label costs no rasterization.
class Text : public Graphic {
  RC_COMPONENT(Text)
 public:
  std::string text;
  AssetRef<Font> font;  // none: the default font
  int fontSize = 32;    // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Shrinks the font, down to minFontSize, until the text fits its rectangle (both ways), so
  // a longer translation stays inside its box. fontSize is then the largest size.
  bool bestFit = false;
  int minFontSize = 10;
  // A ring of this colour round every glyph, `outlineWidth` canvas units wide, so a bright
  // text reads on a bright ground; none while its alpha is 0.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;

  Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

  // The size the whole text wants without wrapping, in canvas units.
  float preferredWidth() const;
  // The height of the text wrapped at the current width, in canvas units.
  float preferredHeight() const;

  void Draw(const UiDrawContext& ctx, const Affine& world, const Rect& rect, float alpha) override;
  void Fields(FieldVisitor& f) override;

  // The rasterized text as last drawn (for tests and layout).
  const TextImage& image() const { return image_; }
  // The font size drawn in a rectangle of `size` canvas units at the canvas `scale`.
  int FittedFontSize(float scale, Vec2 size);
  // How the text lays out in such a rectangle: the fitted size, the pixels the text takes at
  // it and the width of its widest piece that no line break divides (wider than the
  // rectangle: the library would cut it).
  struct Layout {
    int font_size = 0;
    Vec2 pixels;
    float widest_piece = 0;
  };
  Layout LayoutIn(float scale, Vec2 size);

 private:
  TextStyle StyleFor(float scale, float width, int size) const;
  float CanvasScale() const;

  // The last fitting, kept until the text, its box or its style changes.
  struct Fit {
    std::string text;
    TextStyle style;
    Vec2 box;
    int wanted = 0, floor = 0, size = 0;
  };
  Fit fit_;

  TextImage image_;
  std::string image_text_;
  TextStyle image_style_;
  bool has_image_ = false;
};

std::span<const EnumName> EnumNames(HorizontalWrapMode);

}  // namespace platform
