/*
 * Turns a sprite into one tinted quad on screen. LocalCorners builds the rectangle in object units
 * from the sprite's size, pivot and flips; bounds carries it into world space, while Place carries
 * it into pixels, rejects what cannot show and works out the density. NeedsArt and Draw both go
 * through Place, so with an unchanged object and view the raster announced ahead has the density
 * Draw then asks for.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_file.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace platform {

void SpriteRenderer::Fields(FieldVisitor& f) {
  Drawable::Fields(f);
  f.Field("sprite", sprite);
  f.Field("color", color);
  f.Field("flipX", flipX);
  f.Field("flipY", flipY);
}

bool SpriteRenderer::LocalCorners(Vec3 (&out)[4]) const {
  const Sprite* s = sprite.Get();
  if (!s) return false;
  const Vec2 size = s->size(), pivot = s->pivot();
  // The pivot is the origin, so negating mirrors about it: a 2 wide sprite with pivot x 0 spans
  // 0..2, and flipX makes that 0..-2.
  float x0 = -pivot.x * size.x, x1 = x0 + size.x;
  float y0 = -pivot.y * size.y, y1 = y0 + size.y;
  if (flipX) x0 = -x0, x1 = -x1;
  if (flipY) y0 = -y0, y1 = -y1;
  // The order must match kUv in Draw. After a flip x1 lies left of x0, which mirrors the picture
  // with unchanged UVs.
  out[0] = {x0, y1, 0};
  out[1] = {x1, y1, 0};
  out[2] = {x1, y0, 0};
  out[3] = {x0, y0, 0};
  return true;
}

Bounds SpriteRenderer::bounds() const {
  Vec3 c[4];
  const Affine m = transform().LocalToWorld();
  if (!LocalCorners(c)) return {m.t, {}};
  for (Vec3& p : c)
    p = m.Apply(p);
  return Bounds::Around(c, 4);
}

bool SpriteRenderer::Place(const CameraView& view, Vec2 (&px)[4], float& density) const {
  if (color.a <= 0.f) return false;
  Vec3 local[4];
  if (!LocalCorners(local)) return false;
  const Affine m = transform().LocalToWorld();
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int i = 0; i < 4; ++i) {
    px[i] = view.ToPixels(m.Apply(local[i]));
    if (i == 0) {
      x0 = x1 = px[0].x, y0 = y1 = px[0].y;
    } else {
      x0 = std::min(x0, px[i].x), x1 = std::max(x1, px[i].x);
      y0 = std::min(y0, px[i].y), y1 = std::max(y1, px[i].y);
    }
  }
  if (x1 < 0 || y1 < 0 || x0 > view.width || y0 > view.height) return false;  // off screen
  // Vector art is rasterized for the density it covers on screen, the object's scale included.
  density = view.ppu * std::max(std::hypot(m.m[0][0], m.m[1][0]), std::hypot(m.m[0][1], m.m[1][1]));
  return true;
}

void SpriteRenderer::NeedsArt(const CameraView& view, std::vector<Sprite::Need>& out) {
  Vec2 px[4];
  float density = 0;
  if (Sprite* s = sprite.Get(); s && s->isVector() && Place(view, px, density))
    out.push_back({s, density});
}

void SpriteRenderer::Draw(Renderer& renderer, const CameraView& view) {
  Vec2 px[4];
  float density = 0;
  if (!Place(view, px, density)) return;
  // Place succeeds only with a sprite set, so Get needs no check here.
  const Texture* texture = sprite.Get()->TextureFor(density);
  if (!texture) return;
  static constexpr Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  renderer.DrawQuad(texture, px, kUv, color);
}

}  // namespace platform
