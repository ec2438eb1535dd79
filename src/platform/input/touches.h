#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/input.h"

namespace platform {

// Pointer events wait in a queue and become touch phases at the start of a frame. Each touch
// changes phase at most once a frame, so a press and a release that arrive together are seen as
// Began in one frame and Ended in the next; events behind a deferred one wait with it, keeping
// their order. Successive moves within one frame merge into one Moved.
class TouchTracker {
 public:
  static constexpr size_t kMaxTouches = 16;

  TouchTracker();

  void Queue(int id, TouchAction action, Vec2 position);
  // Cancels every touch that is down or about to be (the window lost focus, say).
  void CancelAll();
  void SetMousePosition(Vec2 position) { mouse_next_ = position; }
  // The frame step: retires ended touches and applies what the queue allows.
  void Advance(double now);

  struct Slot {
    Touch touch;
    double began_at = 0;
    bool changed = false;  // its phase changed this frame
    bool blocked = false;  // an event of it waits in the queue
  };
  const std::vector<Slot>& slots() const { return slots_; }
  const Slot* Find(int id) const;
  Vec2 mousePosition() const { return mouse_; }
  // Ids in use by a touch or by a queued event.
  bool InUse(int id) const;

 private:
  struct Event {
    int id;
    TouchAction action;
    Vec2 position;
  };
  Slot* FindSlot(int id);
  // False when the event has to wait for the next frame.
  bool Apply(const Event& e, double now);

  std::vector<Event> queue_;
  std::vector<Slot> slots_;
  Vec2 mouse_, mouse_next_;
  // The last short tap, for counting taps in a row.
  double last_tap_at_ = -1e9;
  Vec2 last_tap_position_;
  int last_tap_count_ = 0;
};

// The current engine's tracker; the engine advances it at the start of every frame.
TouchTracker& Touches();

}  // namespace platform
