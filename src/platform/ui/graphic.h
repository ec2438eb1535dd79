#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Canvas;
class Renderer;
class Texture;

// What a graphic draws onto: the renderer and how screen pixels (origin bottom left, y up) map
// to its pixels (origin top left, y down).
struct UiDrawContext {
  Renderer* renderer = nullptr;
  float sx = 1, sy = 1;  // renderer pixels per screen pixel
  float height = 0;      // the renderer's height in its pixels
  float scale = 1;       // the canvas's scale factor

  Vec2 ToRenderer(Vec3 screen) const { return {screen.x * sx, height - screen.y * sy}; }
};

// Something a canvas draws: an image or a label.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // A multiplier kept off the scene data, for looks the controls set (pressed tint, checkmark).
  Color rendererColor() const { return renderer_color_; }
  void SetRendererColor(Color c) { renderer_color_ = c; }
  void SetRendererAlpha(float a) { renderer_color_.a = a; }

  RectTransform* rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }
  // The nearest canvas at or above this graphic.
  Canvas* canvas() const;

  // Draws into `rect` (local space) placed by `world`; `alpha` comes from the canvas groups.
  virtual void Draw(const UiDrawContext& ctx, const Affine& world, const Rect& rect,
                    float alpha) = 0;
  // The art Draw would need for the same placement, so that a frame's new art is rasterized
  // together (Sprite::Prepare).
  virtual void NeedsArt(const UiDrawContext& /*ctx*/, const Affine& /*world*/, const Rect& /*rect*/,
                        std::vector<Sprite::Need>& /*out*/) const {}
  // For a point inside the rect (local space): whether it counts as a hit.
  virtual bool Raycast(Vec2 /*local*/, const Rect& /*rect*/) const { return true; }

  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;
  // color × rendererColor, with the groups' alpha.
  Color FinalColor(float alpha) const;

 private:
  Color renderer_color_{1, 1, 1, 1};
};

// Draws the part `part` of `full` (both local rects) with the matching part of the texture.
void DrawRectPart(const UiDrawContext& ctx, const Affine& world, const Rect& full, const Rect& part,
                  const Texture* texture, Color color);

}  // namespace platform
