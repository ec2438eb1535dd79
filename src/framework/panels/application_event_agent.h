#pragma once

#include "framework/runtime/agent_object.h"
#include "framework/runtime/delegate.h"

namespace framework {

// Turns the engine's application callbacks (pause, focus, quit) into framework events.
// Subscribing creates the agent, so the callbacks have a live component to arrive at.
class ApplicationEventAgent : public AgentObject<ApplicationEventAgent> {
  RC_COMPONENT(ApplicationEventAgent)
 public:
  using BoolListener = Delegate<void(bool)>;
  using QuitListener = Delegate<void()>;

  static void SubscribeOnPause(BoolListener listener);
  static void UnsubscribeOnPause(const BoolListener& listener);
  static void SubscribeOnFocus(BoolListener listener);
  static void UnsubscribeOnFocus(const BoolListener& listener);
  static void SubscribeOnQuit(QuitListener listener);
  static void UnsubscribeOnQuit(const QuitListener& listener);

 protected:
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  // Raises the quit event, then saves every stored preference.
  void OnApplicationQuit() override;
};

}  // namespace framework
