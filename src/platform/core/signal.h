#pragma once

#include <functional>
#include <vector>

namespace platform {

// A plain multicast callback list for engine notifications. Connect returns an id for
// Disconnect; emitting walks a copy so a handler may connect or disconnect others.
template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  int Connect(Fn fn) {
    slots_.push_back({next_id_, std::move(fn)});
    return next_id_++;
  }
  void Disconnect(int id) {
    std::erase_if(slots_, [id](const Slot& s) { return s.id == id; });
  }
  void Emit(Args... args) const {
    if (slots_.empty()) return;
    const auto copy = slots_;
    for (const Slot& s : copy)
      s.fn(args...);
  }
  bool empty() const { return slots_.empty(); }
  void Clear() { slots_.clear(); }

 private:
  struct Slot {
    int id;
    Fn fn;
  };
  std::vector<Slot> slots_;
  int next_id_ = 1;
};

}  // namespace platform
