#pragma once

#include "platform/core/math.h"

namespace platform {
class Camera;
}

namespace framework {

// Where the edges of the camera's view lie in world units, for fitting fixed 2D scenes to
// screens of any shape. Every query goes through FindCamera(); without a camera the view is
// empty at the origin and points pass through unchanged.
class GetScreen {
 public:
  // The main camera, else the first camera on an object named "Main Camera", else the first
  // camera; null when there is none.
  static platform::Camera* FindCamera();

  static float left();
  static float right();
  static float bottom();
  static float top();
  static float width();
  static float height();

  // The view's lower left and upper right corners, at the camera's z.
  static platform::Vec3 MinWorld(const platform::Camera* camera);
  static platform::Vec3 MaxWorld(const platform::Camera* camera);

  static platform::Vec3 ScreenToWorldPoint(platform::Vec3 point);
  static platform::Vec3 WorldToScreenPoint(platform::Vec3 point);
};

}  // namespace framework
