#pragma once

#include <span>

#include "platform/core/asset_ref.h"
#include "platform/core/scene_file.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace platform {

// A sprite (or a plain colour when it has none) stretched over its rectangle. Filled images
// show a fraction of themselves: a bar (horizontal or vertical) or a clock hand sweep.
class Image : public Graphic {
  RC_COMPONENT(Image)
 public:
  enum class Type { Simple, Filled };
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

  // sizeDelta becomes the sprite's source size in pixels.
  void SetNativeSize();

  void Draw(const UiDrawContext& ctx, const Affine& world, const Rect& rect, float alpha) override;
  void Fields(FieldVisitor& f) override;

  // The part of `rect` the sprite covers (preserveAspect shrinks it around the pivot).
  Rect DrawingRect(const Rect& rect) const;
};

std::span<const EnumName> EnumNames(Image::Type);
std::span<const EnumName> EnumNames(Image::FillMethod);

}  // namespace platform
