#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace game {

// Base of every touchable object of the game; the dispatcher (InputManager) calls the
// handlers with the touch point in world units. True means handled.
class InputBase : public platform::Component {
 public:
  bool focus = false;  // true while the object owns the current gesture

  virtual bool OnTouchDown(platform::Vec2) { return false; }
  virtual bool OnTouchUp(platform::Vec2) { return false; }
  virtual bool OnTouchMove(platform::Vec2) { return false; }
  virtual bool OnTouchExit(platform::Vec2) { return false; }
  bool IsFocused() const { return focus; }
};

}  // namespace game
