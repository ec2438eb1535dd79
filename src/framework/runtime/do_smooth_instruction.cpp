/*
 * Steps a value toward its target each time KeepWaiting is called, reports it, and on arrival
 * either completes or sets up the next pass. A float travels in the x part of a Vec3, so both
 * kinds share the arrival test and the loop handling. The setters return the object for chaining.
 */
#include "framework/runtime/do_smooth_instruction.h"

#include <cmath>
#include <utility>

#include "framework/runtime/utils.h"
#include "platform/core/time.h"

namespace framework {

using platform::Vec3;

DoSmoothInstruction::DoSmoothInstruction(float current, float target, float duration,
                                         std::function<void(float)> onChange)
    : startValue{current, 0, 0},
      current{current, 0, 0},
      target{target, 0, 0},
      changeFloat(std::move(onChange)) {
  // Without a positive duration the multiplier stays 0 and the value starts on its target, so with
  // no loop set the first KeepWaiting reports the target and completes.
  if (duration > 0)
    multiplier = Utils::CalcMultiplier(current, target, duration);
  else
    this->current = this->target;
}

DoSmoothInstruction::DoSmoothInstruction(Vec3 current, Vec3 target, float duration,
                                         std::function<void(Vec3)> onChange)
    : startValue(current), current(current), target(target), changeVector(std::move(onChange)) {
  if (duration > 0) {
    multiplier = Utils::CalcMultiplier(current, target, duration);
    likeVector = true;
  } else {
    this->current = this->target;
  }
}

DoSmoothInstruction& DoSmoothInstruction::OnComplete(std::function<void()> action) {
  if (!action) return *this;
  if (!complete) {
    complete = std::move(action);
  } else {
    // The earlier action moves into the new closure, so a third call nests the first two inside
    // first().
    complete = [first = std::move(complete), second = std::move(action)] {
      first();
      second();
    };
  }
  return *this;
}

DoSmoothInstruction& DoSmoothInstruction::SetUnscaleTime(bool unscaled) {
  unscaledTime = unscaled;
  return *this;
}

DoSmoothInstruction& DoSmoothInstruction::SetLoop(int count, bool yoyo) {
  likeYoyo = yoyo;
  // Holds the passes left after the current one: 3 is stored as 2, 1 and 0 both as 0, and -1 stays
  // -1.
  loopCount = count > 0 ? count - 1 : count;
  return *this;
}

DoSmoothInstruction& DoSmoothInstruction::From() {
  std::swap(current, target);
  return *this;
}

bool DoSmoothInstruction::KeepWaiting() {
  if (multiplier != 0) {
    const float dt =
        unscaledTime ? platform::Time::unscaledDeltaTime() : platform::Time::deltaTime();
    // The multiplier is a speed in units per second: 2 with a 0.016 s frame allows a step of
    // 0.032.
    const float maxDelta = dt * multiplier;
    if (likeVector) {
      const Vec3 diff = target - current;
      const float dist = diff.Magnitude();
      // Landing exactly on the target prevents overshoot and keeps a zero distance away from the
      // division below.
      if (maxDelta >= dist || dist < 1.4e-45f)
        current = target;
      else
        current += diff / dist * maxDelta;
    } else if (std::fabs(target.x - current.x) <= maxDelta) {
      current.x = target.x;
    } else {
      current.x += (target.x > current.x ? maxDelta : -maxDelta);
    }
  }
  if (changeFloat) changeFloat(current.x);
  if (changeVector) changeVector(current);
  // The length is squared, so 1e-10 means within 0.00001 of the target. The callbacks have already
  // run, so they also see the final value.
  if ((current - target).SqrMagnitude() >= 1e-10f) return true;

  if (loopCount == 0) {
    if (complete) complete();
    return false;
  }
  if (likeYoyo) {
    // After a pass from 0 to 1, target becomes 0 and startValue 1, so the next pass runs back.
    target = startValue;
    startValue = current;
  } else {
    current = startValue;
  }
  // A negative count is left alone, which is what makes the loop endless.
  if (loopCount > 0) --loopCount;
  return true;
}

platform::Routine DoSmoothInstruction::Run(std::shared_ptr<DoSmoothInstruction> instruction) {
  // The coroutine frame owns the pointer parameter, so the instruction stays alive while the
  // routine exists.
  co_yield instruction;
}

}  // namespace framework
