#pragma once

#include <memory>
#include <type_traits>

namespace platform {

// Every engine object owns one tracker; handles watch it. When the object is freed the tracker
// goes with it, so a handle can always tell whether its target still exists.
struct Tracker {};

class Trackable {
 public:
  Trackable() : tracker_(std::make_shared<Tracker>()) {}
  virtual ~Trackable() = default;
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;

  std::weak_ptr<Tracker> tracker() const { return tracker_; }

 private:
  std::shared_ptr<Tracker> tracker_;
};

// A weak reference to a GameObject or a Component; a default handle is the null handle.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : ptr_(target) {
    if (target) tracker_ = target->tracker();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}

  T* Get() const { return tracker_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Alive() const { return Get() != nullptr; }
  void Reset() { *this = Handle(); }
  // Same target (or both null/dead).
  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  std::weak_ptr<Tracker> tracker_;
  T* ptr_ = nullptr;
};

}  // namespace platform
