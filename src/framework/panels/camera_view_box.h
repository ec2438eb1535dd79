#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace framework {

// Keeps a box of the world whole in the camera's view on every screen shape: the camera
// centres on the box and takes the smallest orthographic size that shows all of it, so a
// wider or squarer screen shows more around the box, never less of it. Fitted when the
// camera's object is created and again whenever the screen changes size.
class CameraViewBox : public platform::Component {
  RC_COMPONENT(CameraViewBox)
 public:
  platform::Vec2 center{0, 0};
  platform::Vec2 size{16, 9};

  // The half-height that shows a box of `size` whole on a screen of `aspect` (width / height).
  static float SizeForBox(platform::Vec2 size, float aspect);

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override { Apply(); }
  void OnScreenResized() override { Apply(); }
  bool FitsViewToScreen() const override { return true; }

 private:
  void Apply();
};

}  // namespace framework
