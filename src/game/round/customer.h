#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "framework/audio/playing_sound.h"
#include "game/frame/input_base.h"
#include "game/round/dish.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/motion/tween.h"
#include "platform/render/sprite_renderer.h"

namespace game {

class Table;

enum class CustomerState {
  COMMING_IN = 0,
  MOVING = 1,
  WAITING_TABLE = 2,
  CHOOSING = 3,
  WAITING_WAITER = 4,
  WAITING_ORDER = 5,
  EATING = 6,
  WAITING_PAIR = 7,
  GOING_AWAY = 8,
};
std::span<const platform::EnumName> EnumNames(CustomerState);

// A patience mark: passing `state_time` in a waiting state costs the guest 0.1 of its patience,
// once per visit.
struct CustomerWaitingState {
  float state_time = 0;
  bool state_active = false;
};

// One animal guest: walks into the waiting line, is seated by the player, chooses, calls the
// waiter, orders, eats, pays and walks out; or loses patience and leaves without paying. A pair
// shares a table and keeps in step. The round controller drives it with Process().
class Customer : public InputBase {
  RC_COMPONENT(Customer)
 public:
  static constexpr float order_time = 5.0f;
  static constexpr float eating_time = 10.0f;
  static constexpr int waiting_states_count = 4;
  // The skeleton's skins no guest wears.
  static const std::vector<std::string>& ExcludedSkins();

  float max_waiting_time = 35;
  float timer = 0;
  float patients = 1.0f;
  CustomerState state = CustomerState::COMMING_IN;
  platform::Handle<Table> table;
  platform::Handle<platform::GameObject> chair;
  platform::Handle<Customer> pair;
  bool has_pair = false;
  std::string skinName;
  bool left_side = false;
  DishSprite target_dish;
  platform::Handle<Dish> dish;
  std::array<CustomerWaitingState, waiting_states_count> waiting_states;

  // Scene-supplied.
  platform::Handle<platform::GameObject> cloud;
  platform::Handle<platform::SpriteRenderer> cloud_sprite_indicator;
  platform::Handle<platform::SpriteRenderer> ordered_dish;
  platform::Handle<platform::SkeletonAnimation> body;
  std::string moving_sound, menu_sound, waiting_order_sound, click_sound;
  std::vector<std::string> calling_waiter_sound;
  std::vector<std::string> eating_sound;

  framework::PlayingSound source;
  float movingVolume = 0.3f;

  void Init(float x, float y, float z = -1, Customer* _pair = nullptr);
  void Process();
  bool OnTouchDown(platform::Vec2 point) override;
  // Virtual so that tests of the tables and the kitchen can stand in a probe.
  virtual void OnWaiterAction();
  virtual void StateCommingIn(float x, bool is_pair = false);
  virtual void StateMoving(Table* to = nullptr, bool is_pair = false);
  void Release();

  CustomerState State() const { return state; }
  bool HasPair() const { return has_pair; }
  Customer* GetPair() const { return pair.Get(); }

  std::vector<platform::Vec3> PathToChair(platform::GameObject* to_chair,
                                          platform::Vec3 target_pos) const;
  std::vector<platform::Vec3> PathAway(platform::GameObject* from_chair,
                                       platform::Vec3 target_pos) const;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnDestroy() override;

 private:
  void StateWaitingTable();
  void StateChoosing();
  void StateWaitingWaiter(bool is_pair = false);
  void StateWaitingOrder();
  void StateEating();
  void StateWaitingPair();
  void StateGoingAway();
  void OnWaitingTable();
  void OnWaitingWaiter();
  void OnWaitingOrder();
  void OnEating();

  void Enter(CustomerState s);
  void CheckWaitingState();
  // Calm, neutral or bad by how much of its patience the wait has used.
  void SetMoodAnimation(const char* calm, const char* neutral, const char* bad);
  platform::TrackEntry* PlayAnimation(const char* name, bool loop, bool random_phase = false);
  void StartMovingSound();
  void StopSource();
  void StartEatingSound();
  void StopEatingSound();
  // `fn` on this guest's pair after `delay` seconds of game time, if both are still there.
  void LaterOnPair(float delay, void (Customer::*fn)(bool), bool arg);
  void SetFacing(bool right);
  void WalkOut(const std::vector<platform::Vec3>& route);
  bool IsSelected() const;
  // Its partner has not left the table `at` (seated, or on its way to it).
  bool PartnerSeatedAt(const Table& at) const;

  platform::Tween eatingSound;
  bool released_ = false;
};

}  // namespace game
