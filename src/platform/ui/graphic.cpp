/*
 * Supplies what drawable UI elements share: saved colour and hit flag, canvas lookup, the final
 * tint, and a helper that draws a rectangle or a piece of it. Local corners pass through the
 * element's world transform to screen pixels, then through the draw context to the renderer's
 * flipped y.
 */
#include "platform/ui/graphic.h"

#include "platform/core/scene_file.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"

namespace platform {

void Graphic::Fields(FieldVisitor& f) {
  f.Field("color", color);
  f.Field("raycastTarget", raycastTarget);
}

void Graphic::Awake() {
  RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
  return Canvas::Above(gameObject());
}

Color Graphic::FinalColor(float alpha) const {
  const Color t = renderer_color_;
  return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a * alpha};
}

void DrawRectPart(const UiDrawContext& ctx, const Affine& world, const Rect& full, const Rect& part,
                  const Texture* texture, Color color) {
  const Vec2 local[4] = {{part.xMin(), part.yMax()},
                         {part.xMax(), part.yMax()},
                         {part.xMax(), part.yMin()},
                         {part.xMin(), part.yMin()}};
  Vec2 corners[4], uv[4];
  for (int i = 0; i < 4; ++i) {
    corners[i] = ctx.ToRenderer(world.Apply({local[i].x, local[i].y, 0}));
    // Measured against full, so a part covering the left 30 of 100 units samples u from 0 to 0.3.
    const float u = full.width != 0 ? (local[i].x - full.x) / full.width : 0;
    const float v = full.height != 0 ? (local[i].y - full.y) / full.height : 0;
    uv[i] = {u, 1 - v};  // textures count rows from the top
  }
  if (texture)
    ctx.renderer->DrawQuad(texture, corners, uv, color);
  else
    ctx.renderer->FillQuad(corners, color);
}

}  // namespace platform
