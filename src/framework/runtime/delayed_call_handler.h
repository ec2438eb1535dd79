#pragma once

#include <functional>

#include "platform/core/routine.h"

namespace framework {

// Delayed and repeating calls on the framework's routine hosts. DelayedCall and
// DelayedCallScaled persist by default; Invoke and InvokeRepeating are bound to the scene by
// default. The `any` argument of Invoke and InvokeRepeating (the caller) is ignored.
class DelayedCallHandler {
 public:
  // After `t` seconds of real time.
  static platform::RoutineHandle DelayedCall(std::function<void()> callback, float t,
                                             bool undestroyable = true);
  // After `t` seconds of scaled game time.
  static platform::RoutineHandle DelayedCallScaled(std::function<void()> callback, float t,
                                                   bool undestroyable = true);
  static void StopDelayedCall(const platform::RoutineHandle& handle);

  // A time shorter than the current frame's scaled frame time runs the callback at the next
  // frame's flush and returns no handle. Throws ArgumentNullException for a missing callback.
  static platform::RoutineHandle Invoke(const void* any, std::function<void()> callback, float time,
                                        bool realtime = false, bool undestroyable = false);
  // Calls back every `repeat_rate` seconds, first one interval after the start, until stopped
  // or its host goes away. Throws ArgumentNullException for a missing callback and
  // ArgumentException for a rate that is not positive.
  static platform::RoutineHandle InvokeRepeating(const void* any, std::function<void()> callback,
                                                 float repeat_rate, bool realtime = false,
                                                 bool undestroyable = false);
};

// Operations on a routine handle.
class CoroutineExtensions {
 public:
  static void Kill(const platform::RoutineHandle& handle);
  // Runs `complete` once the routine has finished; returns the handle of that wait.
  static platform::RoutineHandle OnComplete(const platform::RoutineHandle& handle,
                                            std::function<void()> complete,
                                            bool bindOnScene = true);
};

}  // namespace framework
