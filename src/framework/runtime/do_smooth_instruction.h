#pragma once

#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace framework {

// Moves a value toward a target at a constant speed, one step per frame, reporting each step.
// Yield it from a routine (as a shared_ptr) or start Run(instruction); the first step happens
// in the frame it is yielded.
//   auto fade = std::make_shared<DoSmoothInstruction>(0.f, 1.f, 0.5f, [&](float a) { ... });
//   fade->SetUnscaleTime(true).SetLoop(3, true);
//   co_yield fade;
class DoSmoothInstruction : public platform::CustomYieldInstruction {
 public:
  DoSmoothInstruction(float current, float target, float duration,
                      std::function<void(float)> onChange);
  DoSmoothInstruction(platform::Vec3 current, platform::Vec3 target, float duration,
                      std::function<void(platform::Vec3)> onChange);

  // A second call adds to the first; both run, first-added first.
  DoSmoothInstruction& OnComplete(std::function<void()> action);
  DoSmoothInstruction& SetUnscaleTime(bool unscaled);
  // Negative: forever; 0 and 1: a single pass; n > 1: n passes. With `likeYoyo` every other
  // pass runs back, otherwise each pass starts again from the start value.
  DoSmoothInstruction& SetLoop(int loopCount = -1, bool likeYoyo = false);
  // Runs from the target to the start instead.
  DoSmoothInstruction& From();

  // The per-frame step.
  bool KeepWaiting() override;

  static platform::Routine Run(std::shared_ptr<DoSmoothInstruction> instruction);

  platform::Vec3 startValue;
  platform::Vec3 current;
  platform::Vec3 target;
  float multiplier = 0.f;
  bool likeVector = false;
  bool unscaledTime = false;
  int loopCount = 0;
  bool likeYoyo = false;
  std::function<void()> complete;
  std::function<void(float)> changeFloat;
  std::function<void(platform::Vec3)> changeVector;
};

}  // namespace framework
