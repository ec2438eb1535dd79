/*
 * Turns delays, repeats and completion waits into routines started on CoroutineHandler, which also
 * does the stopping. The delay functions take an "undestroyable" flag and pass on its opposite,
 * while OnComplete passes its scene binding straight through. Invoke has a second path that queues
 * very short delays on NextFrameCall.
 */
#include "framework/runtime/delayed_call_handler.h"

#include <memory>

#include "framework/runtime/catched_exception.h"
#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/next_frame_call.h"
#include "platform/core/time.h"

namespace framework {

using platform::RoutineHandle;

RoutineHandle DelayedCallHandler::DelayedCall(std::function<void()> callback, float t,
                                              bool undestroyable) {
  // Start expects whether to bind to the scene, the opposite of undestroyable, hence the negation.
  return CoroutineHandler::Start(platform::WaitForSecondsRealtime{t}, std::move(callback),
                                 !undestroyable);
}

RoutineHandle DelayedCallHandler::DelayedCallScaled(std::function<void()> callback, float t,
                                                    bool undestroyable) {
  return CoroutineHandler::Start(platform::WaitForSeconds{t}, std::move(callback), !undestroyable);
}

void DelayedCallHandler::StopDelayedCall(const RoutineHandle& handle) {
  CoroutineHandler::Stop(handle);
}

RoutineHandle DelayedCallHandler::Invoke(const void* /*any*/, std::function<void()> callback,
                                         float time, bool realtime, bool undestroyable) {
  if (!callback) throw ArgumentNullException("callback");
  // Too short to wait for: a routine could not fire before the next frame anyway.
  if (time < platform::Time::deltaTime()) {
    // With a frame of 0.016 s, a time of 0.01, zero or a negative time ends up here. The realtime
    // and undestroyable arguments play no part on this path.
    NextFrameCall::Add(NextFrameCall::Action(std::move(callback)));
    // The handle is a default one, so the caller has nothing to stop the queued call with.
    return {};
  }
  // The false selects a single call; InvokeRepeating passes true in the same place.
  auto wait = std::make_shared<CoroutineHandler::Wait>(time, std::move(callback), false, realtime);
  return CoroutineHandler::Start(CoroutineHandler::Wait::Run(std::move(wait)), !undestroyable);
}

RoutineHandle DelayedCallHandler::InvokeRepeating(const void* /*any*/,
                                                  std::function<void()> callback, float repeat_rate,
                                                  bool realtime, bool undestroyable) {
  if (!callback) throw ArgumentNullException("callback");
  // A rate of zero or less leaves no interval between calls, so it is refused before a routine
  // exists.
  if (repeat_rate <= 0) throw ArgumentException("cannot be zero", "repeat_rate");
  auto wait =
      std::make_shared<CoroutineHandler::Wait>(repeat_rate, std::move(callback), true, realtime);
  return CoroutineHandler::Start(CoroutineHandler::Wait::Run(std::move(wait)), !undestroyable);
}

void CoroutineExtensions::Kill(const RoutineHandle& handle) {
  CoroutineHandler::Stop(handle);
}

RoutineHandle CoroutineExtensions::OnComplete(const RoutineHandle& handle,
                                              std::function<void()> complete, bool bindOnScene) {
  // The wait is a routine of its own, so the returned handle differs from the one passed in.
  return CoroutineHandler::Start(platform::YieldInstruction(handle), std::move(complete),
                                 bindOnScene);
}

}  // namespace framework
