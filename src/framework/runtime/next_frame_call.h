#pragma once

#include <functional>

#include "framework/runtime/agent_object.h"
#include "framework/runtime/delegate.h"

namespace framework {

// A thread-safe queue of actions run once on the main thread at the next frame; also
// coalesces saving the stored preferences to one save per frame.
class NextFrameCall : public AgentObject<NextFrameCall> {
  RC_COMPONENT(NextFrameCall)
 public:
  using Action = Delegate<void()>;

  static void Add(Action action);
  // Queues unless an equal action is already waiting.
  static void AddOneTimeCall(Action action);
  static bool Contains(const Action& action);
  // Any number of requests in one frame make one save at the next flush.
  static void SavePrefs();

 protected:
  void Update() override;
};

}  // namespace framework
