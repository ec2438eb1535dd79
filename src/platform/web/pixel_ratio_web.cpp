// In a browser SDL makes the canvas's pixels the page's size times the device's pixel ratio.
#include <emscripten/html5.h>

#include "platform/render/pixel_ratio.h"

namespace platform {

float PlannedPixelRatio() {
  const double ratio = emscripten_get_device_pixel_ratio();
  return ratio > 0 ? static_cast<float>(ratio) : 1.f;
}

}  // namespace platform
