#pragma once

#include <functional>
#include <memory>

#include "framework/runtime/agent_object.h"
#include "platform/core/routine.h"

namespace framework {

// Hosts framework routines: on the persistent agent (they survive scene changes) or on a
// scene-bound host object "CoroutineOnScene" in the active scene (they die with it).
class CoroutineHandler : public AgentObject<CoroutineHandler> {
  RC_COMPONENT(CoroutineHandler)
 public:
  static constexpr const char* kSceneHostName = "CoroutineOnScene";

  // The scene-bound host; clears its registration when its scene unloads.
  class ForThisScene : public platform::Component {
    RC_COMPONENT(ForThisScene)
   protected:
    void OnDestroy() override;
  };

  // Waits for `instruction`, then calls `callback`; when repeating, waits again (resetting a
  // resettable instruction) and calls again after every completed wait, never at the start.
  class Wait {
   public:
    Wait(platform::YieldInstruction instruction, std::function<void()> callback,
         bool repeating = false);
    // A real-time wait (WaitRealtime) or a wait of scaled game time.
    Wait(float delay, std::function<void()> callback, bool repeating, bool realtime);

    // One step: false when the element has ended; otherwise Current() is what to wait for.
    bool MoveNext();
    const platform::YieldInstruction& Current() const { return current_; }
    void Reset();

    // Steps the element as a routine.
    static platform::Routine Run(std::shared_ptr<Wait> wait);

    platform::YieldInstruction instruction;
    std::function<void()> callback;
    bool repeating = false;
    bool callAction = false;

   private:
    void ResetInstruction();
    platform::YieldInstruction current_;
  };

  // Keeps waiting while the real-time clock is below `waitTime`.
  class WaitRealtime : public platform::CustomYieldInstruction {
   public:
    explicit WaitRealtime(float delay);
    bool KeepWaiting() override;
    void Reset() override;

    float delay = 0.f;
    double waitTime = 0;
  };

  static platform::RoutineHandle Start(platform::Routine routine, bool bindOnScene = false);
  // A wait-then-call: `callback` after `instruction`; again after each wait when repeating.
  // Note the default: bound to the scene.
  static platform::RoutineHandle Start(platform::YieldInstruction instruction,
                                       std::function<void()> callback, bool bindOnScene = true,
                                       bool repeating = false);
  static platform::RoutineHandle StartOnScene(platform::Routine routine) {
    return Start(std::move(routine), true);
  }
  // Stops a routine hosted by the agent or the scene-bound host; nothing for other hosts.
  static void Stop(const platform::RoutineHandle& handle);
  static void StopAllOnScene();
  // The scene-bound host component, or null when none exists.
  static ForThisScene* coroutinesOnScene();
};

}  // namespace framework
