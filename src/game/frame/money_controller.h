#pragma once

#include <functional>

namespace game {

// The money of the whole run: the day's target and earnings, the bank that pays for upgrades and
// the all-time total. Read from storage once when the application loads.
class MoneyController {
 public:
  static constexpr const char* bank_money_key = "BANK_MONEY";
  static constexpr const char* total_money_key = "TOTAL_MONEY";

  static int LevelMoney();
  static void LevelMoney(int value);
  static int DayMoney();
  static int BankMoney();
  static int TotalMoney();

  static void Init();
  static void LoadMoney();
  // Writes the keys into the store; the store reaches the disk with its next save.
  static void SaveMoney();
  // The diagnostics menu's "set the bank": stored at once.
  static void SetBankMoney(int value);
  static void ResetDayMoney();
  static void ResetAllMoney();
  static void AddDayMoney(int amount);
  static bool IsDaySuccessful();
  static void EndDay();
  static bool BuyUpgrade(int price);

  // What the round calls when a day ends: EndDay(), then the bank and total are stored and a
  // save of the store is asked for, so a day's money survives a crash or a killed app.
  static void EndDayAndSave();
  // SaveMoney() plus a save of the store at the next frame; used after a purchase and when the
  // round or the catalog is left.
  static void StoreMoney();

  // While on, StoreMoney() runs whenever a scene change covers the screen (the screen that
  // changes money is being left); the round and the catalog switch it on for their lifetime.
  static void StoreWhenScreenObscured(bool on);
};

// After any of the four values changed (the headless trace listens).
struct MoneyChanged {
  int day, target, bank, total;
};

}  // namespace game
