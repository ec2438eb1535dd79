#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace game {

// The catalog's guided tour as far as buttons need it: whether it runs, which object the
// current step waits for, and moving on. The tour's own look is built with the catalog screen.
class CatalogTutorial : public platform::Component {
  RC_COMPONENT(CatalogTutorial)
 public:
  static constexpr const char* tutorial_key = "catalog_tutorial";

  static CatalogTutorial* Instance();

  bool is_tutorial_active = false;
  int current_step = 0;
  std::vector<platform::Handle<platform::GameObject>> step_click_objects;

  bool IsActive() const { return is_tutorial_active; }
  bool IsCurrentObject(const platform::GameObject* obj) const;
  void NextStep();
  // Only the stored flag: a running tour goes on.
  static void DisableTutorial();
  static bool IsTutorialFinished();
  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
