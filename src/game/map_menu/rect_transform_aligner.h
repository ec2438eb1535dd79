#pragma once

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class Canvas;
class RectTransform;
}  // namespace platform

namespace game {

// Widens its UI panel on screens longer than `aspect`, by half of what the extra length adds.
class RectTransformAligner : public platform::Component {
  RC_COMPONENT(RectTransformAligner)
 public:
  float aspect = 1.7777778f;

  void UpdatePanel();
  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  platform::Handle<platform::RectTransform> rect_;
  platform::Handle<platform::Canvas> canvas_;
  platform::Vec2 seen_screen_{}, seen_size_{};
};

}  // namespace game
