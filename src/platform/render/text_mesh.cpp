#include "platform/render/text_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace platform {

namespace {

// Bounds are measured at one fixed size, so they are the same on every screen.
constexpr int kMeasurePixels = 100;
// Drawing sizes: above the largest, the texture is scaled up instead.
constexpr int kMinDrawPixels = 4;
constexpr int kMaxDrawPixels = 400;

// The larger stretch the matrix gives the x-y plane.
float PlanarScale(const Affine& m) {
  const float sx = std::hypot(m.m[0][0], m.m[1][0]);
  const float sy = std::hypot(m.m[0][1], m.m[1][1]);
  return std::max(sx, sy);
}

}  // namespace

void TextMesh::Fields(FieldVisitor& f) {
  Drawable::Fields(f);
  f.Field("text", text);
  f.Field("font", font);
  f.Field("fontSize", fontSize);
  f.Field("characterSize", characterSize);
  f.Field("anchor", anchor);
  f.Field("alignment", alignment);
  f.Field("fontStyle", fontStyle);
  f.Field("color", color);
}

float TextMesh::EmWorld() const {
  const int size = fontSize > 0 ? fontSize : kDefaultFontSize;
  return static_cast<float>(size) * characterSize * 0.1f;
}

TextStyle TextMesh::Style(int pixel_size) const {
  TextStyle s;
  s.font = font.shared();
  s.pixel_size = pixel_size;
  s.alignment = alignment;
  s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  return s;
}

Vec2 TextMesh::localSize() const {
  Measured& m = measured_;
  const Font* f = font.Get();
  if (m.text != text || m.font != f || m.fontSize != fontSize || m.fontStyle != fontStyle ||
      m.alignment != alignment) {
    m.text = text;
    m.font = f;
    m.fontSize = fontSize;
    m.fontStyle = fontStyle;
    m.alignment = alignment;
    m.pixels = TextRasterizer::Measure(Style(kMeasurePixels), text);
  }
  return m.pixels * (EmWorld() / static_cast<float>(kMeasurePixels));
}

Vec2 TextMesh::Corner(Vec2 size) const {
  const int a = static_cast<int>(anchor);
  const int column = a % 3, row = a / 3;  // row 0 is the top
  return {-size.x * 0.5f * static_cast<float>(column),
          -size.y * (1.f - 0.5f * static_cast<float>(row))};
}

Bounds TextMesh::bounds() const {
  const Vec2 size = localSize();
  const Affine m = transform().LocalToWorld();
  if (size.x <= 0 || size.y <= 0) return {m.t, {}};
  const Vec2 lo = Corner(size);
  const Vec3 corners[4] = {m.Apply({lo.x, lo.y, 0}), m.Apply({lo.x + size.x, lo.y, 0}),
                           m.Apply({lo.x + size.x, lo.y + size.y, 0}),
                           m.Apply({lo.x, lo.y + size.y, 0})};
  return Bounds::Around(corners, 4);
}

void TextMesh::Draw(Renderer& renderer, const CameraView& view) {
  if (text.empty() || color.a <= 0.f) return;
  const Affine m = transform().LocalToWorld();
  const float em = EmWorld();
  const float em_pixels = em * view.ppu * PlanarScale(m);
  if (!(em_pixels >= 0.5f)) return;  // too small to see (or degenerate)
  const int pixels =
      std::clamp(static_cast<int>(std::lround(em_pixels)), kMinDrawPixels, kMaxDrawPixels);
  const TextImage image = TextRasterizer::Render(Style(pixels), text);
  if (!image.texture) return;
  // The picture at its own pixel size (the font size is whole pixels, so up to a pixel an em
  // off the asked size: copied unscaled it stays crisp), placed by the anchor like the bounds.
  const Vec2 size =
      Vec2{static_cast<float>(image.width), static_cast<float>(image.height)} *
      (em / (pixels == std::lround(em_pixels) ? em_pixels : static_cast<float>(pixels)));
  const Vec2 lo = Corner(size);
  const Vec2 corners[4] = {view.ToPixels(m.Apply({lo.x, lo.y + size.y, 0})),
                           view.ToPixels(m.Apply({lo.x + size.x, lo.y + size.y, 0})),
                           view.ToPixels(m.Apply({lo.x + size.x, lo.y, 0})),
                           view.ToPixels(m.Apply({lo.x, lo.y, 0}))};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  if (x1 < 0 || y1 < 0 || x0 > view.width || y0 > view.height) return;
  static constexpr Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  renderer.DrawQuad(image.texture.get(), corners, kUv, color);
}

}  // namespace platform
