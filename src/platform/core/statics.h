#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
// A small number per type, the same in every context, so a lookup is an index and not a hash
// of the type's name (the cafe's frame asks for its statics thousands of times).
inline size_t NextStaticSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}
template <class T>
size_t StaticSlot() {
  static const size_t slot = NextStaticSlot();
  return slot;
}
}  // namespace detail

// The state of "static" classes, kept per engine context so every test starts fresh.
// Statics<T>() (engine.h) returns the current context's T, made on first use and destroyed with the
// context (in reverse order of creation).
class StaticStore {
 public:
  StaticStore() = default;
  StaticStore(const StaticStore&) = delete;
  StaticStore& operator=(const StaticStore&) = delete;
  ~StaticStore() { Clear(); }

  template <class T>
  T& Get() {
    const size_t slot = detail::StaticSlot<T>();
    if (slot < by_slot_.size() && by_slot_[slot]) return *static_cast<T*>(by_slot_[slot]);
    auto owned = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    T* raw = static_cast<T*>(owned.get());
    if (slot >= by_slot_.size()) by_slot_.resize(slot + 1, nullptr);
    by_slot_[slot] = raw;
    items_.push_back({slot, std::move(owned)});
    return *raw;
  }
  void Clear() {
    // Each is forgotten before it goes, so a destructor that asks for it again gets a new one,
    // which goes in turn.
    while (!items_.empty()) {
      Item last = std::move(items_.back());
      items_.pop_back();
      by_slot_[last.slot] = nullptr;
      last.owned.reset();
    }
    by_slot_.clear();
  }

 private:
  struct Item {
    size_t slot;
    std::shared_ptr<void> owned;
  };
  std::vector<void*> by_slot_;  // by slot; null while not made in this context
  std::vector<Item> items_;     // in order of creation
};

}  // namespace platform
