#include "platform/ui/canvas.h"

#include "platform/core/engine.h"
#include "platform/core/scene_file.h"

namespace platform {

void Canvas::Fields(FieldVisitor& f) {
  f.Field("renderMode", renderMode);
  f.Field("sortingOrder", sortingOrder);
}

void CanvasScaler::Fields(FieldVisitor& f) {
  f.Field("uiScaleMode", uiScaleMode);
  f.Field("screenMatchMode", screenMatchMode);
  f.Field("referenceResolution", referenceResolution);
}

void StandaloneInputModule::Fields(FieldVisitor& f) { f.Field("forceModuleActive", forceModuleActive); }

EventSystem* EventSystem::current() {
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    if (auto* es = root->GetComponentInChildren<EventSystem>()) return es;
  for (GameObject* root : Scene(kDontDestroyOnLoadScene).GetRootGameObjects())
    if (auto* es = root->GetComponentInChildren<EventSystem>()) return es;
  return nullptr;
}

void RegisterUiComponents() {
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<CanvasScaler>();
  ComponentRegistry::Register<GraphicRaycaster>();
  ComponentRegistry::Register<EventSystem>();
  ComponentRegistry::Register<StandaloneInputModule>();
}

}  // namespace platform
