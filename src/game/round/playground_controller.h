#pragma once

#include <string>
#include <vector>

#include "game/frame/base_controller.h"
#include "game/round/arrivals.h"
#include "game/round/decorations.h"
#include "game/round/dish.h"
#include "game/round/kitchen.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/scene_file.h"
#include "platform/motion/tween.h"

namespace platform {
class SpriteRenderer;
class Text;
}  // namespace platform

namespace game {

class BarPlace;
class Customer;
class Table;

// The cafe screen's controller: the day's frame (the start panel, the target, closing time and
// the day's end), the tables, the waiter and the first-day hints. It owns the kitchen, the
// arrivals and the decorations, and declares their scene fields as its own.
class PlaygroundController : public BaseController {
  RC_COMPONENT(PlaygroundController)
 public:
  static PlaygroundController* Instance();

  platform::Handle<platform::Text> day_text;
  platform::Handle<platform::Text> target_text;
  platform::Handle<platform::Text> bank_text;
  platform::Handle<platform::Text> money_text;  // the day's earnings
  std::string music;
  platform::Handle<platform::GameObject> cash_register;  // where the coin bursts fly to
  int failed_times_for_round = 0;

  // The start panel (a fading group), the closed sign and the collect-all-money prompt.
  platform::Handle<platform::GameObject> start_group;
  platform::Handle<platform::Text> start_day_text;
  platform::Handle<platform::Text> start_money_text;
  platform::Handle<platform::Text> target_money_text;
  platform::Handle<platform::GameObject> closed_table;
  platform::Handle<platform::GameObject> collect_all_money_anim;
  platform::Handle<platform::Text> collect_all_money_text;
  bool collect_all_money_enabled = false;
  bool is_closed = false;

  // The tip a customer leaves beyond the price, from its patience and the chair and
  // decoration levels.
  static int CalculateTips(int money, float patients);
  // The day's label: the table's word for a day (`key`) with the day's number.
  static std::string DayText(const std::string& key, int day);

  // Tables and the guest chosen to be seated.
  std::vector<platform::Handle<Table>> tables;
  std::vector<platform::AssetRef<platform::Sprite>> flowers;
  platform::Handle<Customer> selected_customer;
  platform::Handle<platform::GameObject> arrow_group;
  bool game_ready = false;
  bool game_over = false;
  bool is_hint_active = false;
  int hint_number = 0;

  // The parts of the round it owns.
  Kitchen& kitchen() { return kitchen_; }
  const Kitchen& kitchen() const { return kitchen_; }
  Arrivals& arrivals() { return arrivals_; }
  const Arrivals& arrivals() const { return arrivals_; }
  Decorations& decorations() { return decorations_; }
  const Decorations& decorations() const { return decorations_; }

  void Init() override;
  void Process() override;
  void Release() override;

  void SetupLevel();
  void SetupTables();
  void SetupDecorations();
  void SendAnalytics();

  // Closing time and the day's end.
  void CloseCafe();
  void EnableCollectAllMoney(bool enable);
  void GameOver();
  // Ends the day at once as a win (a debugging shortcut).
  void WinGame();
  // Whether the day just ended was won (earnings strictly above the target).
  bool day_won = false;

  bool IsGameReady() const { return game_ready; }
  bool IsGameOver() const { return game_over; }
  bool IsHintActive() const { return is_hint_active; }
  // The tutorial waits for the player's next step (its prompt repeats): the day's clock and
  // the arrivals hold still, so a slow first service costs none of the day.
  bool IsTutorialWaiting() const { return is_hint_active && repeatHintSound.IsRunning(); }
  // The day's end is due, waiting for the last coins and voice line before the results.
  bool IsDayEnding() const { return day_ending_.IsRunning(); }
  void IsHintActive(bool active) { is_hint_active = active; }
  int HintNumber() const { return hint_number; }
  // The first-day hints (playground_hints.cpp): the next hint, and the end of the running one
  // (which leaves `is_hint_active` as it is).
  void ShowHint();
  void StopHint();
  platform::Routine PlayHintSound(int hint);
  // Says `hintName` again every few seconds while the hints or the collect-all-money prompt run.
  platform::Routine RepeatHintSound(std::string hintName);
  platform::RoutineHandle playHintSound;
  platform::RoutineHandle repeatHintSound;

  // Called by a guest once it has walked out.
  void RemoveCustomer(Customer* customer);
  void SelectCustomer(Customer* customer);
  void ResetSelectedCustomer();
  bool HasSelectedCustomer() const { return selected_customer.Alive(); }
  Customer* GetSelectedCastomer() const { return selected_customer.Get(); }
  void UpdateArrowPosition();
  int FreeTablesCount() const;
  bool IsTablesCleared() const;

  void AddMoney(int amount);
  void UpdateMoney();

  // The kitchen's operations that the first-day hints follow.
  void AddOrder(const DishSprite& dish, Customer* customer);
  Dish* CreateDish(const DishSprite& dish, Customer* customer = nullptr);

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartIntro();
  // Each table empty, with flowers picked at random.
  void InitTables();
  // The day's start line in the log and the trace.
  void AnnounceDay(int day);
  void ProcessClosing();
  // After a dish is cooked: the hint that points to the bar.
  void DishMade();
  void GoOnAfterDay();
  void StopDayRoutines();
  // The tutorial and its prompt stop for good (the day is closing).
  void EndTutorial();
  // The results come once the last coins have landed and the line then playing has ended.
  platform::Routine EndDayWhenQuiet();

  Kitchen kitchen_;
  Arrivals arrivals_;
  Decorations decorations_;
  // The guests stepped this frame: a guest may walk out (and leave the list) during its step.
  std::vector<platform::Handle<Customer>> stepped_guests_;
  bool registered_ = false;
  platform::RoutineHandle intro_voice_;
  platform::RoutineHandle start_fade_delay_;
  platform::RoutineHandle after_day_;
  platform::RoutineHandle day_ending_;
  platform::Tween start_fade_;
  platform::Tween collect_pulse_;
  platform::Tween closed_drop_;
};

}  // namespace game
