#include "platform/core/routine_scheduler.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Routine, YieldInstruction, RoutineHandle

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

YieldInstruction::YieldInstruction(Routine&& nested) {
  if (!nested.valid()) return;  // an empty routine: just the next frame
  kind_ = Kind::Nested;
  nested_ = std::make_shared<RoutineFrame>(nested.Release());
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->done;
}

// ---------------------------------------------------------------------------------------------
// RoutineScheduler

namespace {

void LogRoutineException(const RoutineState& s, std::exception_ptr error) {
  std::string what = "unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Component* host = s.host.Get();
  Log::Exception(what,
                 std::string("in a routine of ") + (host ? host->TypeName() : "a destroyed host"));
}

// Asks a custom wait; one that throws is logged, and `failed` tells the caller to end the routine.
bool KeepWaiting(CustomYieldInstruction& wait, const RoutineState& s, bool& failed) {
  try {
    return wait.KeepWaiting();
  } catch (...) {
    LogRoutineException(s, std::current_exception());
    failed = true;
    return true;
  }
}

}  // namespace

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
  if (!routine.valid()) return {};
  auto state = std::make_shared<RoutineState>();
  state->id = next_id_++;
  state->host = Handle<Component>(host);
  state->host_raw = host;
  state->stack.push_back(std::make_shared<RoutineFrame>(routine.Release()));
  host->routine_count_++;
  active_.push_back(state);
  RoutineHandle handle{std::weak_ptr<RoutineState>(state)};
  Advance(*state);  // runs at once up to its first wait
  return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (auto s = handle.Lock()) End(*s);
}

void RoutineScheduler::StopAll(const Component* host) {
  for (auto& s : active_)
    if (!s->done && s->host_raw == host) End(*s);
}

void RoutineScheduler::End(RoutineState& s) {
  if (s.done) return;
  s.done = true;
  any_done_ = true;
  if (Component* host = s.host.Get()) host->routine_count_--;
  // A routine that stops itself is still on the stack of the running resume; its frames are
  // freed when that resume returns.
  if (!s.running) {
    s.stack.clear();
    s.wait = {};
  }
}

void RoutineScheduler::Clear() {
  for (auto& s : active_) {
    s->done = true;
    s->stack.clear();
    s->wait = {};
  }
  active_.clear();
}

void RoutineScheduler::Advance(RoutineState& s) {
  const TimeState& t = Engine::Current().time();
  s.running = true;
  while (!s.done) {
    if (s.stack.empty()) {
      End(s);
      break;
    }
    // No reference count taken: End() leaves a running routine's stack alone, so the frame stays
    // put while it runs, even if the routine is stopped from inside.
    RoutineFrame* top = s.stack.back().get();
    top->handle.resume();
    auto& promise = top->handle.promise();
    if (promise.error) {
      LogRoutineException(s, promise.error);
      End(s);
      break;
    }
    if (s.done) break;
    if (top->handle.done()) {
      s.stack.pop_back();
      continue;  // the outer routine goes on in the same step
    }
    YieldInstruction wait = std::move(promise.current);
    promise.current = {};
    s.yield_frame = t.frame_count;
    s.yield_fixed = t.fixed_step_count;
    switch (wait.kind()) {
      case YieldInstruction::Kind::Nested:
        s.stack.push_back(wait.nested());
        continue;
      case YieldInstruction::Kind::Custom: {
        bool failed = false;
        const bool keep_waiting = KeepWaiting(*wait.custom(), s, failed);
        if (failed) {
          End(s);
          break;
        }
        if (!keep_waiting) continue;
        break;
      }
      case YieldInstruction::Kind::Seconds:
        s.wait_until = t.time + wait.seconds();
        break;
      case YieldInstruction::Kind::Realtime:
        s.wait_until = t.realtime + wait.seconds();
        break;
      default:
        break;
    }
    s.wait = std::move(wait);
    break;
  }
  s.running = false;
  if (s.done) {
    s.stack.clear();
    s.wait = {};
  }
}

bool RoutineScheduler::Ready(RoutineState& s, Phase phase) {
  const TimeState& t = Engine::Current().time();
  using K = YieldInstruction::Kind;
  switch (s.wait.kind()) {
    case K::EndOfFrame:
      return phase == Phase::EndOfFrame;
    case K::FixedUpdate:
      return phase == Phase::Fixed && t.fixed_step_count > s.yield_fixed;
    default:
      break;
  }
  if (phase != Phase::Update || t.frame_count <= s.yield_frame) return false;
  switch (s.wait.kind()) {
    case K::NextFrame:
      return true;
    case K::Seconds:
      return t.time + 1e-9 >= s.wait_until;
    case K::Realtime:
      return t.realtime + 1e-9 >= s.wait_until;
    case K::Routine:
      return !s.wait.routine().IsRunning();
    case K::Custom: {
      bool failed = false;
      const bool keep_waiting = KeepWaiting(*s.wait.custom(), s, failed);
      if (failed) End(s);
      return !keep_waiting;
    }
    default:
      return true;
  }
}

void RoutineScheduler::Run(Phase phase) {
  // Routines started during this pass wait for the next frame, except end-of-frame waits,
  // which the engine still honours in the frame they were asked for.
  const size_t count = active_.size();
  for (size_t i = 0; i < (phase == Phase::EndOfFrame ? active_.size() : count); ++i) {
    RoutineState* s = active_[i].get();
    if (s->done) continue;
    // The fixed and end-of-frame passes only concern their own waits; the rest is left to the
    // update pass, which also finds routines whose host went away.
    if (phase == Phase::Fixed && s->wait.kind() != YieldInstruction::Kind::FixedUpdate) continue;
    if (phase == Phase::EndOfFrame && s->wait.kind() != YieldInstruction::Kind::EndOfFrame)
      continue;
    if (!HostLive(*s) || !Ready(*s, phase) || s->done) continue;
    s->wait = {};
    // `s` stays valid though the list may grow meanwhile: states are freed only by Compact.
    Advance(*s);
    if (s->done) ResumeWaiters(*s);
  }
  Compact();
}

bool RoutineScheduler::HostLive(RoutineState& s) {
  Component* host = s.host.Get();
  // Marked for destruction counts as gone: the object's routines stop with it, like the
  // component's own.
  if (host && !host->IsDestroying() && !host->gameObject()->IsDestroying() &&
      host->gameObject()->activeInHierarchy())
    return true;
  End(s);
  return false;
}

void RoutineScheduler::ResumeWaiters(const RoutineState& ended) {
  // A routine waiting on this one goes on at once, wherever it sits in the list.
  for (size_t i = 0; i < active_.size(); ++i) {
    RoutineState* s = active_[i].get();
    if (s->done || s->wait.kind() != YieldInstruction::Kind::Routine) continue;
    if (s->wait.routine().Lock().get() != &ended || !HostLive(*s)) continue;
    s->wait = {};
    Advance(*s);
    if (s->done) ResumeWaiters(*s);
  }
}

void RoutineScheduler::Compact() {
  if (!any_done_) return;
  any_done_ = false;
  std::erase_if(active_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

}  // namespace platform
