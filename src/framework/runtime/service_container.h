#pragma once

#include <memory>

#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace framework {

// The persistent, invisible object that carries the framework's agents, and the overlay
// canvas for framework UI (fade screen, messages, warnings) under it.
class ServiceContainer {
 public:
  static constexpr const char* kContainerName = "ServiceContainer";
  static constexpr const char* kCanvasName = "ServiceCanvas";
  static constexpr int kCanvasSortingOrder = 32766;

  // Created on first need, kept across scene loads, never destroyed by the framework.
  static platform::GameObject* gameObject();
  // The service canvas object, created on first need (with a UI event dispatcher when none
  // exists).
  static platform::GameObject* canvas();
  static bool HasContainer();

  template <class T>
  static T* AddComponent() {
    return gameObject()->AddComponent<T>();
  }
  template <class T>
  static T* AddComponentUI() {
    return canvas()->AddComponent<T>();
  }
  // A template instance as a child of the container, keeping its local placement.
  static platform::GameObject* Instantiate(
      const std::shared_ptr<const platform::Template>& original);
  // A template instance under the service canvas; with `add_beginning` it becomes the first
  // child, drawn beneath the other service UI.
  static platform::GameObject* InstantiateUI(
      const std::shared_ptr<const platform::Template>& original, bool add_beginning = false);
  // Makes a UI event dispatcher when none exists (the scene loader calls this after loads).
  static void CheckEventSystem();
};

}  // namespace framework
