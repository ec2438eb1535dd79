#pragma once

#include <functional>

#include "framework/runtime/agent_object.h"
#include "framework/runtime/delegate.h"

namespace framework {

// A thread-safe queue of actions run once on the main thread at the next frame; also
// coalesces saving the stored preferences to one save per frame.
//
// Add, AddOneTimeCall, Contains and SavePrefs may be called from any thread while the engine
// context lives. The queue's state is made by its first use, which must be on the main thread
// (the framework's start-up makes the agent before any service thread runs). Only a
// main-thread call creates a missing agent; a call from another thread just queues, and the
// next main-thread call creates the agent.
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

  // Editor diagnostics only; always false in this program.
  static bool debugMode();

 protected:
  void OnAgentAwake() override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace framework
