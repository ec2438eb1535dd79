#include "game/upgrades/catalog_tutorial.h"

#include "game/frame/scene_instance.h"
#include "game/frame/stored_int.h"
#include "platform/core/prefs.h"
#include "platform/core/scene_file.h"

namespace game {

CatalogTutorial* CatalogTutorial::Instance() {
  return LiveInstance<CatalogTutorial>();
}

void CatalogTutorial::Awake() {
  RegisterInstance(this);
}

void CatalogTutorial::OnDestroy() {
  UnregisterInstance(this);
}

void CatalogTutorial::Fields(platform::FieldVisitor& f) {
  f.Field("step_click_objects", step_click_objects);
}

bool CatalogTutorial::IsCurrentObject(const platform::GameObject* obj) const {
  if (!obj || current_step < 0 || current_step >= static_cast<int>(step_click_objects.size()))
    return false;
  return step_click_objects[current_step].Get() == obj;
}

void CatalogTutorial::NextStep() {
  ++current_step;
  if (current_step >= static_cast<int>(step_click_objects.size())) is_tutorial_active = false;
}

void CatalogTutorial::DisableTutorial() {
  platform::PlayerPrefs::SetInt(tutorial_key, 0);
}

bool CatalogTutorial::IsTutorialFinished() {
  return ReadStoredInt(tutorial_key, 1) == 0;
}

}  // namespace game
