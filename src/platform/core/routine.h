#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

namespace platform {

struct RoutineState;
class Routine;

// Identifies a started routine for stopping and waiting; tells whether it still runs.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool IsRunning() const;
  explicit operator bool() const { return !state_.expired(); }
  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
    return !a.state_.owner_before(b.state_) && !b.state_.owner_before(a.state_);
  }
  std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

// A wait that asks every frame whether to keep waiting. Evaluated once when yielded, then once
// per frame; the routine resumes in the frame it first answers false.
class CustomYieldInstruction {
 public:
  virtual ~CustomYieldInstruction() = default;
  virtual bool KeepWaiting() = 0;
  // For repeating waits; a wait that cannot restart may ignore it.
  virtual void Reset() {}
};

struct NextFrame {};
struct WaitForSeconds {
  double seconds;
};  // scaled game time
struct WaitForSecondsRealtime {
  double seconds;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};

// The owner of one coroutine frame (shared so a yielded nested routine can sit in a wait value).
struct RoutineFrame;

// What a routine yields. Implicit from every wait type above, from another routine's handle
// (wait until it has finished), from a Routine (run it nested to its end), and from a custom
// instruction.
class YieldInstruction {
 public:
  enum class Kind {
    NextFrame,
    Seconds,
    Realtime,
    EndOfFrame,
    FixedUpdate,
    Routine,
    Nested,
    Custom
  };

  YieldInstruction() = default;
  YieldInstruction(std::nullptr_t) {}
  YieldInstruction(NextFrame) {}
  YieldInstruction(WaitForSeconds w) : kind_(Kind::Seconds), seconds_(w.seconds) {}
  YieldInstruction(WaitForSecondsRealtime w) : kind_(Kind::Realtime), seconds_(w.seconds) {}
  YieldInstruction(WaitForEndOfFrame) : kind_(Kind::EndOfFrame) {}
  YieldInstruction(WaitForFixedUpdate) : kind_(Kind::FixedUpdate) {}
  YieldInstruction(RoutineHandle h) : kind_(Kind::Routine), routine_(std::move(h)) {}
  YieldInstruction(Routine&& nested);
  YieldInstruction(std::shared_ptr<CustomYieldInstruction> custom)
      : kind_(custom ? Kind::Custom : Kind::NextFrame), custom_(std::move(custom)) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<CustomYieldInstruction, T> &&
                                              !std::is_same_v<T, CustomYieldInstruction>>>
  YieldInstruction(std::shared_ptr<T> custom)
      : YieldInstruction(std::shared_ptr<CustomYieldInstruction>(std::move(custom))) {}

  Kind kind() const { return kind_; }
  double seconds() const { return seconds_; }
  const RoutineHandle& routine() const { return routine_; }
  const std::shared_ptr<RoutineFrame>& nested() const { return nested_; }
  const std::shared_ptr<CustomYieldInstruction>& custom() const { return custom_; }

 private:
  Kind kind_ = Kind::NextFrame;
  double seconds_ = 0;
  RoutineHandle routine_;
  std::shared_ptr<RoutineFrame> nested_;
  std::shared_ptr<CustomYieldInstruction> custom_;
};

// The return type of a routine body:
//   Routine Blink() { while (true) { co_yield WaitForSeconds{0.5}; Toggle(); } }
// A routine does nothing until it is started (Component::StartCoroutine), which runs it at once
// up to its first yield.
class Routine {
 public:
  struct promise_type {
    YieldInstruction current;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(YieldInstruction wait) {
      current = std::move(wait);
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

struct RoutineFrame {
  explicit RoutineFrame(Routine::Handle h) : handle(h) {}
  ~RoutineFrame() {
    if (handle) handle.destroy();
  }
  RoutineFrame(const RoutineFrame&) = delete;
  RoutineFrame& operator=(const RoutineFrame&) = delete;
  Routine::Handle handle;
};

}  // namespace platform
