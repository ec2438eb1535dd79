#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/statics.h"

namespace platform {

// What the program's parts tell whoever watches them (the headless trace, tests), by event
// type: any struct. Delivery is at once, in order of subscription. An event may hold views and
// references into the emitter's state, as it lives only for the call. Building one costs
// nothing while nobody listens when the emitter asks first:
//
//   if (auto& events = platform::Events(); events.Listening<SoundEvent>())
//     events.Emit(SoundEvent{...});
class EventChannel {
 public:
  using Id = int;
  template <class E>
  using Listener = std::function<void(const E&)>;

  EventChannel() = default;
  EventChannel(const EventChannel&) = delete;
  EventChannel& operator=(const EventChannel&) = delete;

  template <class E>
  bool Listening() const {
    const Kind* kind = Find<E>();
    return kind && kind->live > 0;
  }

  template <class E>
  void Emit(const E& event) {
    if (Kind* kind = Find<E>()) Deliver(*kind, &event);
  }

  // Returns the id that Unsubscribe takes.
  template <class E>
  Id Subscribe(Listener<E> listener) {
    // The per-type number of the statics serves here too: a lookup is an index.
    const size_t slot = detail::StaticSlot<E>();
    if (slot >= kinds_.size()) kinds_.resize(slot + 1);
    if (!kinds_[slot]) kinds_[slot] = std::make_unique<Kind>();
    Kind& k = *kinds_[slot];
    k.slots.push_back({next_id_, [fn = std::move(listener)](const void* event) {
                         fn(*static_cast<const E*>(event));
                       }});
    ++k.live;
    return next_id_++;
  }

  // Safe from inside a listener, also for the listener itself. An unknown id is ignored.
  void Unsubscribe(Id id);

 private:
  struct Slot {
    Id id;
    std::function<void(const void*)> fn;
    bool gone = false;  // unsubscribed during a delivery, erased after it
  };
  struct Kind {
    // A deque, so a listener that subscribes another does not move the one running.
    std::deque<Slot> slots;
    int live = 0;
    int delivering = 0;
  };
  template <class E>
  Kind* Find() const {
    const size_t slot = detail::StaticSlot<E>();
    return slot < kinds_.size() ? kinds_[slot].get() : nullptr;
  }
  void Deliver(Kind& kind, const void* event);

  // By type; owned one by one, so a type added during a delivery leaves the one delivering
  // in place.
  std::vector<std::unique_ptr<Kind>> kinds_;
  Id next_id_ = 1;
};

// The current engine's channel.
EventChannel& Events();

}  // namespace platform
