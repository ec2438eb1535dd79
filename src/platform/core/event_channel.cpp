/*
 * Calls the listeners of an event's type in order and removes them by id; removals during a
 * delivery stay marks until the outermost delivery of that type ends.
 */
#include "platform/core/event_channel.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

void EventChannel::Deliver(Kind& kind, const void* event) {
  // Those subscribed during the delivery hear from the next event on.
  const size_t count = kind.slots.size();
  // The destructor lowers the depth even when a listener throws; a nested delivery going from 2 to
  // 1 erases nothing, so the outer loop's indexes hold.
  struct Depth {
    Kind& kind;
    explicit Depth(Kind& k) : kind(k) { ++kind.delivering; }
    ~Depth() {
      if (--kind.delivering == 0 && static_cast<size_t>(kind.live) < kind.slots.size())
        std::erase_if(kind.slots, [](const Slot& s) { return s.gone; });
    }
  } depth(kind);
  // Subscribing inside a listener invalidates deque iterators, but not indexes or references.
  for (size_t i = 0; i < count; ++i) {
    const Slot& slot = kind.slots[i];
    if (!slot.gone) slot.fn(event);
  }
}

void EventChannel::Unsubscribe(Id id) {
  for (const auto& owned : kinds_) {
    if (!owned) continue;
    Kind& kind = *owned;
    auto it = std::find_if(kind.slots.begin(), kind.slots.end(),
                           [id](const Slot& s) { return s.id == id && !s.gone; });
    if (it == kind.slots.end()) continue;
    // Drops even if the slot is only marked, so Deliver sees live below the slot count and erases.
    --kind.live;
    // A running listener must not be destroyed under itself.
    if (kind.delivering > 0)
      it->gone = true;
    else
      kind.slots.erase(it);
    return;
  }
}

EventChannel& Events() {
  return Engine::Current().events();
}

}  // namespace platform
