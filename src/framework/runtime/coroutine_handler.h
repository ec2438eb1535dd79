#pragma once

#include <functional>

#include "framework/runtime/agent_object.h"
#include "platform/core/routine.h"

namespace framework {

// Hosts framework routines: on the persistent agent (they survive scene changes) or on a
// scene-bound host object "CoroutineOnScene" in the active scene (they die with it).
class CoroutineHandler : public AgentObject<CoroutineHandler> {
  RC_COMPONENT(CoroutineHandler)
 public:
  // The scene-bound host; clears its registration when its scene unloads.
  class ForThisScene : public platform::Component {
    RC_COMPONENT(ForThisScene)
   protected:
    void OnDestroy() override;
  };

  static platform::RoutineHandle Start(platform::Routine routine, bool bindOnScene = false);
  // A wait-then-call: `callback` after `instruction`; again after each wait when repeating.
  // Note the default: bound to the scene.
  static platform::RoutineHandle Start(platform::YieldInstruction instruction, std::function<void()> callback,
                                       bool bindOnScene = true, bool repeating = false);
  static platform::RoutineHandle StartOnScene(platform::Routine routine) {
    return Start(std::move(routine), true);
  }
  static void Stop(const platform::RoutineHandle& handle);
  static void StopAllOnScene();
  // The scene-bound host component, or null when none exists.
  static ForThisScene* coroutinesOnScene();
};

}  // namespace framework
