#pragma once

#include <cstddef>

#include "platform/core/math.h"

namespace platform {

class Renderer;
struct CameraView;

// Lines and circles in world space for debugging overlays, drawn over the world by the main
// camera. A shape lives for `duration` seconds of real time, or (0) for the frame it is added
// in. Nothing is kept while there is no renderer.
class DebugDraw {
 public:
  static void Line(Vec3 from, Vec3 to, Color color = {}, float duration = 0);
  static void Ray(Vec3 start, Vec3 direction, Color color = {}, float duration = 0);
  static void Circle(Vec3 centre, float radius, Color color = {}, float duration = 0);
  static void Clear();
  static size_t pending();

  // Draws the shapes through `view`, then drops those whose time is over.
  static void Render(Renderer& renderer, const CameraView& view);
};

}  // namespace platform
