#pragma once

// Internal to src/framework/scenes.

#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/runtime/kry_debug.h"
#include "platform/core/routine.h"

namespace framework::scenes_detail {

// Steps a routine and the routines it yields as nested ones by hand, so an exception in one of
// them ends only that one and the routine that yielded it goes on. The engine's scheduler would
// end the whole routine instead.
class RoutineStack {
 public:
  enum class Result { Yielded, Ended, Threw };

  explicit RoutineStack(platform::Routine routine, size_t capacity = 5) {
    stack_.reserve(capacity);
    if (routine.valid())
      stack_.push_back(std::make_shared<platform::RoutineFrame>(routine.Release()));
  }

  bool empty() const { return stack_.empty(); }
  void Push(std::shared_ptr<platform::RoutineFrame> frame) {
    if (frame && frame->handle) stack_.push_back(std::move(frame));
  }

  // Advances the innermost routine once. Yielded: `yielded` holds what it yielded (a nested
  // routine is left for the caller to push). Ended or Threw: it has been dropped; `error` holds
  // what it threw.
  Result Advance(platform::YieldInstruction& yielded, std::exception_ptr& error) {
    // A reference keeps the frame alive even if a step empties the stack.
    std::shared_ptr<platform::RoutineFrame> top = stack_.back();
    top->handle.resume();
    auto& promise = top->handle.promise();
    if (promise.error) {
      error = std::exchange(promise.error, nullptr);
      Drop(top);
      return Result::Threw;
    }
    if (top->handle.done()) {
      Drop(top);
      return Result::Ended;
    }
    yielded = std::exchange(promise.current, {});
    return Result::Yielded;
  }

 private:
  void Drop(const std::shared_ptr<platform::RoutineFrame>& frame) {
    if (!stack_.empty() && stack_.back() == frame) stack_.pop_back();
  }

  std::vector<std::shared_ptr<platform::RoutineFrame>> stack_;
};

// Logs a caught exception on the SceneLoader channel.
inline void LogSceneLoaderException(std::string_view message, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    KRYDebugExtensions::Exception(KRYDebug::SceneLoader, message, e);
  } catch (...) {
    KRYDebugExtensions::Exception(KRYDebug::SceneLoader, message,
                                  std::runtime_error("unknown exception"));
  }
}

}  // namespace framework::scenes_detail
