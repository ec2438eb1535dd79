#pragma once

#include <string>
#include <vector>

#include "framework/audio/playing_sound.h"
#include "game/frame/base_controller.h"
#include "game/round/dish.h"
#include "platform/core/handle.h"
#include "platform/motion/particles.h"
#include "platform/motion/skeleton_animation.h"

namespace platform {
class Text;
}

namespace game {

class BarPlace;
class Customer;
class Table;

// The cafe screen's controller: the day's frame (day, target, bank), the kitchen (orders cook in
// parallel; finished dishes go to the bar), the tables and the waiter.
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

  // The tip a customer leaves beyond the price, from its patience and the chair and
  // decoration levels.
  static int CalculateTips(int money, float patients);

  // Tables and guests.
  std::vector<platform::Handle<Table>> tables;
  std::vector<platform::AssetRef<platform::Sprite>> flowers;
  std::vector<platform::Handle<Customer>> customers;
  platform::Handle<Customer> selected_customer;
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

  bool IsGameReady() const { return game_ready; }
  bool IsGameOver() const { return game_over; }
  bool IsHintActive() const { return is_hint_active; }
  void IsHintActive(bool active) { is_hint_active = active; }
  int HintNumber() const { return hint_number; }
  // The first-day hints hook in here: the next hint, and the end of the running one (which
  // leaves `is_hint_active` as it is).
  void ShowHint();
  void StopHint();

  void SelectCustomer(Customer* customer);
  void ResetSelectedCustomer();
  bool HasSelectedCustomer() const { return selected_customer.Alive(); }
  Customer* GetSelectedCastomer() const { return selected_customer.Get(); }
  void UpdateArrowPosition();
  static float GetPosByIndex(int i) { return -6.f - 1.2f * i; }
  std::vector<Customer*> WaitingTableCustomers() const;
  float WaitingCustomersPositions(bool reposition = false);
  int FreeTablesCount() const;
  bool IsFreeTables() const { return FreeTablesCount() > 0; }
  bool IsTablesCleared() const;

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
  bool registered_ = false;
};

}  // namespace game
