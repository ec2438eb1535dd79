#pragma once

#include <deque>

#include "game/frame/input_base.h"
#include "platform/core/scene_file.h"

namespace game {

// A hidden touch area on the start menu: more than five taps within eight seconds ask for the
// diagnostics menu's code.
class DebugMenuTrigger : public InputBase {
  RC_COMPONENT(DebugMenuTrigger)
 public:
  int taps_to_open = 6;
  float window_seconds = 8;

  bool OnTouchDown(platform::Vec2) override;
  void Fields(platform::FieldVisitor& f) override;

 private:
  std::deque<float> taps_;  // unscaled times of the recent taps
};

}  // namespace game
