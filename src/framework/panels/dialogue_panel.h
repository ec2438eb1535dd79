#pragma once

#include <functional>

#include "framework/panels/ordered_views_manager.h"
#include "framework/panels/pointer_click_handler.h"
#include "framework/runtime/safe_event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace framework {

// A pop-up panel over a full-screen blocker. It opens and closes with a quick scale animation
// on real time, so it works while the game is paused; a tap on the blocker closes it.
class DialoguePanel : public platform::Component, public IOrderedView {
  RC_COMPONENT(DialoguePanel)
 public:
  platform::Handle<platform::RectTransform> pannel;
  platform::Handle<platform::GameObject> blocker;
  platform::Handle<PointerClickHandler> blocker_handler;
  float anim_duration = 0.2f;
  bool contains_external_links = false;
  bool disable_on_overlap_view = true;
  int order_of_view = 0;

  bool pannelVisible = false;
  float timeAllowBlocker = 0;
  platform::RoutineHandle showRoutine;

  SafeEvent<void(bool)> OnVisibleChanged;

  bool isVisible() const { return pannelVisible; }

  void Fields(platform::FieldVisitor& f) override;

  void OnVisibilityChanged(bool visible) override;
  void TogglePannel();
  void OpenSettingsPannel();
  void ActivateView();
  void DeactivateView();
  virtual void ShowPannel(bool param, bool use_tween = true);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  virtual void OnBlockerClick();
  virtual void TweenAnimation(bool show, std::function<void()> complete);
  virtual void NoTweenAction(bool show);
  virtual void ActivatePanelObjects(bool param);

  void CreateLink();
  void DestroyLink();

 private:
  void CheckBlockerHandler();
  void BlockerClick(platform::PointerEventData* eventData);
  int blocker_listener_ = 0;
};

// The pause's dialogue: follows the global pause, opens on the back key, and resumes the game
// on a tap outside it. While it is open the screen never sleeps. Unless it ignores the
// application's pause, the game going to the background or its window losing the focus opens
// it as the player's own pause, so the game goes on only from the panel.
class PausePanel : public DialoguePanel {
  RC_COMPONENT(PausePanel)
 public:
  bool show_on_esc = true;
  bool ignore_application_pause = true;
  int defaultSleepTimeout = -10;  // -10: not read yet

  void Fields(platform::FieldVisitor& f) override;
  void ShowPannel(bool param, bool use_tween = true) override;
  void IgnoreApplicationPause(bool ignore) { ignore_application_pause = ignore; }
  void OnPause(bool pause);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnBlockerClick() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  void OnKey(platform::KeyCode key);
};

// The settings' dialogue. The sound toggles join it with the audio settings.
class SettingsPanel : public DialoguePanel {
  RC_COMPONENT(SettingsPanel)
 public:
  SafeEvent<void(bool)>& OnSettingsShown() { return OnVisibleChanged; }
};

}  // namespace framework
