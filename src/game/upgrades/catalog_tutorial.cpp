/*
 * Leads the player through the catalog one control at a time, with a pointing finger, a hint
 * window and spoken lines. Start begins the tour when the bank and the stored key allow it. Each
 * NextStep fades the old hint out, advances current_step, moves the finger and fades the new hint
 * in. Input is locked from the start of a change until the new hint is fully visible, so touches
 * cannot overlap two steps. The delayed callbacks hold handles, because the component may be
 * destroyed while they wait.
 */
#include "game/upgrades/catalog_tutorial.h"

#include <string_view>

#include "framework/localization/localization_manager.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/audio/audio_controller.h"
#include "game/frame/input_manager.h"
#include "game/frame/money_controller.h"
#include "game/frame/scene_instance.h"
#include "game/frame/stored_int.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/finger_tip.h"
#include "platform/core/prefs.h"
#include "platform/core/scene_file.h"
#include "platform/motion/tween_builders.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

namespace {
constexpr float kFadeSeconds = 0.5f, kNextStepDelay = 0.5f;
constexpr float kFingerBelow = 0.3f;  // the fingertip is this far above the finger's origin
constexpr float kVoicePause = 0.3f;   // between the lines of one hint
}  // namespace

CatalogTutorial* CatalogTutorial::Instance() {
  return LiveInstance<CatalogTutorial>();
}

void CatalogTutorial::Awake() {
  RegisterInstance(this);
}

void CatalogTutorial::Start() {
  // Init switches the tour off and hides its group, so it has to run before EnableTutorial.
  Init();
  if (NeedEnableTutorial()) EnableTutorial();
}

void CatalogTutorial::OnDestroy() {
  UnregisterInstance(this);
}

void CatalogTutorial::Fields(platform::FieldVisitor& f) {
  f.Field("tutorial_group", tutorial_group);
  f.Field("step_click_objects", step_click_objects);
  f.Field("hint_window", hint_window);
  f.Field("hint_text", hint_text);
  f.Field("step_hints", step_hints);
  f.Field("step_voices", step_voices);
}

// The key holds 1 while the tour is still to be shown, also its default, and 0 once finished. A
// player with less than money_needed gets no tour on this visit, but the key stays as it is.
bool CatalogTutorial::NeedEnableTutorial() {
  return MoneyController::BankMoney() >= money_needed && ReadStoredInt(tutorial_key, 1) == 1;
}

bool CatalogTutorial::IsTutorialFinished() {
  return ReadStoredInt(tutorial_key, 1) == 0;
}

void CatalogTutorial::Init() {
  current_step = 0;
  is_tutorial_active = false;
  if (auto* group = tutorial_group.Get()) group->SetActive(false);
}

// The end of the tour in NextStep does not write the key; the tour counts as unfinished until this
// is called.
void CatalogTutorial::DisableTutorial() {
  platform::PlayerPrefs::SetInt(tutorial_key, 0);
}

// A null object matches nothing, not even a step whose own handle is empty. Once current_step has
// passed the last object, the answer is false for everything.
bool CatalogTutorial::IsCurrentObject(const platform::GameObject* obj) const {
  if (!obj || current_step < 0 || current_step >= static_cast<int>(step_click_objects.size()))
    return false;
  return step_click_objects[current_step].Get() == obj;
}

void CatalogTutorial::LockInput(bool lock) {
  if (auto* input = InputManager::Instance()) input->LockListener(lock);
}

void CatalogTutorial::EnableTutorial() {
  is_tutorial_active = true;
  // Made transparent before the group is switched on, so the window does not flash before its
  // fade.
  if (auto* window = hint_window.Get()) window->alpha = 0;
  if (auto* group = tutorial_group.Get()) group->SetActive(true);
  current_step = 0;
  CatalogContrloller::Notify({.event = "tour", .step = current_step});
  SetupFingerHint();
  LockInput(true);
  platform::Handle<CatalogTutorial> self(this);
  ShowHintWindow().OnComplete([self] {
    if (auto* t = self.Get()) t->LockInput(false);
  });
}

// Called when the current control has been used. Between two steps input stays locked for about
// 1.5 seconds: 0.5 to fade out, 0.5 of delay and 0.5 to fade in.
void CatalogTutorial::NextStep() {
  LockInput(true);
  platform::Handle<CatalogTutorial> self(this);
  HideHintWindow().OnComplete([self] {
    CatalogTutorial* t = self.Get();
    if (!t) return;
    // Advanced only after the fade-out, so IsCurrentObject keeps matching the old control until
    // then. With three objects, going from step 2 to 3 ends the tour, and the last "tour" event
    // carries step 3.
    ++t->current_step;
    if (t->current_step < static_cast<int>(t->step_click_objects.size())) {
      CatalogContrloller::Notify({.event = "tour", .step = t->current_step});
      t->SetupFingerHint();
      platform::Tweens::DelayedCall(
          kNextStepDelay,
          [self] {
            // Checked again, since the tutorial may have gone during the delay.
            if (auto* t = self.Get())
              t->ShowHintWindow().OnComplete([self] {
                if (auto* t = self.Get()) t->LockInput(false);
              });
          },
          false)
          .SetTarget(t);
      return;
    }
    t->is_tutorial_active = false;
    if (auto* group = t->tutorial_group.Get()) group->SetActive(false);
    CatalogContrloller::Notify({.event = "tour", .step = t->current_step});
    // The last control may be the way out; the next screen's input starts unlocked anyway.
    // When it stays on this screen, the player gets the screen back.
    if (!framework::SceneLoaderBase::IsLoadingLevel()) t->LockInput(false);
  });
}

// Puts the finger on the current step's object. A step without a usable target still shows the
// finger tapping, at the position it already had.
void CatalogTutorial::SetupFingerHint() {
  FingerTip* finger = FingerTip::Instance();
  if (!finger) return;
  finger->FingerActive(true);
  finger->ChangeAniamtion("tap");
  if (current_step < 0 || current_step >= static_cast<int>(step_click_objects.size())) return;
  const platform::GameObject* target = step_click_objects[current_step].Get();
  if (!target) return;
  platform::Vec3 at = target->transform().position();
  // Step 0 uses the object's transform position. Later steps use the anchored position with z 0
  // when the object has a RectTransform, and the transform position otherwise.
  if (current_step > 0) {
    if (const auto* rect = target->GetComponent<platform::RectTransform>()) {
      const platform::Vec2 anchored = rect->anchoredPosition();
      at = {anchored.x, anchored.y, 0};
    }
  }
  // Lowers the finger so that its tip meets the target: a target at y 1.0 puts the origin at 0.7.
  finger->Position({at.x, at.y - kFingerBelow, at.z});
}

// Text and voice are independent, and either list may be shorter than the tour. A step without a
// text key leaves the label's previous text in place.
void CatalogTutorial::ShowStepHint() {
  const auto step = static_cast<size_t>(current_step);
  if (auto* text = hint_text.Get(); text && step < step_hints.size() && !step_hints[step].empty())
    text->text = framework::LocalizationManager::GetString(step_hints[step]);
  if (step >= step_voices.size()) return;
  // "a,b": lines spoken one after the other.
  std::vector<std::string> lines;
  std::string_view rest = step_voices[step];
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    // Empty pieces are dropped, so "a,,b" gives the two lines a and b. Without a comma, substr
    // takes the whole rest.
    if (std::string_view line = rest.substr(0, comma); !line.empty()) lines.emplace_back(line);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  if (!lines.empty())
    hint_voice_ = AudioController::PlaySound(lines, StreamGroup::VOICE, kVoicePause);
}

// Always returns a tween, because the callers hang the unlocking of input and the step change on
// its completion.
platform::Tween CatalogTutorial::FadeHintWindow(float alpha) {
  platform::CanvasGroup* window = hint_window.Get();
  // Without a window the tour still runs, on a delayed call of the same length.
  if (!window)
    return platform::Tweens::DelayedCall(
               kFadeSeconds, [] {}, false)
        .SetTarget(this);
  // Stops an unfinished fade, so two fades do not drive the alpha at once.
  platform::Tweens::Kill(window);
  return platform::DoFade(window, alpha, kFadeSeconds);
}

// The new text is set and the alpha reset before the fade, so the hint appears from fully
// transparent.
platform::Tween CatalogTutorial::ShowHintWindow() {
  ShowStepHint();
  if (auto* window = hint_window.Get()) window->alpha = 0;
  return FadeHintWindow(1);
}

platform::Tween CatalogTutorial::HideHintWindow() {
  if (FingerTip* finger = FingerTip::Instance()) finger->FingerActive(false);
  // A quick child is not talked over by the hint before.
  hint_voice_.Stop(kFadeSeconds);
  return FadeHintWindow(0);
}

}  // namespace game
