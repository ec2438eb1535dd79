/*
 * Adds two number entries to the diagnostics menu: one reads and writes the day through the level
 * counter or the store, the other goes straight to the bank's getter and setter.
 */
#include "game/frame/debug_entries.h"

#include "framework/runtime/debug_menu.h"
#include "game/frame/levels_controller.h"
#include "game/frame/money_controller.h"
#include "platform/core/prefs.h"

namespace game {

void RegisterFrameDebugEntries() {
  using framework::DebugMenu;
  // Shown from 1, as the day's panel counts; stored from 0.
  DebugMenu::RegisterNumber(
      "Progress", "Day", 1, 9999, 1, [] { return LevelsController::CurrentDay() + 1; },
      [](int day) {
        // A live counter must change too, because CurrentDay prefers it to the store. Entering 5
        // sets index 4 either way.
        if (LevelsController* levels = LevelsController::Instance()) {
          levels->current_level = day - 1;
          levels->SaveCurrentLevel();
        } else {
          platform::PlayerPrefs::SetInt(LevelsController::level_save_key, day - 1);
        }
      });
  DebugMenu::RegisterNumber("Progress", "Bank", 0, 100000000, 100, &MoneyController::BankMoney,
                            &MoneyController::SetBankMoney);
}

}  // namespace game
