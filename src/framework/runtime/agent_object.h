#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "framework/runtime/service_container.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"

namespace framework {

std::string AgentTypeName(const std::type_info& type);
bool IsServiceContainer(platform::GameObject* obj);
void LogAgentTemplateMissing(const std::type_info& type, std::string_view path);

// The self-registering singleton component every framework agent derives from
// (class KeyListener : public AgentObject<KeyListener>). The first instance registers; a
// second one removes itself (only the component, its object stays). Instance never creates.
template <class T>
class AgentObject : public platform::Component {
 public:
  static T* Instance() { return Slot().agent.Get(); }

  // Adds a T to the container object when none is registered.
  static void CheckAgent() {
    if (!Instance()) ServiceContainer::AddComponent<T>();
  }
  // Instantiates the template under `path` as a child of the container when none is
  // registered; false with a warning when there is no such template.
  static bool CheckAgent(std::string_view path) {
    if (Instance()) return true;
    auto original = platform::Resources::LoadTemplate(path);
    if (!original) {
      LogAgentTemplateMissing(typeid(T), path);
      return false;
    }
    ServiceContainer::Instantiate(original);
    return true;
  }
  static bool CheckUIAgent(std::string_view path, bool add_beginning = false) {
    if (Instance()) return true;
    auto original = platform::Resources::LoadTemplate(path);
    if (!original) {
      LogAgentTemplateMissing(typeid(T), path);
      return false;
    }
    ServiceContainer::InstantiateUI(original, add_beginning);
    return true;
  }
  // Destroys `obj` after `delay` seconds, refusing the service container itself.
  static void Destroy(platform::Object* obj, float delay = 0.f) {
    if (auto* go = dynamic_cast<platform::GameObject*>(obj); go && IsServiceContainer(go)) {
      platform::Log::Error("It is impossible to destroy a service container!");
      return;
    }
    platform::Object::Destroy(obj, delay);
  }

 protected:
  // For agents of which several may exist while only the newest counts (null: none).
  static void RegisterInstance(T* agent) { Slot().agent = agent; }
  // Runs for the registered instance only, after it has registered.
  virtual void OnAgentAwake() {}
  virtual void OnAgentDestroy() {}

  void Awake() final {
    auto& slot = Slot();
    if (slot.agent && slot.agent.Get() != this) {
      platform::Object::Destroy(this);
      return;
    }
    slot.agent = static_cast<T*>(this);
    OnAgentAwake();
  }
  void OnDestroy() final {
    auto& slot = Slot();
    if (slot.agent.Get() == this) {
      OnAgentDestroy();
      slot.agent.Reset();
    }
  }

 private:
  struct AgentSlot {
    platform::Handle<T> agent;
  };
  static AgentSlot& Slot() { return platform::Statics<AgentSlot>(); }
};

}  // namespace framework
