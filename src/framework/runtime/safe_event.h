#pragma once

#include <exception>
#include <list>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/runtime/delegate.h"

namespace framework {

void LogSafeEventFailure(const std::exception* e, bool removing);

// A multicast event whose listeners are isolated from each other: listeners run in
// subscription order, a duplicate subscription is ignored, and a listener that throws is
// logged and unsubscribed while the others still run. Only function types are accepted.
template <class Sig>
class SafeEvent {
  static_assert(std::is_function_v<Sig>, "Supported Delegate types only.");
};

template <class... A>
class SafeEvent<void(A...)> {
 public:
  using Listener = Delegate<void(A...)>;

  SafeEvent() = default;
  SafeEvent(Listener call) { Add(std::move(call)); }
  SafeEvent(const SafeEvent& other) : list_(other.list_) {}
  SafeEvent& operator=(const SafeEvent& other) {
    if (this != &other) {
      list_ = other.list_;
      cursor_ = running_ = list_.end();
    }
    return *this;
  }

  // Appends unless an equal delegate is already listed; an empty delegate changes nothing.
  SafeEvent& Add(Listener call) {
    if (!call) return *this;
    for (const Listener& l : list_)
      if (l == call) return *this;
    list_.push_back(std::move(call));
    return *this;
  }
  // Removes the first equal delegate.
  SafeEvent& Remove(const Listener& call) {
    for (auto it = list_.begin(); it != list_.end(); ++it)
      if (*it == call) {
        if (it == cursor_) ++cursor_;  // removing the one a pass is about to visit
        if (it == running_) {
          // Still executing: keep it alive until its call returns.
          graveyard_.splice(graveyard_.end(), list_, it);
          running_ = list_.end();
        } else {
          list_.erase(it);
        }
        break;
      }
    return *this;
  }
  SafeEvent& operator+=(Listener call) { return Add(std::move(call)); }
  SafeEvent& operator-=(const Listener& call) { return Remove(call); }

  explicit operator bool() const { return !list_.empty(); }
  int Count() const { return static_cast<int>(list_.size()); }
  void Clear() {
    if (running_ != list_.end()) graveyard_.splice(graveyard_.end(), list_, running_);
    list_.clear();
    cursor_ = running_ = list_.end();
  }
  std::list<Listener> CopyToList() const { return list_; }
  std::vector<Listener> GetInvocationList() const { return {list_.begin(), list_.end()}; }

  // Calls every listener; one that throws is logged and removed.
  void Invoke(A... args) {
    const auto saved_cursor = cursor_;
    const auto saved_running = running_;
    for (auto it = list_.begin(); it != list_.end();) {
      cursor_ = std::next(it);  // a listener may unsubscribe itself or the next one
      running_ = it;
      bool failed = false;
      if (!*it) {
        failed = true;
      } else {
        try {
          (*it)(args...);
        } catch (const std::exception& e) {
          LogSafeEventFailure(&e, true);
          failed = true;
        } catch (...) {
          LogSafeEventFailure(nullptr, true);
          failed = true;
        }
      }
      if (failed && running_ != list_.end()) list_.erase(running_);
      running_ = list_.end();
      graveyard_.clear();
      it = cursor_;
    }
    cursor_ = saved_cursor;
    running_ = saved_running;
  }

  // Calls every listener once and empties the event; listeners added during the pass wait for
  // the next raise. Failures are logged, nothing is removed during the pass.
  void InvokeAndClear(A... args) {
    if (list_.empty()) return;
    std::list<Listener> detached;
    detached.swap(list_);
    cursor_ = running_ = list_.end();
    for (const Listener& l : detached) {
      if (!l) continue;
      try {
        l(args...);
      } catch (const std::exception& e) {
        LogSafeEventFailure(&e, false);
      } catch (...) {
        LogSafeEventFailure(nullptr, false);
      }
    }
    detached.clear();
  }

 private:
  std::list<Listener> list_;
  // Position of a running pass, so removal during it is safe.
  typename std::list<Listener>::iterator cursor_ = list_.end();
  typename std::list<Listener>::iterator running_ = list_.end();
  // A listener removed while it runs waits here until its call returns.
  std::list<Listener> graveyard_;
};

}  // namespace framework
