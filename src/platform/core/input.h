#pragma once

#include <cstdint>
#include <vector>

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

class Input {
 public:
  static bool GetKeyDown(KeyCode key);
  // Queues a press for the next frame (from the window's event loop or a script).
  static void PressKey(KeyCode key);
};

}  // namespace platform
