#pragma once

#include "framework/runtime/agent_object.h"
#include "framework/runtime/delegate.h"

namespace framework {

// Reports switches between landscape and portrait. Only meaningful where the screen may turn
// both ways; elsewhere subscriptions are ignored.
class OrientationMonitor : public AgentObject<OrientationMonitor> {
  RC_COMPONENT(OrientationMonitor)
 public:
  using Listener = Delegate<void()>;

  static void SubscribeOnOrientationChanged(Listener listener);
  static void UnsubscribeOnOrientationChanged(const Listener& listener);
  static bool IsLandscape();
  static bool CheckLandscapeOrientation();

  bool landscape = false;

 protected:
  void OnAgentAwake() override;
  void Update() override;
};

}  // namespace framework
