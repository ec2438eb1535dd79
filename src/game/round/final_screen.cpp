/*
 * Runs the end-of-day results panel. SetupFinalScreen() fills in the verdict, buttons and sums and
 * starts the voices, while ShowFinishScreen() makes the panel visible and restricts input to its
 * buttons. Losing also starts a coroutine that holds the touch lock while its lines play, and the
 * handle failDaySound tells OnDestroy() whether that lock still has to be given back. Awake()
 * leaves the panel hidden and transparent.
 */
#include "game/round/final_screen.h"

#include <string>

#include "framework/localization/localization_manager.h"
#include "framework/rateme/rate_me_module.h"
#include "game/audio/audio_controller.h"
#include "game/frame/button_controller.h"
#include "game/frame/input_manager.h"
#include "game/frame/money_controller.h"
#include "game/frame/scene_instance.h"
#include "game/round/round_trace.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_file.h"
#include "platform/motion/tween_builders.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace game {

namespace {

// Scene handles may be empty, so a panel without some button or badge still works.
void Show(const platform::Handle<platform::GameObject>& h, bool shown) {
  if (platform::GameObject* go = h.Get()) go->SetActive(shown);
}

void LockTouches(bool lock) {
  if (InputManager* input = InputManager::Instance()) input->LockListener(lock);
}

}  // namespace

FinalScreen* FinalScreen::Instance() {
  return LiveInstance<FinalScreen>();
}

void FinalScreen::Awake() {
  // Paired with UnregisterInstance() in OnDestroy().
  RegisterInstance(this);
  // Hidden and transparent while the day runs.
  if (platform::GameObject* g = winner_group.Get()) {
    // Fading is optional: without a CanvasGroup the panel is still hidden here and later appears
    // at once.
    if (auto* fade = g->GetComponent<platform::CanvasGroup>()) fade->alpha = 0;
    g->SetActive(false);
  }
  Show(buttons_group, false);
}

void FinalScreen::OnDestroy() {
  // The fade writes to the panel's CanvasGroup, so it must not outlive the panel.
  fade_.Kill();
  // A panel taken down mid-sequence must not leave the next screen deaf to touches.
  if (failDaySound.IsRunning()) LockTouches(false);
  UnregisterInstance(this);
}

// A sum of 250 becomes "$250"; a missing text is ignored.
void FinalScreen::SetTextSum(platform::Text* text, int sum) {
  if (text) text->text = "$" + std::to_string(sum);
}

void FinalScreen::SetupFinalScreen(bool won) {
  using framework::LocalizationManager;
  // The last table's cheer (or a prompt) would talk over the verdict's line.
  AudioController::Release(StreamGroup::VOICE);
  platform::Text* verdict = result_day_text.Get();
  if (won) {
    if (verdict) {
      verdict->text = LocalizationManager::GetString("succeded_day", "Well done!");
      verdict->color = {0, 1, 0, 1};
    }
    // When a rating can be asked for, the star and the exit button take the place of the menu
    // button; otherwise only the menu button is shown. The next-day button is there either way.
    const bool rate = framework::RateMeModule::IsValidEvaluation();
    Show(rate_me_star, rate);
    Show(exit_btn, rate);
    Show(menu_btn, !rate);
    Show(next_day_btn, true);
    Show(restart_btn, false);
    if (!successSound.empty()) {
      // The upper bound is exclusive, so the size can be passed as it is; the check above keeps
      // the range from being empty.
      const int i = platform::Random::Range(0, int(successSound.size()));
      AudioController::PlaySound(successSound[i], StreamGroup::FX);
    }
  } else {
    if (verdict) {
      verdict->text = LocalizationManager::GetString("failed_day", "Try again!");
      verdict->color = {1, 0, 0, 1};
    }
    Show(rate_me_star, false);
    Show(next_day_btn, false);
    Show(exit_btn, false);
    Show(restart_btn, true);
    // An earlier sequence is stopped first, so two sets of lines never talk over each other and
    // the handle refers to the one running.
    StopCoroutine(failDaySound);
    failDaySound = StartCoroutine(FailDaySound());
  }
  // Both badges are set on either outcome, so nothing is left over from a previous result.
  Show(win_badge, won);
  Show(lose_badge, !won);
  SetTextSum(needed_text_sum.Get(), MoneyController::LevelMoney());
  SetTextSum(earned_text_sum.Get(), MoneyController::DayMoney());
  SetTextSum(bank_text_sum.Get(), MoneyController::BankMoney());
  SetTextSum(total_text_sum.Get(), MoneyController::TotalMoney());
  RoundTrace::Emit("result", {{"win", won ? 1 : 0},
                              {"target", MoneyController::LevelMoney()},
                              {"earned", MoneyController::DayMoney()},
                              {"bank", MoneyController::BankMoney()},
                              {"total", MoneyController::TotalMoney()}});
}

void FinalScreen::ShowFinishScreen() {
  platform::GameObject* g = winner_group.Get();
  // Returning here leaves the day's buttons and the input restriction untouched, so the player is
  // not locked into a panel that cannot be seen.
  if (!g) {
    platform::Log::Warning("FinalScreen: no winner_group, the results stay hidden");
    return;
  }
  g->SetActive(true);
  Show(buttons_group, true);
  // The cafe behind the panel is done with: only the panel's buttons answer a finger.
  if (InputManager* input = InputManager::Instance()) input->OnlyUnder(buttons_group.Get());
  for (const auto& b : day_buttons)
    Show(b, false);
  // A fade still running would fight the new one over alpha. Resetting alpha to 0 makes a repeated
  // call fade in from the start.
  fade_.Kill();
  if (auto* fade = g->GetComponent<platform::CanvasGroup>()) {
    fade->alpha = 0;
    fade_ = platform::DoFade(fade, 1, 0.5f);
  }
}

// The button is put to grey without shine first, so the early return for day 0 and 1 leaves a
// defined state. Day 2 then enables it with the shine, day 3 and later without.
void FinalScreen::SetupCatalogButton(int day) {
  ButtonController* button = catalog_btn.Get();
  if (button) button->EnableButton(false);
  Show(catalog_btn_shine, false);
  if (day < 2) return;
  if (button) button->EnableButton(true);
  Show(catalog_btn_shine, day == 2);
}

// Plays the lines one after another, with touches locked from the first to the end of the last.
// OnDestroy() releases the lock if the panel goes before that.
platform::Routine FinalScreen::FailDaySound() {
  LockTouches(true);
  // The second line is not part of this sequence.
  for (size_t i : {size_t(0), size_t(2), size_t(3)}) {
    // A shorter list just drops the missing lines: with two names only the first is played.
    if (i >= failDaySounds.size()) continue;
    const framework::PlayingSound line =
        AudioController::PlaySound(failDaySounds[i], StreamGroup::FX);
    // Waits out what is left of the line before the next begins; a line that did not start adds no
    // delay.
    co_yield platform::WaitForSeconds{line.IsPlaying() ? line.TimeLeft() : 0.f};
  }
  LockTouches(false);
  co_yield platform::NextFrame{};
}

void FinalScreen::Fields(platform::FieldVisitor& f) {
  f.Field("winner_group", winner_group);
  f.Field("result_day_text", result_day_text);
  f.Field("needed_text_sum", needed_text_sum);
  f.Field("earned_text_sum", earned_text_sum);
  f.Field("bank_text_sum", bank_text_sum);
  f.Field("total_text_sum", total_text_sum);
  f.Field("next_day_btn", next_day_btn);
  f.Field("restart_btn", restart_btn);
  f.Field("menu_btn", menu_btn);
  f.Field("exit_btn", exit_btn);
  f.Field("rate_me_star", rate_me_star);
  f.Field("catalog_btn", catalog_btn);
  f.Field("catalog_btn_shine", catalog_btn_shine);
  f.Field("successSound", successSound);
  f.Field("buttons_group", buttons_group);
  f.Field("win_badge", win_badge);
  f.Field("lose_badge", lose_badge);
  f.Field("day_buttons", day_buttons);
  f.Field("failDaySounds", failDaySounds);
}

}  // namespace game
