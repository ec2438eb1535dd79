/*
 * Answers a constant 1, so no window has to exist yet.
 */
#include "platform/render/pixel_ratio.h"

namespace platform {

float PlannedPixelRatio() {
  return 1.f;
}

}  // namespace platform
