#include "game/frame/playground_controller.h"

#include <string>

#include "framework/localization/localization_manager.h"
#include "framework/runtime/kry_debug.h"
#include "game/audio/audio_controller.h"
#include "game/frame/levels_controller.h"
#include "game/frame/money_controller.h"
#include "game/frame/scene_instance.h"
#include "game/frame/stored_int.h"
#include "game/round/time_controller.h"
#include "game/round/tips.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/scene_file.h"
#include "platform/ui/text.h"

namespace game {

PlaygroundController* PlaygroundController::Instance() {
  return LiveInstance<PlaygroundController>();
}

void PlaygroundController::Fields(platform::FieldVisitor& f) {
  BaseController::Fields(f);
  f.Field("day_text", day_text);
  f.Field("target_text", target_text);
  f.Field("bank_text", bank_text);
  f.Field("music", music);
  f.Field("cash_register", cash_register);
}

void PlaygroundController::Awake() {
  registered_ = RegisterInstanceUnlessLive(this);
}

void PlaygroundController::OnDestroy() {
  if (registered_) {
    MoneyController::StoreWhenScreenObscured(false);
    MoneyController::StoreMoney();
  }
  UnregisterInstance(this);
}

void PlaygroundController::Start() {
  Init();
}

void PlaygroundController::Update() {
  Process();
}

void PlaygroundController::Init() {
  // The levels must be read before the cafe asks for them, whichever Start runs first.
  CatalogContrloller::EnsureUpgradesLoaded();
  MoneyController::StoreWhenScreenObscured(true);

  const LevelsController* levels = LevelsController::Instance();
  const int day = levels ? levels->current_level : 0;
  const int target = levels ? levels->GetCurrentLevelParams().target_sum : 0;
  using framework::LocalizationManager;
  if (auto* t = day_text.Get())
    t->text = LocalizationManager::GetString("game_day", "Day") + " " + std::to_string(day + 1);
  if (auto* t = target_text.Get())
    t->text = LocalizationManager::GetString("game_target", "Goal") + " " + std::to_string(target);
  if (auto* t = bank_text.Get()) t->text = "$ " + std::to_string(MoneyController::BankMoney());

  std::string line = "Cafe day " + std::to_string(day + 1) + ": target " + std::to_string(target) +
                     ", bank " + std::to_string(MoneyController::BankMoney());
  if (const Upgrades* u = Upgrades::Instance()) {
    line += "; tables " + std::to_string(u->TableLevel()) + ", chairs " +
            std::to_string(u->ChairLevel()) + ", skates " +
            std::to_string(u->WaiterRollersLevel()) + ", chefs " + std::to_string(u->ChefsLevel()) +
            ", entertainment " + std::to_string(u->EntertainmentLevel()) + ", decorations " +
            std::to_string(u->DecorationsLevel());
  }
  framework::KRYDebugExtensions::Log(framework::KRYDebug::Game, line);
  if (!music.empty()) AudioController::PlayMusic(music, 0.5f, true);

  failed_times_for_round = ReadStoredInt("FAILED_TIMES_FOR_ROUND", 0);
  if (auto* clock = TimeController::Instance()) clock->Init(failed_times_for_round);
}

void PlaygroundController::Process() {
  if (auto* clock = TimeController::Instance()) clock->Process();
}

int PlaygroundController::CalculateTips(int money, float patients) {
  const Upgrades* u = Upgrades::Instance();
  return game::CalculateTips(money, patients, u ? u->ChairLevel() : 0,
                             u ? u->DecorationsLevel() : 0);
}

void PlaygroundController::Release() {
  MoneyController::SaveMoney();
  framework::AudioControllerBase::Release();
}

}  // namespace game
