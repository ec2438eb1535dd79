/*
 * Recentres a UI box's pivot, offsetting its anchored position to make up for the change.
 */
#include "framework/panels/rect_transform_utils.h"

#include "platform/ui/rect_transform.h"

namespace framework {

using platform::Vec2;

Vec2 RectTransformUtils::MultiplyV2(std::initializer_list<Vec2> vectors) {
  Vec2 product{1, 1};
  for (Vec2 v : vectors)
    product = {product.x * v.x, product.y * v.y};
  return product;
}

void RectTransformUtils::CenterPivot(platform::RectTransform* box) {
  if (!box) return;
  const Vec2 center{0.5f, 0.5f};
  const Vec2 shift = center - box->pivot();
  const platform::Vec3 scale = box->transform().localScale();
  // Size and scale turn the pivot shift into a distance: pivot (0, 0), size 200x100 and scale 1
  // give (100, 50).
  const Vec2 move = MultiplyV2({shift, box->rect().size(), {scale.x, scale.y}});
  const Vec2 position = box->anchoredPosition() + move;
  box->SetPivot(center);
  box->SetAnchoredPosition(position);
}

}  // namespace framework
