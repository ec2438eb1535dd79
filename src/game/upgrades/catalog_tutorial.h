#pragma once

#include <string>
#include <vector>

#include "framework/audio/playing_sound.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/motion/tween.h"

namespace platform {
class CanvasGroup;
class Text;
}  // namespace platform

namespace game {

// The catalog's guided tour: a hint window fades in, the finger points at the control to tap,
// and each right tap moves the tour on. The first purchase clears the stored flag for good.
class CatalogTutorial : public platform::Component {
  RC_COMPONENT(CatalogTutorial)
 public:
  static constexpr const char* tutorial_key = "catalog_tutorial";
  static constexpr int money_needed = 120;

  static CatalogTutorial* Instance();

  bool is_tutorial_active = false;
  int current_step = 0;
  platform::Handle<platform::GameObject> tutorial_group;  // the overlay
  std::vector<platform::Handle<platform::GameObject>> step_click_objects;
  platform::Handle<platform::CanvasGroup> hint_window;
  // Per step: the hint's text key and its voice lines, "a,b" for several (either may be
  // left out).
  platform::Handle<platform::Text> hint_text;
  std::vector<std::string> step_hints;
  std::vector<std::string> step_voices;

  static bool NeedEnableTutorial();
  bool IsActive() const { return is_tutorial_active; }
  bool IsTutorialActive() const { return is_tutorial_active; }
  static bool IsTutorialFinished();
  void Init();
  // Only the stored flag: a running tour goes on.
  static void DisableTutorial();
  bool IsCurrentObject(const platform::GameObject* obj) const;
  void EnableTutorial();
  void NextStep();
  void SetupFingerHint();
  platform::Tween ShowHintWindow();
  platform::Tween HideHintWindow();

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void LockInput(bool lock);
  void ShowStepHint();
  platform::Tween FadeHintWindow(float alpha);

  framework::PlayingSound hint_voice_;
};

}  // namespace game
