#pragma once

#include <list>

#include "framework/runtime/agent_object.h"
#include "framework/runtime/delegate.h"
#include "platform/core/input.h"

namespace framework {

// Reports hardware keys, above all the back key (Escape). Every listener hears every listed
// key and filters for itself, unless a panel over the others captures the keys: then only the
// latest capture hears them, so the back key closes that panel and nothing under it. The
// agent is enabled only while someone listens.
class KeyListener : public AgentObject<KeyListener> {
  RC_COMPONENT(KeyListener)
 public:
  using Listener = Delegate<void(platform::KeyCode)>;

  static void AddKey(platform::KeyCode key, Listener on_pressed = nullptr);
  // Listeners stay subscribed.
  static void RemoveKey(platform::KeyCode key);
  static void SubscribeOnKeyPressed(Listener listener);
  static void UnsubscribeOnKeyPressed(const Listener& listener);
  // Until released, `listener` alone hears the keys; captures stack.
  static void Capture(Listener listener);
  static void Release(const Listener& listener);
  static const std::list<platform::KeyCode>& keys_to_check();

 protected:
  void OnAgentAwake() override;
  void Update() override;
};

}  // namespace framework
