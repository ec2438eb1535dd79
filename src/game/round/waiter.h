#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/render/sprite.h"

namespace game {

class BarPlace;
class Dish;

enum class WaiterState { STANDING = 0, MOVING = 1 };
std::span<const platform::EnumName> EnumNames(WaiterState);

// One of the waiter's hands.
struct HandsDishes {
  platform::Handle<platform::GameObject> pos;
  bool is_busy = false;
  platform::Handle<Dish> dish;
  platform::Handle<platform::GameObject> parent;
};

// The waiter the player steers: he rolls along the walkway graph to what was tapped and acts on
// it there, carries a dish in each hand, and rests between jobs.
class Waiter : public platform::Component {
  RC_COMPONENT(Waiter)
 public:
  static constexpr int hands_count = 2;
  static constexpr float kIdleWait = 3.f;

  static Waiter* Instance();

  platform::Handle<platform::GameObject> posLeftHand, posRightHand;
  platform::Handle<platform::GameObject> parentLeftHand, parentRightHand;
  // The hand anchors follow these bones of the skeleton.
  std::string rightHandBone = "hand_right";
  std::string leftHandBone = "hand_left";
  platform::Handle<platform::GameObject> tumbos_go;
  platform::Handle<platform::SkeletonAnimation> waiter_animation;
  std::string RollersLeftSlot = "roller_left";
  std::string RollersRightSlot = "roller_right";
  std::vector<std::string> rollers_name = {"roller_blue", "roller_red", "roller_green"};
  std::string rolling = "rolling";
  std::string idle = "idle";
  std::string idle_2 = "idle_2";
  platform::Handle<platform::GameObject> tumboHolder;
  std::string take_dish_sound, put_dish_sound, trash_dish_sound;
  std::vector<std::string> tumboCheerfulSound;
  std::vector<platform::Handle<platform::GameObject>> stub;

  WaiterState state = WaiterState::STANDING;
  platform::Vec3 stay_point;
  platform::Vec3 prev_position;
  std::array<HandsDishes, hands_count> hands_dishes;
  float waitTimer = 0;
  bool isWaitTimerStart = true;
  bool onCenter = false;
  bool isLookAround = false;

  WaiterState State() const { return state; }
  bool IsMoving() const { return state == WaiterState::MOVING; }

  void Init();
  void Process();
  void PathToObject(platform::GameObject* obj);
  // With the patient waiter on: the targets tapped while he moved, in order, at most two.
  static constexpr int kMaxQueued = 2;
  const std::vector<platform::Handle<platform::GameObject>>& Queued() const { return queued_; }
  bool CanTakeDish() const;
  void TakeDish(BarPlace* bar_place);
  Dish* GiveDish(const platform::AssetRef<platform::Sprite>& target);
  bool HasDish(const platform::AssetRef<platform::Sprite>& target) const;
  void ReleaseDishes();
  void CheckOrder();
  void LookAtCustomer(float customerSide);
  void SayCheerfulPhrase();
  void SetupMovespeed();
  bool FacesRight() const;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  using ArrivalAction = std::function<void()>;
  void StateMoving(const std::vector<platform::Vec3>& route, ArrivalAction on_arrival);
  void StateStanding();
  void OnMove();
  void OnStand();
  // The action of an object on the waiter's arrival (or at once when he already stands there).
  ArrivalAction ActionFor(platform::GameObject* obj);
  platform::GameObject* RestSpot() const;
  void PlayAnimation(const std::string& name, bool loop);
  void Turn();
  void TraceHands() const;
  void FollowHandBones();
  // A tap while he moves: queued (ticked), unqueued when already ticked; false when ignored.
  bool QueueTap(platform::GameObject* obj);
  void Unqueue(size_t index, std::string_view event);
  // Starts the next queued job still worth rolling to.
  void NextQueued();
  static bool WorthRollingTo(platform::GameObject* obj);

  std::vector<platform::Handle<platform::GameObject>> queued_;
  std::vector<platform::Handle<platform::GameObject>> ticks_;
};

}  // namespace game
