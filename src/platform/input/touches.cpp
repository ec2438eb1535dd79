/*
 * Turns queued pointer events into per-frame touch states and answers the static Input queries
 * from them. Events from any source gather in one queue, and the Input frame step runs Advance,
 * which drops finished touches, resets the rest and replays the queue through Apply. Whatever
 * Apply refuses stays queued for the next frame. Queries read the slots, so a new event shows only
 * after the next Advance. Touch 0 doubles as the left mouse button.
 */
#include "platform/input/touches.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/application.h"
#include "platform/core/engine.h"

namespace platform {

namespace {
// A tap is a press shorter than this; the next one counts on if it begins within this long.
constexpr double kTapSeconds = 0.5;
// How far apart (in inches) two taps may be and still count as a double tap.
constexpr float kTapSlopInches = 0.25f;

bool Finished(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
}  // namespace

TouchTracker::TouchTracker() {
  // Enough that steady play never grows them.
  queue_.reserve(128);
  slots_.reserve(kMaxTouches);
}

void TouchTracker::Queue(int id, TouchAction action, Vec2 position) {
  if (id == 0) mouse_next_ = position;
  queue_.push_back({id, action, position});
}

// A finished touch still counts until the next Advance erases its slot.
bool TouchTracker::InUse(int id) const {
  if (Find(id)) return true;
  return std::any_of(queue_.begin(), queue_.end(), [id](const Event& e) { return e.id == id; });
}

void TouchTracker::CancelAll() {
  // Every id that is down or has events waiting, at its latest known position; the queue's order
  // turns a waiting press into Began, then Canceled.
  const size_t queued = queue_.size();
  // Entries from `queued` on are the cancels added by this call, so finding the id there means it
  // is already handled. Otherwise its newest older event overrides the position passed in.
  auto cancel = [this, queued](int id, Vec2 at) {
    for (size_t i = queued; i < queue_.size(); ++i)
      if (queue_[i].id == id) return;
    for (size_t i = queued; i-- > 0;)
      if (queue_[i].id == id) {
        at = queue_[i].position;
        break;
      }
    queue_.push_back({id, TouchAction::Cancel, at});
  };
  for (const Slot& s : slots_)
    if (!Finished(s.touch.phase)) cancel(s.touch.fingerId, s.touch.position);
  for (size_t i = 0; i < queued; ++i)
    cancel(queue_[i].id, queue_[i].position);
}

TouchTracker::Slot* TouchTracker::FindSlot(int id) {
  for (Slot& s : slots_)
    if (s.touch.fingerId == id) return &s;
  return nullptr;
}

const TouchTracker::Slot* TouchTracker::Find(int id) const {
  return const_cast<TouchTracker*>(this)->FindSlot(id);
}

void TouchTracker::Advance(double now) {
  // Must come before the reset below, which would turn Ended into Stationary and keep the touch
  // forever.
  std::erase_if(slots_, [](const Slot& s) { return Finished(s.touch.phase); });
  for (Slot& s : slots_) {
    s.touch.phase = TouchPhase::Stationary;
    s.touch.deltaPosition = {};
    s.changed = s.blocked = false;
  }
  size_t kept = 0;
  for (size_t i = 0; i < queue_.size(); ++i) {
    const Event e = queue_[i];
    // Compacts in place: `kept` never passes `i`, so no unread event is overwritten and the
    // waiting ones keep their order.
    if (!Apply(e, now)) queue_[kept++] = e;
  }
  queue_.resize(kept);
  mouse_ = mouse_next_;
}

bool TouchTracker::Apply(const Event& e, double now) {
  Slot* s = FindSlot(e.id);
  // An event of this touch is already waiting: keep the order.
  if (s && s->blocked) return false;
  auto wait = [s] {
    s->blocked = true;
    return false;
  };
  const auto move_to = [](Slot* slot, Vec2 p) {
    slot->touch.deltaPosition = slot->touch.deltaPosition + (p - slot->touch.position);
    slot->touch.position = p;
  };

  switch (e.action) {
    case TouchAction::Down: {
      // Down, Up, Down queued together take three frames: Began, then Ended, then Began again in a
      // fresh slot once the ended one is erased.
      if (s) return s->changed ? wait() : true;  // a second press of a held touch means nothing
      // The press is consumed, not deferred; its later moves and release find no slot and are
      // dropped too.
      if (slots_.size() >= kMaxTouches) return true;
      const float slop = Screen::dpi() * kTapSlopInches;
      const Vec2 d = e.position - last_tap_position_;
      // The gap runs from the last tap's release to this press, in frame times. At 160 dpi the
      // slop is 40 pixels.
      const bool again = now - last_tap_at_ <= kTapSeconds && d.x * d.x + d.y * d.y <= slop * slop;
      Slot slot;
      slot.touch.fingerId = e.id;
      slot.touch.position = e.position;
      slot.touch.phase = TouchPhase::Began;
      slot.touch.tapCount = again ? last_tap_count_ + 1 : 1;
      slot.began_at = now;
      slot.changed = true;
      slots_.push_back(slot);
      return true;
    }
    case TouchAction::Move:
      if (!s) return true;  // moves of a pointer that is not pressed
      if (s->changed) {
        // A move behind this frame's Began waits, while one behind a Moved merges: from x = 0,
        // moves to 3 and 5 leave a delta of 5.
        if (s->touch.phase != TouchPhase::Moved) return wait();
        move_to(s, e.position);
        return true;
      }
      if (e.position == s->touch.position) return true;
      s->touch.phase = TouchPhase::Moved;
      move_to(s, e.position);
      s->changed = true;
      return true;
    case TouchAction::Up:
    case TouchAction::Cancel:
      if (!s) return true;
      if (s->changed) return wait();
      move_to(s, e.position);
      s->changed = true;
      if (e.action == TouchAction::Cancel) {
        s->touch.phase = TouchPhase::Canceled;
        return true;
      }
      s->touch.phase = TouchPhase::Ended;
      if (now - s->began_at <= kTapSeconds) {
        last_tap_at_ = now;
        last_tap_position_ = e.position;
        last_tap_count_ = s->touch.tapCount;
      } else {
        // The next press then counts as 1, even if it lands close to an earlier tap.
        last_tap_count_ = 0;
      }
      return true;
  }
  return true;
}

TouchTracker& Touches() {
  return Statics<TouchTracker>();
}

namespace {
// Unscaled time keeps tap timing independent of the game's time scale.
void AdvanceTouches() {
  Touches().Advance(Engine::Current().time().unscaled_time);
}
const FrameStepRegistrar kAdvanceTouches(FrameStep::Input, AdvanceTouches);
}  // namespace

// ---------------------------------------------------------------------------------------------
// Input

int Input::touchCount() {
  return static_cast<int>(Touches().slots().size());
}

// `index` is a place in the slot list, not a finger id, and can shift between frames as finished
// touches are erased.
Touch Input::GetTouch(int index) {
  const auto& slots = Touches().slots();
  if (index < 0 || index >= static_cast<int>(slots.size()))
    throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) +
                            " is out of bounds (" + std::to_string(slots.size()) + " touches)");
  return slots[index].touch;
}

bool Input::GetMouseButton(int button) {
  if (button != 0) return false;
  const TouchTracker::Slot* s = Touches().Find(0);
  return s && !Finished(s->touch.phase);
}

bool Input::GetMouseButtonDown(int button) {
  if (button != 0) return false;
  const TouchTracker::Slot* s = Touches().Find(0);
  return s && s->touch.phase == TouchPhase::Began;
}

// True for one frame, since the next Advance erases the slot; a cancelled press counts as a
// release too.
bool Input::GetMouseButtonUp(int button) {
  if (button != 0) return false;
  const TouchTracker::Slot* s = Touches().Find(0);
  return s && Finished(s->touch.phase);
}

Vec3 Input::mousePosition() {
  const Vec2 p = Touches().mousePosition();
  return {p.x, p.y, 0};
}

void Input::InjectTouch(int fingerId, TouchAction action, Vec2 screen_position) {
  Touches().Queue(fingerId, action, screen_position);
}

}  // namespace platform
