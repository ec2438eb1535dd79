/*
 * Lazily builds the persistent container object and the overlay canvas beneath it, and remembers
 * both through handles in the engine's static store. Each accessor tests its handle first and
 * builds the object again when the handle is empty. Asking for the canvas also brings the
 * container and an event system into being, and the two instantiation helpers use these accessors
 * to find their parent.
 */
#include "framework/runtime/service_container.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace framework {

using platform::GameObject;
using platform::Handle;

namespace {
struct ContainerState {
  Handle<GameObject> container;
  Handle<GameObject> canvas;
};
ContainerState& S() {
  return platform::Statics<ContainerState>();
}
}  // namespace

bool ServiceContainer::HasContainer() {
  return static_cast<bool>(S().container);
}

GameObject* ServiceContainer::gameObject() {
  auto& s = S();
  if (!s.container) {
    GameObject* go = GameObject::Create(kContainerName);
    platform::Object::DontDestroyOnLoad(go);
    s.container = go;
  }
  return s.container.Get();
}

GameObject* ServiceContainer::canvas() {
  auto& s = S();
  if (!s.canvas) {
    // Fetched before the canvas object is made, because the canvas needs an existing parent and
    // this call may have to create it.
    GameObject* container = gameObject();
    GameObject* go = GameObject::Create(kCanvasName);
    auto* canvas = go->AddComponent<platform::Canvas>();
    canvas->renderMode = platform::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kCanvasSortingOrder;
    auto* scaler = go->AddComponent<platform::CanvasScaler>();
    scaler->uiScaleMode = platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = platform::CanvasScaler::ScreenMatchMode::Expand;
    go->AddComponent<platform::GraphicRaycaster>();
    go->SetParent(container, false);
    s.canvas = go;
    // Reached only when a canvas was just built; a call that finds the canvas alive does not look
    // for an event system.
    CheckEventSystem();
  }
  return s.canvas.Get();
}

void ServiceContainer::CheckEventSystem() {
  if (platform::EventSystem::current()) return;
  GameObject* go = GameObject::Create("EventSystem");
  go->AddComponent<platform::EventSystem>();
  go->AddComponent<platform::StandaloneInputModule>()->forceModuleActive = true;
}

GameObject* ServiceContainer::Instantiate(
    const std::shared_ptr<const platform::Template>& original) {
  return platform::Instantiate(original, gameObject());
}

GameObject* ServiceContainer::InstantiateUI(
    const std::shared_ptr<const platform::Template>& original, bool add_beginning) {
  // The template's anchored position is kept as it is, since instantiation copies the local
  // placement under the canvas.
  GameObject* go = platform::Instantiate(original, canvas());
  // A null instance skips the reordering and is returned to the caller as it is.
  if (go && add_beginning) go->SetSiblingIndex(0);
  return go;
}

}  // namespace framework
