#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

namespace framework {

// A callable that knows its identity, so events can refuse duplicates and remove a listener:
// two delegates are equal when they call the same method on the same target. A free function
// (or a lambda without captures) is its own identity; any other lambda gets a fresh identity
// when wrapped, shared by every copy.
template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
 public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}
  Delegate(R (*fn)(A...)) {
    if (!fn) return;
    fn_ = fn;
    std::memcpy(method_, &fn, sizeof(fn));
  }
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                              std::is_invocable_r_v<R, F&, A...>>>
  Delegate(F&& fn) {
    if constexpr (std::is_convertible_v<F, R (*)(A...)>) {
      // A lambda without captures is a plain function: its address is its identity.
      *this = Delegate(static_cast<R (*)(A...)>(fn));
    } else {
      fn_ = std::forward<F>(fn);
      static std::atomic<uint64_t> next{1};
      const uint64_t id = next++;
      std::memcpy(method_, &id, sizeof(id));
      target_ = &next;  // marks lambda identities apart from free functions
    }
  }
  // A method bound to an object: Delegate<void(bool)>::Bind(this, &Panel::OnPause).
  template <class C>
  static Delegate Bind(C* target, R (C::*method)(A...)) {
    Delegate d;
    d.fn_ = [target, method](A... args) -> R {
      return (target->*method)(std::forward<A>(args)...);
    };
    d.target_ = target;
    static_assert(sizeof(method) <= sizeof(d.method_));
    std::memcpy(d.method_, &method, sizeof(method));
    return d;
  }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  R operator()(A... args) const { return fn_(std::forward<A>(args)...); }
  const void* target() const { return target_; }
  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a.target_ == b.target_ && std::memcmp(a.method_, b.method_, sizeof(a.method_)) == 0 &&
           static_cast<bool>(a.fn_) == static_cast<bool>(b.fn_);
  }

 private:
  std::function<R(A...)> fn_;
  const void* target_ = nullptr;
  unsigned char method_[16] = {};
};

}  // namespace framework
