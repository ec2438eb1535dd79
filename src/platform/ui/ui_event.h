#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace platform {

// The listener list of a UI control (a button's onClick, a toggle's onValueChanged).
// Listeners run in the order they were added; one that throws is logged and the rest still run.
// A listener added while the event runs waits for the next Invoke; one removed is skipped.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    if (!fn) return 0;
    slots_.push_back({next_id_, std::move(fn)});
    return next_id_++;
  }
  void RemoveListener(int id) {
    for (Slot& s : slots_)
      if (s.id == id) s.id = 0;
    Compact();
  }
  void RemoveAllListeners() {
    for (Slot& s : slots_)
      s.id = 0;
    Compact();
  }
  int listenerCount() const {
    int n = 0;
    for (const Slot& s : slots_)
      n += s.id != 0;
    return n;
  }

  void Invoke(Args... args) {
    ++depth_;
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
      if (slots_[i].id == 0) continue;
      // A copy: the listener may add listeners, which can move the list.
      Listener fn = slots_[i].fn;
      try {
        fn(args...);
      } catch (const std::exception& e) {
        Log::Exception(std::string("UI event listener failed: ") + e.what());
      } catch (...) {
        Log::Exception("UI event listener failed");
      }
    }
    --depth_;
    Compact();
  }

 private:
  struct Slot {
    int id;
    Listener fn;
  };
  void Compact() {
    if (depth_ == 0) std::erase_if(slots_, [](const Slot& s) { return s.id == 0; });
  }
  std::vector<Slot> slots_;
  int next_id_ = 1;
  int depth_ = 0;
};

}  // namespace platform
