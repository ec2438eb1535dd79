#pragma once

#include <span>

#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace platform {
class Camera;
}

namespace framework {

// Pins its object to an edge or the centre of the safe area (or of the whole view), at start and on
// every resize, so nothing important hides under a notch.
class SafeAreaAlignment : public platform::Component {
  RC_COMPONENT(SafeAreaAlignment)
 public:
  enum class hAlignment { none = 0, left = 1, center = 2, right = 3 };
  enum class vAlignment { none = 0, top = 1, center = 2, bottom = 3 };

  bool awakeApply = true;        // false: apply just before the first frame
  bool relativeSafeArea = true;  // false: align to the camera's whole view
  hAlignment hAlign = hAlignment::none;
  vAlignment vAlign = vAlignment::none;
  float xOffset = 0;  // world units
  float yOffset = 0;

  void SetAlignment();

  // `current` with the aligned axes replaced; z stays. Without a camera, `current`.
  static platform::Vec3 CalculatePosition(platform::Vec3 current, const platform::Camera* camera,
                                          hAlignment horizontal, vAlignment vertical, float xOffset,
                                          float yOffset, bool relativeSafeArea);
  // Offsets from the camera's view (never the safe area).
  static platform::Vec2 CalculateOffsetForPosition(platform::Vec3 position,
                                                   const platform::Camera* camera,
                                                   hAlignment horizontal, vAlignment vertical);

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  // Pinned again to the new view, as it would be on a screen of that size from the start.
  void OnScreenResized() override { SetAlignment(); }
};

std::span<const platform::EnumName> EnumNames(SafeAreaAlignment::hAlignment);
std::span<const platform::EnumName> EnumNames(SafeAreaAlignment::vAlignment);

}  // namespace framework
