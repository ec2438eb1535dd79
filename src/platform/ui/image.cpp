/*
 * Draws a sprite or a plain colour into a rectangle as a whole quad, a partial bar, a pie slice or
 * nine pieces. Draw first settles the tint, the rectangle after aspect fitting and the frame, then
 * asks the sprite for a texture at the density those imply, and last picks the shape. NeedsArt
 * repeats the same rectangle, frame and density steps ahead of drawing, so changes to one must be
 * mirrored in the other.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/render/renderer.h"

namespace platform {

namespace {

constexpr EnumName kTypes[] = {{0, "Simple"}, {1, "Filled"}, {2, "Sliced"}};
constexpr EnumName kFillMethods[] = {{0, "Horizontal"}, {1, "Vertical"}, {2, "Radial360"}};

constexpr float kPi = std::numbers::pi_v<float>;

Vec2 UvOf(Vec2 p, const Rect& r) {
  return {r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? 1 - (p.y - r.y) / r.height : 0};
}

// Where a ray from the centre at `angle` leaves the rectangle.
Vec2 Boundary(const Rect& r, float angle) {
  const Vec2 c = r.center();
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  const float dx = std::cos(angle), dy = std::sin(angle);
  // The nearer edge wins: in a 100 by 50 rect at angle 0, t is 50, the middle of the right side.
  // An axis the ray hardly moves along is skipped, since dividing by it would blow up.
  float t = 1e30f;
  if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
  if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
  return {c.x + dx * t, c.y + dy * t};
}

// A pie slice of the rectangle: from the origin's direction through `fill` of a turn.
void DrawRadial(const UiDrawContext& ctx, const Affine& world, const Rect& r, const Texture* tex,
                Color color, float fill, int origin, bool clockwise) {
  static constexpr float kStart[] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
  const float start = kStart[std::clamp(origin, 0, 3)];
  const float sign = clockwise ? -1.f : 1.f;
  const float sweep = 2 * kPi * fill;
  // The corners the sweep passes, by how far along the sweep they lie.
  const float a = std::atan2(r.height, r.width);
  // Top right, top left, bottom left, bottom right. The slice needs these as points of its own;
  // otherwise a straight edge between two boundary points would cut the corner off.
  const float corner_angles[4] = {a, kPi - a, kPi + a, 2 * kPi - a};
  float along[4] = {};
  int n_corners = 0;
  for (float ca : corner_angles) {
    // Distance from the start in the sweep's direction, wrapped to 0 up to 2π. Clockwise from the
    // top of a square, the top right corner lies π/4 along and the top left 7π/4.
    float s = std::fmod(sign * (ca - start), 2 * kPi);
    if (s < 0) s += 2 * kPi;
    // Strict at both ends, because the start and end of the sweep are added as points anyway.
    if (!(s > 0 && s < sweep)) continue;
    // Insertion sort: the fan below needs its points in sweep order, while the corners are listed
    // counterclockwise from the right.
    int i = n_corners++;
    for (; i > 0 && along[i - 1] > s; --i)
      along[i] = along[i - 1];
    along[i] = s;
  }

  // At most the centre, the start, four corners and the end: seven points, giving five triangles
  // and 15 indices.
  std::array<Vec2, 7> local{};
  int n = 0;
  local[n++] = r.center();
  local[n++] = Boundary(r, start);
  for (int i = 0; i < n_corners; ++i)
    local[n++] = Boundary(r, start + sign * along[i]);
  local[n++] = Boundary(r, start + sign * sweep);

  std::array<Vertex, 7> verts{};
  for (int i = 0; i < n; ++i)
    verts[i] = {ctx.ToRenderer(world.Apply({local[i].x, local[i].y, 0})), color, UvOf(local[i], r)};
  std::array<int, 15> indices{};
  int k = 0;
  for (int i = 1; i + 1 < n; ++i) {
    indices[k++] = 0;
    indices[k++] = i;
    indices[k++] = i + 1;
  }
  ctx.renderer->DrawGeometry(tex, std::span<const Vertex>(verts.data(), n),
                             std::span<const int>(indices.data(), k));
}

// Nine pieces between the frame's lines, in the rect and in the texture. Each is drawn as its
// own quad: upright pieces take the renderer's copy path, several times faster than
// triangles on the software renderer.
void DrawSliced(const UiDrawContext& ctx, const Affine& world, const Rect& r, const Texture* tex,
                Color color, const SliceBorder& b, Vec2 source, float local_per_pixel) {
  float l = b.left * local_per_pixel, rt = b.right * local_per_pixel;
  float bo = b.bottom * local_per_pixel, tp = b.top * local_per_pixel;
  // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, leaving a centre of no
  // width.
  if (l + rt > r.width) {
    const float k = r.width / (l + rt);
    l *= k;
    rt *= k;
  }
  if (bo + tp > r.height) {
    const float k = r.height / (bo + tp);
    bo *= k;
    tp *= k;
  }
  const float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
  const float ys[4] = {r.y, r.y + bo, r.yMax() - tp, r.yMax()};
  // Taken from the unshrunk borders, so a corner squeezed by a small rect still shows its whole
  // art.
  const float us[4] = {0, b.left / source.x, 1 - b.right / source.x, 1};
  // Textures count rows from the top.
  const float vs[4] = {1, 1 - b.bottom / source.y, b.top / source.y, 0};
  // On whole pixels, so that neighbouring pieces meet without a seam at any scale.
  Vec2 points[4][4];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = ctx.ToRenderer(world.Apply({xs[i], ys[j], 0}));
      points[j][i] = {std::round(p.x), std::round(p.y)};
    }
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips pieces without area, such as those of a zero border or a centre squeezed away.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const Vec2 corners[4] = {points[j + 1][i], points[j + 1][i + 1], points[j][i + 1],
                               points[j][i]};
      const Vec2 uv[4] = {
          {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}, {us[i], vs[j]}};
      ctx.renderer->DrawQuad(tex, corners, uv, color);
    }
}

}  // namespace

std::span<const EnumName> EnumNames(Image::Type) {
  return kTypes;
}
std::span<const EnumName> EnumNames(Image::FillMethod) {
  return kFillMethods;
}

void Image::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f.Field("sprite", sprite);
  f.Field("type", type);
  f.Field("fillMethod", fillMethod);
  f.Field("fillAmount", fillAmount);
  f.Field("fillOrigin", fillOrigin);
  f.Field("fillClockwise", fillClockwise);
  f.Field("preserveAspect", preserveAspect);
  f.Field("border", border);
}

SliceBorder Image::SliceFrame() const {
  if (type == Type::Filled) return {};
  Sprite* sp = sprite.Get();
  // Draw and DrawSliced divide by the source size, so a frame is returned only when both sides are
  // positive.
  if (!sp || sp->sourcePixels().x <= 0 || sp->sourcePixels().y <= 0) return {};
  if (type == Type::Sliced && !border.empty()) return border;
  return sp->border();
}

void Image::SetNativeSize() {
  Sprite* sp = sprite.Get();
  RectTransform* rt = rectTransform();
  if (!sp || !rt) return;
  // Converts the sprite's units to local ones. The rect takes this size when the anchors coincide;
  // with spread anchors it is added to the span between them.
  rt->SetSizeDelta(sp->size() * Sprite::kDefaultPixelsPerUnit);
}

Rect Image::DrawingRect(const Rect& rect) const {
  Sprite* sp = preserveAspect ? sprite.Get() : nullptr;
  if (!sp || rect.width <= 0 || rect.height <= 0) return rect;
  const Vec2 src = sp->size();
  if (src.x <= 0 || src.y <= 0) return rect;
  const float aspect = src.x / src.y;
  // The pivot stays where it is: the rect's origin is the pivot.
  const float px = -rect.x / rect.width, py = -rect.y / rect.height;
  Rect r = rect;
  // The rect is wider than the art, so the width gives way. A square sprite in a 200 by 100 rect
  // with a central pivot gets width 100, and x goes from -100 to -50.
  if (rect.width / rect.height > aspect) {
    r.width = rect.height * aspect;
    r.x += (rect.width - r.width) * px;
  } else {
    r.height = rect.width / aspect;
    r.y += (rect.height - r.height) * py;
  }
  return r;
}

float Image::Density(const UiDrawContext& ctx, const Affine& world, const Rect& r,
                     const SliceBorder& frame) const {
  // Vector art is rasterized for the density it is shown at; a sliced image shows its art at
  // the native size, whatever the rect's.
  const Vec2 size = sprite.Get()->size();
  const float w = frame.empty() ? r.width : size.x * Sprite::kDefaultPixelsPerUnit;
  const float h = frame.empty() ? r.height : size.y * Sprite::kDefaultPixelsPerUnit;
  // Both sides are measured after the transform as lengths, so rotation does not change the
  // density and scaling does.
  const Vec3 ax = world.ApplyLinear({w, 0, 0}), ay = world.ApplyLinear({0, h, 0});
  const float px_w = std::hypot(ax.x * ctx.sx, ax.y * ctx.sy);
  const float px_h = std::hypot(ay.x * ctx.sx, ay.y * ctx.sy);
  // The larger axis decides, so a sprite stretched unevenly has enough pixels along its more
  // enlarged side.
  return std::max(size.x > 0 ? px_w / size.x : 0, size.y > 0 ? px_h / size.y : 0);
}

void Image::NeedsArt(const UiDrawContext& ctx, const Affine& world, const Rect& rect,
                     std::vector<Sprite::Need>& out) const {
  Sprite* sp = sprite.Get();
  // The canvas groups' alpha is not known here, so 1 stands in: an image hidden just by its group
  // still asks for art.
  if (!sp || FinalColor(1).a <= 0) return;
  const Rect r = DrawingRect(rect);
  if (r.width <= 0 || r.height <= 0) return;
  out.push_back({sp, Density(ctx, world, r, SliceFrame())});
}

void Image::Draw(const UiDrawContext& ctx, const Affine& world, const Rect& rect, float alpha) {
  const Color col = FinalColor(alpha);
  if (col.a <= 0) return;
  const Rect r = DrawingRect(rect);
  if (r.width <= 0 || r.height <= 0) return;
  const Texture* tex = nullptr;
  const SliceBorder frame = SliceFrame();
  Sprite* sp = sprite.Get();
  if (sp) {
    tex = sp->TextureFor(Density(ctx, world, r, frame));
    // A sprite that yields no texture draws nothing; going on would fill the rect with the plain
    // colour.
    if (!tex) return;
  }
  if (!frame.empty()) {
    // A frame that is not empty implies a sprite with positive source sizes, so neither the
    // pointer nor the division needs a check here.
    const Vec2 source = sp->sourcePixels();
    DrawSliced(ctx, world, r, tex, col, frame, source,
               sp->size().x * Sprite::kDefaultPixelsPerUnit / source.x);
    return;
  }
  if (type != Type::Filled) {
    DrawRectPart(ctx, world, r, r, tex, col);
    return;
  }
  const float fill = std::clamp(fillAmount, 0.f, 1.f);
  if (fill <= 0) return;
  Rect part = r;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // A width of 200 at fill 0.25 becomes 50. The final call maps the texture over the whole of
      // r, so the art is cropped, not squeezed.
      part.width = r.width * fill;
      if (fillOrigin == 1) part.x = r.xMax() - part.width;
      break;
    case FillMethod::Vertical:
      part.height = r.height * fill;
      if (fillOrigin == 1) part.y = r.yMax() - part.height;
      break;
    case FillMethod::Radial360:
      // A full turn is just the rectangle, so it falls through to the single quad below.
      if (fill < 1) {
        DrawRadial(ctx, world, r, tex, col, fill, fillOrigin, fillClockwise);
        return;
      }
      break;
  }
  DrawRectPart(ctx, world, r, part, tex, col);
}

}  // namespace platform
