#pragma once

#include <string>

#include "platform/core/asset_ref.h"
#include "platform/render/drawable.h"
#include "platform/render/text.h"

namespace platform {

// Text placed in the world. A line's em is fontSize x characterSize / 10 world units (fontSize
// 0 means 13). Lines break only at line feeds. The text is rasterized for the density it is
// drawn at, so it stays sharp at any zoom; its bounds do not depend on the screen.
class TextMesh : public Drawable {
  RC_COMPONENT(TextMesh)
 public:
  static constexpr int kDefaultFontSize = 13;

  std::string text;
  AssetRef<Font> font;  // none: the default font
  int fontSize = 0;
  float characterSize = 1.f;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  FontStyle fontStyle = FontStyle::Normal;
  Color color;

  // The world box of the rendered text (zero-sized for empty text), up to date with the
  // fields at the time of the call.
  Bounds bounds() const override;
  // The block's size in the object's own units (before its scale and rotation).
  Vec2 localSize() const;
  void Draw(Renderer& renderer, const CameraView& view) override;
  void Fields(FieldVisitor& f) override;

 private:
  float EmWorld() const;
  TextStyle Style(int pixel_size) const;
  // The block's lower left corner relative to the object, in its own units, for `size`.
  Vec2 Corner(Vec2 size) const;

  struct Measured {
    std::string text;
    const Font* font = nullptr;
    int fontSize = -1;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::Left;
    Vec2 pixels;  // at the measuring size
  };
  mutable Measured measured_;
};

}  // namespace platform
