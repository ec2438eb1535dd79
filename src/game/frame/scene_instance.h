#pragma once

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"

namespace game {

// The static `Instance` of a scene-wide singleton, kept per engine context.
template <class T>
struct InstanceSlot {
  platform::Handle<T> instance;
};

// The registered instance while it is live: it exists, is not being destroyed and its scene is
// still loaded.
template <class T>
T* LiveInstance() {
  T* t = platform::Statics<InstanceSlot<T>>().instance.Get();
  if (!t || t->IsDestroying() || t->gameObject()->IsDestroying()) return nullptr;
  if (!t->gameObject()->scene().isLoaded()) return nullptr;
  return t;
}

// The newest object wins.
template <class T>
void RegisterInstance(T* self) {
  platform::Statics<InstanceSlot<T>>().instance = self;
}

// Only when no live instance is registered; true when `self` became the instance.
template <class T>
bool RegisterInstanceUnlessLive(T* self) {
  if (LiveInstance<T>()) return false;
  RegisterInstance(self);
  return true;
}

template <class T>
void UnregisterInstance(T* self) {
  auto& slot = platform::Statics<InstanceSlot<T>>().instance;
  if (slot.Get() == self) slot.Reset();
}

}  // namespace game
