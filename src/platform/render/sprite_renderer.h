#pragma once

#include "platform/core/asset_ref.h"
#include "platform/render/drawable.h"
#include "platform/render/sprite.h"

namespace platform {

// Draws a sprite at its object: placed by the sprite's pivot, turned about z, mirrored by a
// negative scale or the flip flags (about the pivot), tinted by `color`.
class SpriteRenderer : public Drawable {
  RC_COMPONENT(SpriteRenderer)
 public:
  AssetRef<Sprite> sprite;
  Color color;
  bool flipX = false;
  bool flipY = false;

  Bounds bounds() const override;
  void Draw(Renderer& renderer, const CameraView& view) override;
  void NeedsArt(const CameraView& view, std::vector<Sprite::Need>& out) override;
  void Fields(FieldVisitor& f) override;

 private:
  // The sprite's corners in the object's own units: top-left, top-right, bottom-right,
  // bottom-left of the picture (flips applied).
  bool LocalCorners(Vec3 (&out)[4]) const;
  // Where it lands on screen and the density its art is drawn at; false when nothing shows.
  bool Place(const CameraView& view, Vec2 (&px)[4], float& density) const;
};

}  // namespace platform
