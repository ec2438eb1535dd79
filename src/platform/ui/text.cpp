/*
 * Draws a label by rasterizing its text once into a white image and then tinting that image each
 * time it is drawn. Sizes come in as canvas units, are turned into whole pixels for measuring and
 * rendering, and are divided by the canvas scale again for placing. StyleFor is the one place
 * where the fields become a rasterizer style, so measuring, fitting and drawing agree. Draw first
 * asks FittedFontSize for the size, then renders only if the style or text differs from the kept
 * image, and last aligns the image in the rectangle.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/line_breaks.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {

// The numbers are the enum's own values, Wrap 0 and Overflow 1, so the table must follow any
// change in the enum's order.
constexpr EnumName kWrapModes[] = {{0, "Wrap"}, {1, "Overflow"}};

}  // namespace

std::span<const EnumName> EnumNames(HorizontalWrapMode) {
  return kWrapModes;
}

void Text::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f.Field("text", text);
  f.Field("font", font);
  f.Field("fontSize", fontSize);
  f.Field("fontStyle", fontStyle);
  f.Field("alignment", alignment);
  f.Field("horizontalOverflow", horizontalOverflow);
  f.Field("bestFit", bestFit);
  f.Field("minFontSize", minFontSize);
  f.Field("outlineColor", outlineColor);
  f.Field("outlineWidth", outlineWidth);
}

// `size` and `width` are canvas units, the style's values pixels: size 32 at scale 1.5 gives 48.
// The pixel size never drops below 1, however small the scale.
TextStyle Text::StyleFor(float scale, float width, int size) const {
  TextStyle style;
  style.font = font.shared();  // null: the default font
  style.pixel_size = std::max(1, static_cast<int>(std::lround(size * scale)));
  style.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  style.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  // A box with no width yet does not wrap every word onto its own line.
  const int wrap = static_cast<int>(std::lround(width * scale));
  if (horizontalOverflow == HorizontalWrapMode::Wrap && wrap > 0) style.wrap_width = wrap;
  static constexpr TextAlignment kColumn[] = {TextAlignment::Left, TextAlignment::Center,
                                              TextAlignment::Right};
  // Anchors are numbered in rows of three, so the remainder is the column: 5 is right.
  style.alignment = kColumn[static_cast<int>(alignment) % 3];
  return style;
}

float Text::CanvasScale() const {
  Canvas* c = canvas();
  return c ? c->rootCanvas()->scaleFactor() : 1.f;
}

float Text::preferredWidth() const {
  if (text.empty()) return 0;
  const float scale = CanvasScale();
  TextStyle style = StyleFor(scale, 0, fontSize);
  style.wrap_width = 0;
  return TextRasterizer::Measure(style, text).x / scale;
}

// Measured at fontSize, without the shrinking of bestFit.
float Text::preferredHeight() const {
  if (text.empty()) return 0;
  const float scale = CanvasScale();
  const RectTransform* rt = rectTransform();
  const TextStyle style = StyleFor(scale, rt ? rt->rect().width : 0, fontSize);
  return TextRasterizer::Measure(style, text).y / scale;
}

// The search halves the range between the floor and fontSize, which relies on a smaller size
// fitting wherever a larger one does. A minFontSize above fontSize is clamped to it.
int Text::FittedFontSize(float scale, Vec2 size) {
  if (!bestFit || text.empty() || size.x <= 0 || size.y <= 0 || fontSize <= 1) return fontSize;
  const int floor = std::clamp(minFontSize, 1, fontSize);
  const TextStyle base = StyleFor(scale, size.x, fontSize);
  if (fit_.wanted == fontSize && fit_.floor == floor && fit_.box == size && fit_.style == base &&
      fit_.text == text)
    return fit_.size;
  // The wrap width is rounded to whole pixels, so a full line may be up to half a pixel wider than
  // the box: 100.6 wraps at 101, and the allowance makes that fit.
  const float w = size.x * scale + 0.5f, h = size.y * scale + 0.5f;
  auto fits = [&](int s) {
    const Vec2 m = TextRasterizer::Measure(StyleFor(scale, size.x, s), text);
    return m.x <= w && m.y <= h;
  };
  // The largest size that fits; the floor when none does.
  int found = floor;
  if (fits(fontSize)) {
    found = fontSize;
  } else {
    // With fontSize 32 and floor 10 the first try is (10 + 31) / 2 = 20; if it fits, the search
    // goes on in 21 to 31.
    int lo = floor, hi = fontSize - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (fits(mid)) {
        found = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  fit_ = {text, base, size, fontSize, floor, found};
  return found;
}

Text::Layout Text::LayoutIn(float scale, Vec2 size) {
  Layout out;
  out.font_size = FittedFontSize(scale, size);
  TextStyle style = StyleFor(scale, size.x, out.font_size);
  out.pixels = TextRasterizer::Measure(style, text);
  // Wrapping is off for the pieces, so each is measured at its full width. All results are in
  // pixels.
  style.wrap_width = 0;
  for (const std::string& piece : UnbreakablePieces(text))
    out.widest_piece = std::max(out.widest_piece, TextRasterizer::Measure(style, piece).x);
  return out;
}

void Text::Draw(const UiDrawContext& ctx, const Affine& world, const Rect& rect, float alpha) {
  const Color col = FinalColor(alpha);
  if (text.empty() || col.a <= 0) return;
  const float scale = ctx.scale > 0 ? ctx.scale : 1.f;
  const TextStyle style =
      StyleFor(scale, rect.width, FittedFontSize(scale, {rect.width, rect.height}));
  // Rasterize only when something that shows changed, or the texture is missing or belongs to
  // a renderer that is gone.
  const bool stale = !image_.texture || image_.texture->owner() != ctx.renderer;
  // Colour is not part of the style, so a fade or a new tint reuses the image.
  if (!has_image_ || stale || style != image_style_ || text != image_text_) {
    image_ = TextRasterizer::Render(style, text);
    image_text_ = text;
    image_style_ = style;
    has_image_ = true;
  }
  if (!image_.texture || image_.width <= 0 || image_.height <= 0) return;

  const float w = image_.width / scale, h = image_.height / scale;
  // Anchor 5 is column 2, row 1: right edge, middle height. Rows count from the top while y runs
  // up, so row 0 hangs from yMax.
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  Rect part{rect.x, rect.y, w, h};
  if (column == 1) part.x = rect.x + (rect.width - w) * 0.5f;
  if (column == 2) part.x = rect.xMax() - w;
  if (row == 0) part.y = rect.yMax() - h;
  if (row == 1) part.y = rect.y + (rect.height - h) * 0.5f;

  // Unrotated and unscaled, glyphs land on whole pixels and stay crisp.
  const float e = 1e-4f;
  if (std::fabs(world.m[0][1]) < e && std::fabs(world.m[1][0]) < e &&
      std::fabs(world.m[0][0] - scale) < e * scale &&
      std::fabs(world.m[1][1] - scale) < e * scale) {
    // The upper left corner is rounded in renderer pixels and the shift brought back to canvas
    // units: 10.4 at scale 2 with sx 1 moves by -0.2. The y shift is subtracted because the
    // renderer's y runs down.
    const Vec2 tl = ctx.ToRenderer(world.Apply({part.x, part.yMax(), 0}));
    part.x += (std::round(tl.x) - tl.x) / (scale * ctx.sx);
    part.y -= (std::round(tl.y) - tl.y) / (scale * ctx.sy);
  }
  if (outlineColor.a > 0 && outlineWidth > 0) {
    // The same white glyphs, tinted and drawn round the text first: eight copies, whole
    // pixels apart from it.
    Color ring = outlineColor;
    // The ring fades together with the text.
    ring.a *= col.a;
    // Width 2 at scale 1.5 is 3 pixels, and the diagonal copies move 2 pixels each way (3 *
    // 0.7071, rounded). A thinner outline still gets one pixel.
    const float d = std::max(1.f, std::round(outlineWidth * scale)) / scale;
    const float k = std::round(d * 0.7071f * scale) / scale;
    const Vec2 around[] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {k, k}, {-k, k}, {k, -k}, {-k, -k}};
    for (const Vec2 o : around) {
      Rect moved = part;
      moved.x += o.x;
      moved.y += o.y;
      DrawRectPart(ctx, world, moved, moved, image_.texture.get(), ring);
    }
  }
  DrawRectPart(ctx, world, part, part, image_.texture.get(), col);
}

}  // namespace platform
