/*
 * Fits an orthographic camera to a box, centring on it and leaving the camera's depth as it was.
 */
#include "framework/panels/camera_view_box.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace framework {

// A 16 by 9 box at aspect 4:3 needs max(9, 12) / 2 = 6; at 2:1 it needs max(9, 8) / 2 = 4.5.
float CameraViewBox::SizeForBox(platform::Vec2 size, float aspect) {
  if (aspect <= 0) return size.y * 0.5f;
  return std::max(size.y, size.x / aspect) * 0.5f;
}

void CameraViewBox::Fields(platform::FieldVisitor& f) {
  f.Field("center", center);
  f.Field("size", size);
}

void CameraViewBox::Apply() {
  auto* camera = gameObject()->GetComponent<platform::Camera>();
  if (!camera) {
    platform::Log::Warning("CameraViewBox on " + gameObject()->name() + " has no camera");
    return;
  }
  // A box without area leaves the camera untouched.
  if (size.x <= 0 || size.y <= 0) return;
  camera->orthographicSize = SizeForBox(size, camera->aspect());
  platform::Transform& t = transform();
  t.SetPosition({center.x, center.y, t.position().z});
}

}  // namespace framework
