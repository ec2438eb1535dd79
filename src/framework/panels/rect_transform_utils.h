#pragma once

#include <initializer_list>

#include "platform/core/math.h"

namespace platform {
class RectTransform;
}

namespace framework {

class RectTransformUtils {
 public:
  // Moves the pivot to the box's centre without moving the box, so it scales and turns about
  // its middle.
  static void CenterPivot(platform::RectTransform* box);
  // The component-wise product; (1, 1) for none.
  static platform::Vec2 MultiplyV2(std::initializer_list<platform::Vec2> vectors);
};

}  // namespace framework
