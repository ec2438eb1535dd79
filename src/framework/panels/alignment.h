#pragma once

#include <span>

#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace platform {
class Camera;
}

namespace framework {

enum class hAlignment { none = 0, left = 1, center = 2, right = 3, centerRelative = 4 };
enum class vAlignment { none = 0, top = 1, center = 2, bottom = 3, centerRelative = 4 };
std::span<const platform::EnumName> EnumNames(hAlignment);
std::span<const platform::EnumName> EnumNames(vAlignment);

// Pins its object to an edge or the centre of the camera's view, at start and again when the
// screen changes size. The relative kinds place it at a fraction of the way from the centre to
// the edge, so it keeps its share of the view on every screen.
class Alignment : public platform::Component {
  RC_COMPONENT(Alignment)
 public:
  bool awakeApply = true;  // false: apply just before the first frame
  bool relative = false;   // both axes centerRelative, whatever hAlign and vAlign say
  hAlignment hAlign = hAlignment::none;
  vAlignment vAlign = vAlignment::none;
  float xOffset = 0;  // world units, or fractions for centerRelative
  float yOffset = 0;

  void SetAlignment();
  // An authoring aid: keeps the current position as centerRelative offsets.
  void GetRelativePosition();

  // `current` with the aligned axes replaced; z stays. Without a camera, `current`.
  static platform::Vec3 CalculatePosition(platform::Vec3 current, const platform::Camera* camera,
                                          hAlignment horizontal, vAlignment vertical, float xOffset,
                                          float yOffset);
  // The offsets that CalculatePosition would need to put an object at `position`.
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

}  // namespace framework
