/*
 * Shows and hides pop-up panels by scaling a box between 0 and 1, and ties one kind of panel to
 * the global pause. Blocker taps, toggles and the first hide in Start lead to ShowPannel, which
 * records the wanted state, then jumps there or starts a tween. Opening activates the objects
 * before the tween; closing deactivates them after it. In the pause panel a blocker tap or Escape
 * changes only PauseManager, whose event comes back through OnPause.
 */
#include "framework/panels/dialogue_panel.h"

#include <memory>

#include "framework/ads/ads_interop.h"
#include "framework/panels/key_listener.h"
#include "framework/panels/pause_manager.h"
#include "framework/runtime/do_smooth_instruction.h"
#include "platform/core/application.h"
#include "platform/core/scene_file.h"
#include "platform/core/time.h"

namespace framework {

void DialoguePanel::Fields(platform::FieldVisitor& f) {
  f.Field("pannel", pannel);
  f.Field("blocker", blocker);
  f.Field("blocker_handler", blocker_handler);
  f.Field("anim_duration", anim_duration);
  f.Field("contains_external_links", contains_external_links);
  f.Field("disable_on_overlap_view", disable_on_overlap_view);
  f.Field("order_of_view", order_of_view);
}

void DialoguePanel::CheckBlockerHandler() {
  if (blocker_handler || !blocker) return;
  blocker_handler = blocker->GetComponent<PointerClickHandler>();
  if (!blocker_handler) blocker_handler = blocker->AddComponent<PointerClickHandler>();
}

void DialoguePanel::Awake() {
  CheckBlockerHandler();
}

void DialoguePanel::Start() {
  ShowPannel(false, false);
}

void DialoguePanel::OnEnable() {
  CheckBlockerHandler();
  // 0 stands for no subscription, so enabling twice without a disable between adds no second
  // listener.
  if (blocker_handler && blocker_listener_ == 0)
    blocker_listener_ = blocker_handler->click.AddListener(
        [this](platform::PointerEventData* e) { BlockerClick(e); });
}

void DialoguePanel::OnDisable() {
  if (blocker_handler && blocker_listener_ != 0)
    blocker_handler->click.RemoveListener(blocker_listener_);
  blocker_listener_ = 0;
  DestroyLink();
}

void DialoguePanel::BlockerClick(platform::PointerEventData*) {
  // With a duration of 0.2 s and a frame of 0.02 s, a panel shown at 10 s ignores taps up to 10.22
  // s.
  if (timeAllowBlocker < platform::Time::realtimeSinceStartup()) OnBlockerClick();
}

void DialoguePanel::OnBlockerClick() {
  ShowPannel(false, true);
}

void DialoguePanel::TogglePannel() {
  ShowPannel(!pannelVisible, true);
}
void DialoguePanel::OpenSettingsPannel() {
  ShowPannel(!pannelVisible, true);
}

void DialoguePanel::ActivateView() {
  CreateLink();
  ActivatePanelObjects(true);
}
void DialoguePanel::DeactivateView() {
  DestroyLink();
  ActivatePanelObjects(false);
}

void DialoguePanel::CreateLink() {
  if (contains_external_links) OrderedViewsManager::AddView(this, order_of_view);
}
void DialoguePanel::DestroyLink() {
  if (contains_external_links) OrderedViewsManager::RemoveView(this);
}

void DialoguePanel::ActivatePanelObjects(bool param) {
  if (pannel) pannel->gameObject()->SetActive(param);
  if (blocker) blocker->SetActive(param);
  OnVisibleChanged.Invoke(param);
}

// Without disable_on_overlap_view only the objects are hidden: pannelVisible and the link stay, so
// the panel can come back. With it, being covered closes the panel, and a later true does nothing.
void DialoguePanel::OnVisibilityChanged(bool visible) {
  if (!disable_on_overlap_view)
    ActivatePanelObjects(visible);
  else if (!visible)
    ShowPannel(false, true);
}

void DialoguePanel::ShowPannel(bool param, bool use_tween) {
  pannelVisible = param;
  // The tap that opened the panel must not close it.
  timeAllowBlocker =
      platform::Time::realtimeSinceStartup() + anim_duration + platform::Time::unscaledDeltaTime();
  if (!pannel) return;
  // Stopping the old tween also drops its completion; otherwise a panel reopened while closing
  // would still be deactivated by DeactivateView.
  if (showRoutine) StopCoroutine(showRoutine);
  showRoutine = {};
  if (!use_tween) {
    NoTweenAction(param);
    return;
  }
  if (param) {
    CreateLink();
    ActivatePanelObjects(true);
    TweenAnimation(true, nullptr);
  } else {
    TweenAnimation(false, [this] { DeactivateView(); });
  }
}

void DialoguePanel::NoTweenAction(bool show) {
  const float s = show ? 1.f : 0.f;
  pannel->transform().SetLocalScale({s, s, s});
  if (show)
    CreateLink();
  else
    DestroyLink();
  ActivatePanelObjects(show);
}

void DialoguePanel::TweenAnimation(bool show, std::function<void()> complete) {
  const float target = show ? 1.f : 0.f;
  // The tween starts from the current scale, so a panel reopened at 0.4 grows from 0.4 instead of
  // jumping to 0. The setter holds its own handle and skips the step once the box is gone.
  platform::Handle<platform::RectTransform> box = pannel;
  auto smooth = std::make_shared<DoSmoothInstruction>(pannel->transform().localScale(),
                                                      platform::Vec3{target, target, target},
                                                      anim_duration, [box](platform::Vec3 s) {
                                                        if (box) box->transform().SetLocalScale(s);
                                                      });
  // PauseManager sets the time scale to 0 before it tells its listeners, so on scaled time the
  // pause panel would never finish opening.
  smooth->SetUnscaleTime(true);
  if (gameObject()->activeInHierarchy() && enabled()) {
    if (complete) smooth->OnComplete(std::move(complete));
    showRoutine = StartCoroutine(DoSmoothInstruction::Run(smooth));
    return;
  }
  // No host to run the animation on: jump to its end.
  pannel->transform().SetLocalScale({target, target, target});
  if (complete) complete();
}

// The pause panel.

void PausePanel::Fields(platform::FieldVisitor& f) {
  DialoguePanel::Fields(f);
  f.Field("show_on_esc", show_on_esc);
  f.Field("ignore_application_pause", ignore_application_pause);
}

void PausePanel::OnEnable() {
  DialoguePanel::OnEnable();
  // The event reports only changes, so a pause that began while this panel was disabled is picked
  // up here.
  OnPause(PauseManager::IsPaused());
  PauseManager::SubscribeOnPause(PauseManager::Listener::Bind(this, &PausePanel::OnPause));
  if (show_on_esc)
    KeyListener::AddKey(platform::KeyCode::Escape,
                        KeyListener::Listener::Bind(this, &PausePanel::OnKey));
}

void PausePanel::OnDisable() {
  DialoguePanel::OnDisable();
  // Unsubscribing comes before SetPause(false), whose event would otherwise call ShowPannel on the
  // panel being disabled.
  PauseManager::UnsubscribeOnPause(PauseManager::Listener::Bind(this, &PausePanel::OnPause));
  if (PauseManager::IsPaused()) PauseManager::SetPause(false);
  if (show_on_esc)
    KeyListener::UnsubscribeOnKeyPressed(KeyListener::Listener::Bind(this, &PausePanel::OnKey));
}

void PausePanel::OnPause(bool pause) {
  if (!AdsInterop::isFullscreenAdVisible()) ShowPannel(pause, true);
}

void PausePanel::OnKey(platform::KeyCode key) {
  if (key == platform::KeyCode::Escape) PauseManager::TogglePause();
}

void PausePanel::OnBlockerClick() {
  // The pause event then closes the panel.
  PauseManager::SetPause(false);
}

void PausePanel::ShowPannel(bool param, bool use_tween) {
  DialoguePanel::ShowPannel(param, use_tween);
  // Read before the first write below, so it can't be the -1 this panel sets. With 30 stored,
  // opening sets -1 and closing puts 30 back; a stored -1 needs no change.
  if (defaultSleepTimeout == -10) defaultSleepTimeout = platform::Screen::sleepTimeout();
  if (defaultSleepTimeout != -1)
    platform::Screen::SetSleepTimeout(param ? -1 : defaultSleepTimeout);
}

void PausePanel::OnApplicationPause(bool paused) {
  // SetPause clears allowAppPause, so PauseManager's own OnApplicationPause returns early and
  // doesn't resume the game when the application comes back.
  if (!ignore_application_pause && paused) PauseManager::SetPause(true);
}

// A window without the focus is a phone in the background: the child is somewhere else.
void PausePanel::OnApplicationFocus(bool focused) {
  if (!ignore_application_pause && !focused) PauseManager::SetPause(true);
}

}  // namespace framework
