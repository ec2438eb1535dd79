#pragma once

#include <span>

#include "platform/core/asset_ref.h"
#include "platform/core/scene_file.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace platform {

// A sprite (or a plain colour when it has none) stretched over its rectangle. Filled images
// show a fraction of themselves: a bar (horizontal or vertical) or a clock hand sweep.
// Sliced images keep their sprite's frame (`border`, else the sprite's own): corners at the
// art's native size for the current screen scale, edges stretched along their length, the
// centre both ways, so a rounded panel of any size keeps its corners and rim widths. A
// Simple image whose sprite declares a frame is drawn the same way: such art is never meant
// to be stretched through its corners. When the rect is narrower than the two corners, both
// shrink alike.
class Image : public Graphic {
  RC_COMPONENT(Image)
 public:
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin per method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: where the sweep starts: 0 bottom, 1 right, 2 top, 3 left.

  AssetRef<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // In the sprite's own pixels; all zero: the sprite's declared frame.
  SliceBorder border;

  // sizeDelta becomes the sprite's source size in pixels.
  void SetNativeSize();

  void Draw(const UiDrawContext& ctx, const Affine& world, const Rect& rect, float alpha) override;
  void NeedsArt(const UiDrawContext& ctx, const Affine& world, const Rect& rect,
                std::vector<Sprite::Need>& out) const override;
  void Fields(FieldVisitor& f) override;

  // The part of `rect` the sprite covers (preserveAspect shrinks it around the pivot).
  Rect DrawingRect(const Rect& rect) const;
  // The frame this image is drawn with; empty when it is not drawn nine-sliced.
  SliceBorder SliceFrame() const;
  // The screen pixels per unit of its art where it is drawn into `r` (already DrawingRect).
  float Density(const UiDrawContext& ctx, const Affine& world, const Rect& r,
                const SliceBorder& frame) const;
};

std::span<const EnumName> EnumNames(Image::Type);
std::span<const EnumName> EnumNames(Image::FillMethod);

}  // namespace platform
