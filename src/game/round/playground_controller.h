#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/playing_sound.h"
#include "game/frame/base_controller.h"
#include "game/round/dish.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/scene_file.h"
#include "platform/motion/particles.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/motion/tween.h"

namespace platform {
class SpriteRenderer;
class Text;
}  // namespace platform

namespace game {

class BarPlace;
class Customer;
class Table;

// The cafe screen's controller: the day's frame (the start panel, the target, the decorations
// bought, closing time and the day's end), the kitchen (orders cook in parallel; finished dishes
// go to the bar), the tables and the waiter.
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

  // The day's parameters and arrival timing.
  float min_customer_spawn_time = 5;
  float max_customer_spawn_time = 5;
  float extra_customer_spawn_time = 20;
  float customer_spawn_time = 0;
  float current_time = 0;
  float customer_dy = 0.35f;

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

  // Decorations, by the levels bought.
  platform::Handle<platform::GameObject> plants;
  platform::Handle<platform::GameObject> picture;
  platform::Handle<platform::GameObject> curtains;
  platform::Handle<platform::GameObject> carpet;
  platform::Handle<platform::GameObject> entertainment;
  std::vector<platform::Handle<platform::GameObject>> entertainments;  // one per level
  std::vector<platform::Handle<platform::SpriteRenderer>> lamps;
  platform::AssetRef<platform::Sprite> simple_lamp_sprite;
  platform::AssetRef<platform::Sprite> new_lamp_sprite;
  platform::Handle<platform::SkeletonAnimation> parrot_animation;
  std::vector<std::string> parrotSounds;
  float parrotTimer = 0;
  framework::PlayingSound parrotSource;

  // The tip a customer leaves beyond the price, from its patience and the chair and
  // decoration levels.
  static int CalculateTips(int money, float patients);

  // Tables and guests.
  std::vector<platform::Handle<Table>> tables;
  std::vector<platform::AssetRef<platform::Sprite>> flowers;
  std::vector<platform::Handle<Customer>> customers;
  platform::Handle<Customer> selected_customer;
  // Guests are made from the resource "Customer", named in arrival order, under this object
  // ("Customers", made when the scene has none).
  platform::Handle<platform::GameObject> customers_group;
  int customers_created = 0;
  platform::Handle<platform::GameObject> arrow_group;
  bool game_ready = false;
  bool game_over = false;
  bool is_hint_active = false;
  int hint_number = 0;

  // Kitchen.
  std::vector<DishSprite> food;
  std::vector<platform::Handle<BarPlace>> bar_places;
  std::vector<OrderDish> order_dishes;
  std::vector<platform::Handle<Dish>> dishes;
  platform::Handle<platform::GameObject> dishes_group;
  platform::Handle<platform::GameObject> dish_template;
  std::string new_dish_sound;
  platform::Handle<platform::SkeletonAnimation> tumbos_chef_animation;
  platform::Handle<platform::SkeletonAnimation> chef_animation;
  platform::Handle<platform::ParticleEmitter> coocking_smoke;
  std::string cookCooking;
  framework::PlayingSound sourceCooking;
  std::vector<std::string> chefSkins = {"RaccoonPapa", "PigPapa", "CatPapa"};

  void Init() override;
  void Process() override;
  void Release() override;

  void SetupLevel();
  void SetupTables();
  void SetupDecorations();
  void SendAnalytics();
  void ResetCustomerSpawnTime(bool start = false);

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

  Customer* CreateCustomer();
  // A new arrival: one guest, or from the second day on sometimes a pair, walking to the first
  // free place in line.
  void SpawnCustomer();
  // Called by a guest once it has walked out.
  void RemoveCustomer(Customer* customer);
  void SelectCustomer(Customer* customer);
  void ResetSelectedCustomer();
  bool HasSelectedCustomer() const { return selected_customer.Alive(); }
  Customer* GetSelectedCastomer() const { return selected_customer.Get(); }
  void UpdateArrowPosition();
  static float GetPosByIndex(int i) { return -6.f - 1.2f * i; }
  std::vector<Customer*> WaitingTableCustomers() const;
  // Groups nearly done eating.
  int EatingCustomersCount() const;
  float WaitingCustomersPositions(bool reposition = false);
  int FreeTablesCount() const;
  bool IsFreeTables() const { return FreeTablesCount() > 0; }
  bool IsTablesCleared() const;
  bool IsCustomerInsideCafe() const { return !customers.empty(); }

  void AddMoney(int amount);
  void UpdateMoney();

  // Kitchen operations.
  const DishSprite& GetRandomFood() const;
  void AddOrder(const DishSprite& dish, Customer* customer);
  Dish* CreateDish(const DishSprite& dish, Customer* customer = nullptr);
  bool FreeBarPlace(BarPlace*& place) const;
  void PlaceReadyDish();
  void RemoveDish(Dish* dish);
  void SetRandomCoockingState();
  void SetIdleChefState();
  void CheckOrderDishesCount();
  // The cooking step of a frame.
  void Cook(float dt);

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetupChef();
  void StartIntro();
  void ProcessParrot(float dt);
  void ProcessClosing();
  void ProcessArrivals(float dt);
  // The guests passing `test`, in arrival order, a pair counted as one group.
  std::vector<Customer*> CustomersWhere(const std::function<bool(const Customer&)>& test) const;
  // Their number, into lists kept between calls: the arrival step asks every frame.
  int CountCustomersWhere(const std::function<bool(const Customer&)>& test) const;
  void CollectCustomersWhere(const std::function<bool(const Customer&)>& test,
                             std::vector<Customer*>& group) const;
  static bool IsWaitingForTable(const Customer& c);
  mutable std::vector<Customer*> count_group_, fold_marked_;
  // The guests stepped this frame: a guest may walk out (and leave the list) during its step.
  std::vector<platform::Handle<Customer>> stepped_guests_;
  // The dish template read once for all the day's dishes (of the template object it was read
  // from): reading it again for every dish was most of a cooked dish's cost.
  std::shared_ptr<const platform::Template> dish_copy_;
  platform::Handle<platform::GameObject> dish_copy_of_;
  void GoOnAfterDay();
  void StopDayRoutines();
  bool registered_ = false;
  platform::RoutineHandle intro_voice_;
  platform::RoutineHandle start_fade_delay_;
  platform::RoutineHandle after_day_;
  platform::Tween start_fade_;
  platform::Tween collect_pulse_;
  platform::Tween closed_drop_;
};

}  // namespace game
