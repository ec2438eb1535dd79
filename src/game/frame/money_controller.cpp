/*
 * Holds the day's target and earnings, the bank and the total in one shared state. Earnings gather
 * during the day, EndDay adds them to both bank and total, and purchases draw on the bank alone.
 * Every change ends in Changed, which tells listeners; writing to the store is a separate step
 * that EndDay and BuyUpgrade leave to their caller.
 */
#include "game/frame/money_controller.h"

#include <string>

#include "framework/runtime/kry_debug.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/frame/stored_int.h"
#include "platform/core/bounded.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"

namespace game {

namespace {

struct MoneyState {
  int level_money = 0;
  int day_money = 0;
  int bank_money = 0;
  int total_money = 0;
  // The values at the last check, in the order of Changed's array: day, target, bank, total.
  int seen[4] = {0, 0, 0, 0};
};

MoneyState& S() {
  return platform::Statics<MoneyState>();
}

void Changed() {
  MoneyState& s = S();
  const int now[4] = {s.day_money, s.level_money, s.bank_money, s.total_money};
  bool same = true;
  for (int i = 0; i < 4; ++i)
    same = same && now[i] == s.seen[i];
  // Setting a value to what it already was raises no event, nor does loading zeros at the start,
  // since seen begins at zero.
  if (same) return;
  for (int i = 0; i < 4; ++i)
    s.seen[i] = now[i];
  if (auto& events = platform::Events(); events.Listening<MoneyChanged>())
    events.Emit(MoneyChanged{s.day_money, s.level_money, s.bank_money, s.total_money});
}

int ReadMoney(const char* key) {
  return ReadStoredInt(key, 0, 0, kMaxMoney);
}

// Money only ever stops at the bound; it never wraps round.
int AddMoney(int a, int b) {
  return platform::SaturatingAdd(a, b, 0, kMaxMoney);
}

}  // namespace

int MoneyController::LevelMoney() {
  return S().level_money;
}
void MoneyController::LevelMoney(int value) {
  S().level_money = value;
  Changed();
}
int MoneyController::DayMoney() {
  return S().day_money;
}
int MoneyController::BankMoney() {
  return S().bank_money;
}
int MoneyController::TotalMoney() {
  return S().total_money;
}

void MoneyController::Init() {
  LoadMoney();
}

void MoneyController::LoadMoney() {
  // Each key on its own: a bad bank does not cost the total, nor the other way round.
  S().bank_money = ReadMoney(bank_money_key);
  S().total_money = ReadMoney(total_money_key);
  Changed();
}

void MoneyController::SaveMoney() {
  platform::PlayerPrefs::SetInt(bank_money_key, S().bank_money);
  platform::PlayerPrefs::SetInt(total_money_key, S().total_money);
}

void MoneyController::ResetDayMoney() {
  S().level_money = 0;
  S().day_money = 0;
  Changed();
}

void MoneyController::SetBankMoney(int value) {
  // A negative amount becomes 0.
  S().bank_money = value < 0 ? 0 : value;
  SaveMoney();
  Changed();
}

void MoneyController::ResetAllMoney() {
  S().bank_money = 0;
  S().total_money = 0;
  Changed();
  SaveMoney();
}

void MoneyController::AddDayMoney(int amount) {
  S().day_money = AddMoney(S().day_money, amount);
  Changed();
}

bool MoneyController::IsDaySuccessful() {
  // Strictly more than the target: earning exactly 145 against a target of 145 is not a success.
  return S().day_money > S().level_money;
}

// The day's earnings are not cleared here, so a second call before ResetDayMoney would bank them
// again.
void MoneyController::EndDay() {
  S().bank_money = AddMoney(S().bank_money, S().day_money);
  S().total_money = AddMoney(S().total_money, S().day_money);
  Changed();
}

bool MoneyController::BuyUpgrade(int price) {
  // A price equal to the bank is accepted and leaves 0; a refusal changes nothing.
  if (S().bank_money < price) return false;
  S().bank_money -= price;
  Changed();
  return true;
}

void MoneyController::EndDayAndSave() {
  EndDay();
  StoreMoney();
}

void MoneyController::StoreMoney() {
  SaveMoney();
  framework::NextFrameCall::SavePrefs();
}

void MoneyController::StoreWhenScreenObscured(bool on) {
  // A free function is its own identity: subscribing twice keeps one listener.
  auto& event = framework::SceneLoaderBase::OnScreenObscured();
  if (on)
    event.Add(&MoneyController::StoreMoney);
  else
    event.Remove(&MoneyController::StoreMoney);
}

}  // namespace game
