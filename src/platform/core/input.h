#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class KeyCode : int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// Keys that went down in the current frame. The platform front end (window or headless script)
// feeds presses in before the frame; the engine clears them after it.
struct InputState {
  std::vector<KeyCode> pressed_next;  // queued for the coming frame
  std::vector<KeyCode> down;          // this frame
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse) as seen in the current frame.
struct Touch {
  int fingerId = 0;    // 0: the mouse's left button; fingers from 1
  Vec2 position;       // screen pixels, origin at the bottom left, y up
  Vec2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;  // quick taps in a row at one spot
};

// What a pointer did, for touches that do not come from SDL (scripts, tests).
enum class TouchAction { Down, Move, Up, Cancel };

class Input {
 public:
  static bool GetKeyDown(KeyCode key);
  // Queues a press for the next frame (from the window's event loop or a script).
  static void PressKey(KeyCode key);

  // Touches of this frame (the mouse counts as touch 0), in the order they began.
  static int touchCount();
  // Throws std::out_of_range for an index outside [0, touchCount()).
  static Touch GetTouch(int index);
  // Only the left button (0) is tracked; it is the same pointer as touch 0.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin at the bottom left, y up; z is 0.
  static Vec3 mousePosition();
  // Queues a pointer event exactly like one from the window: a press and a release fed before
  // one frame show up as Began in that frame and Ended in the next.
  static void InjectTouch(int fingerId, TouchAction action, Vec2 screen_position);
};

}  // namespace platform
