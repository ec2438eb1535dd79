/*
 * Moves the waiter along the walkway graph and runs a job where he stops. PathToObject picks the
 * shortest route and StateMoving rolls it; on arrival he stands, runs the target's action and
 * takes the next queued tap. Taps made while he moves go to the queue if the assist allows it.
 * Process keeps his facing right on the move and, when he stands, times his return to the rest
 * spot. Init has to run first, since it sets his starting point and the anchors of both hands.
 */
#include "game/round/waiter.h"

#include <cmath>
#include <limits>
#include <memory>

#include "framework/runtime/kry_debug.h"
#include "framework/runtime/utils.h"
#include "game/audio/audio_controller.h"
#include "game/frame/assists.h"
#include "game/frame/scene_instance.h"
#include "game/motion/movement_controller.h"
#include "game/round/bar_place.h"
#include "game/round/dish.h"
#include "game/round/playground_controller.h"
#include "game/round/round_trace.h"
#include "game/round/table.h"
#include "game/round/ways.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/motion/tween.h"
#include "platform/render/sprite_renderer.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr platform::EnumName kStateNames[] = {{0, "STANDING"}, {1, "MOVING"}};
// The small tick over a queued target.
constexpr std::string_view kTickSprite = "art/frame/icon_tick";
constexpr float kTickHeight = 0.9f;
constexpr float kTickScale = 0.45f;
constexpr int kTickOrder = 60;

void PlayFx(const std::string& name) {
  if (!name.empty()) AudioController::PlaySound(name, StreamGroup::FX);
}

}  // namespace

std::span<const platform::EnumName> EnumNames(WaiterState) {
  return kStateNames;
}

Waiter* Waiter::Instance() {
  return LiveInstance<Waiter>();
}

void Waiter::Awake() {
  RegisterInstanceUnlessLive(this);
}

void Waiter::OnDestroy() {
  UnregisterInstance(this);
}

void Waiter::Fields(platform::FieldVisitor& f) {
  f.Field("posLeftHand", posLeftHand);
  f.Field("posRightHand", posRightHand);
  f.Field("parentLeftHand", parentLeftHand);
  f.Field("parentRightHand", parentRightHand);
  f.Field("rightHandBone", rightHandBone);
  f.Field("leftHandBone", leftHandBone);
  f.Field("tumbos_go", tumbos_go);
  f.Field("waiter_animation", waiter_animation);
  f.Field("RollersLeftSlot", RollersLeftSlot);
  f.Field("RollersRightSlot", RollersRightSlot);
  f.Field("rollers_name", rollers_name);
  f.Field("rolling", rolling);
  f.Field("idle", idle);
  f.Field("idle_2", idle_2);
  f.Field("tumboHolder", tumboHolder);
  f.Field("take_dish_sound", take_dish_sound);
  f.Field("put_dish_sound", put_dish_sound);
  f.Field("trash_dish_sound", trash_dish_sound);
  f.Field("tumboCheerfulSound", tumboCheerfulSound);
  f.Field("stub", stub);
}

void Waiter::Init() {
  waitTimer = 0;
  isWaitTimerStart = true;
  // With this and isLookAround off, OnStand has nothing to time until a first move sets onCenter.
  onCenter = false;
  isLookAround = false;
  if (auto* go = tumbos_go.Get()) go->SetActive(true);
  SetupMovespeed();
  platform::Tweens::Kill(gameObject());
  state = WaiterState::STANDING;
  const Ways* ways = Ways::Instance();
  if (ways && !ways->waypoints.empty()) {
    const Point& home = ways->waypoints.front();
    stay_point = prev_position = home.point;
    transform().SetPosition(home.point);
    if (auto* holder = tumboHolder.Get()) {
      // Keeps the facing the scene gave him.
      const float side = holder->transform().localScale().x < 0 ? -1.f : 1.f;
      const float s = home.object_scale;
      holder->transform().SetLocalScale({side * s, s, s});
    }
  } else {
    framework::KRYDebugExtensions::Warning(framework::KRYDebug::Game,
                                           "Waiter: no walkway graph; he stays where he is");
    stay_point = prev_position = transform().position();
  }
  while (!queued_.empty())
    Unqueue(0, "dropped");
  // Slot 0 is the right hand and slot 1 the left. TraceHands relies on that order, and TakeDish
  // and GiveDish try the right hand first because of it.
  hands_dishes[0] = {posRightHand, false, nullptr, parentRightHand};
  hands_dishes[1] = {posLeftHand, false, nullptr, parentLeftHand};
  PlayAnimation(idle, true);
  StateStanding();
}

// The speed is set from level 1 on, skates only from level 2. Levels count from 1, so level 2
// reads entry 1 of both lists. Without upgrades level 1 is assumed and the speed is left alone.
void Waiter::SetupMovespeed() {
  const Upgrades* u = Upgrades::Instance();
  const int level = u ? u->WaiterRollersLevel() : 1;
  if (u && level >= 1 && level <= int(u->waiter_rollers.size()))
    MovementController::SetWaiterMovespeed(u->waiter_rollers[level - 1].movespeed);
  if (level < 2 || level > int(rollers_name.size())) return;
  platform::SkeletonAnimation* anim = waiter_animation.Get();
  platform::Skeleton* skeleton = anim ? anim->skeleton() : nullptr;
  if (!skeleton || !skeleton->skin()) return;
  for (const std::string& slot_name : {RollersLeftSlot, RollersRightSlot}) {
    const int slot = skeleton->FindSlotIndex(slot_name);
    const platform::Attachment* skate =
        slot >= 0 ? skeleton->GetAttachment(slot, rollers_name[level - 1]) : nullptr;
    if (!skate) {
      framework::KRYDebugExtensions::Warning(
          framework::KRYDebug::Game,
          "Waiter: no skates " + rollers_name[level - 1] + " in slot " + slot_name);
      continue;
    }
    skeleton->skin()->SetAttachment(slot, "roller_blue",
                                    std::make_shared<platform::Attachment>(*skate));
  }
  skeleton->SetToSetupPose();
}

void Waiter::Process() {
  if (state == WaiterState::STANDING)
    OnStand();
  else
    OnMove();
}

// Builds the job for arrival without running it. The closures hold handles, not pointers, so a
// target destroyed during the trip is skipped. An object that is neither a job nor a rest spot
// gives a null action, and he merely rolls there.
Waiter::ArrivalAction Waiter::ActionFor(GameObject* obj) {
  if (auto* table = obj->GetComponent<Table>()) {
    platform::Handle<Table> h = table;
    return [h] {
      if (Table* t = h.Get()) t->OnWaiterAction();
    };
  }
  if (auto* place = obj->GetComponent<BarPlace>()) {
    platform::Handle<BarPlace> h = place;
    return [this, h] {
      if (BarPlace* p = h.Get()) TakeDish(p);
    };
  }
  if (auto* basket = obj->GetComponent<Wastebasket>()) {
    platform::Handle<Wastebasket> h = basket;
    return [h] {
      if (Wastebasket* b = h.Get()) b->OnWaiterAction();
    };
  }
  for (const auto& s : stub) {
    if (s.Get() == obj) {
      return [this] {
        // Swaps the two idle modes of OnStand: he no longer waits to go back but turns from time
        // to time.
        onCenter = false;
        isLookAround = true;
        waitTimer = 0;
        PlayAnimation(idle_2, true);
      };
    }
  }
  return nullptr;
}

// Sends him to the point of obj with the shortest route, or acts on the spot. With routes of 5, 3
// and 3 the second wins, since an equal length does not replace it.
void Waiter::PathToObject(GameObject* obj) {
  if (!obj) return;
  if (state == WaiterState::MOVING) {
    if (!QueueTap(obj)) RoundTrace::Emit("waiter", {{"event", "ignored"}, {"target", obj->name()}});
    return;
  }
  Ways* ways = Ways::Instance();
  if (!ways) return;
  const std::vector<Vec3> points = ways->GetPointWithObject(obj);
  std::vector<Vec3> best;
  float best_length = std::numeric_limits<float>::infinity();
  for (const Vec3& p : points) {
    // After a trip stay_point holds the route's own last point rather than the transform's
    // position, so an exact comparison can match.
    if (stay_point == p) {
      // Already there: a table, bar place or the basket acts at once; a rest spot does not.
      if (obj->GetComponent<Table>() || obj->GetComponent<BarPlace>() ||
          obj->GetComponent<Wastebasket>()) {
        if (ArrivalAction action = ActionFor(obj)) action();
      }
      waitTimer = 0;
      return;
    }
    std::vector<Vec3> route = ways->FindPath(stay_point, p);
    if (route.empty()) continue;
    const float length = MovementController::PathLength(route);
    if (length < best_length) {
      best = std::move(route);
      best_length = length;
    }
  }
  if (best.empty()) {
    framework::KRYDebugExtensions::Warning(framework::KRYDebug::Game,
                                           "Waiter: no route to " + obj->name());
    return;
  }
  RoundTrace::Emit("waiter", {{"event", "move"}, {"target", obj->name()}, {"length", best_length}});
  // The object may be gone by arrival, hence the handle. The action runs before NextQueued, so the
  // next job finds his hands as this one left them.
  platform::Handle<GameObject> target = obj;
  ArrivalAction action = ActionFor(obj);
  StateMoving(best, [this, target, action] {
    if (GameObject* t = target.Get())
      RoundTrace::Emit("waiter", {{"event", "arrive"}, {"target", t->name()}});
    if (action) action();
    NextQueued();
  });
}

// Returns true when the tap was used, either to add the target or, on a second tap, to take it out
// again. False, for a target that is no job, a full queue or the assist switched off, makes
// PathToObject trace the tap as ignored.
bool Waiter::QueueTap(GameObject* obj) {
  if (!Assists::PatientWaiter()) return false;
  // Only the jobs a child taps; his own way to the rest spot is never queued.
  if (!obj->GetComponent<Table>() && !obj->GetComponent<BarPlace>() &&
      !obj->GetComponent<Wastebasket>())
    return false;
  for (size_t i = 0; i < queued_.size(); ++i) {
    if (queued_[i].Get() == obj) {
      Unqueue(i, "unqueued");
      return true;
    }
  }
  if (int(queued_.size()) >= kMaxQueued) return false;
  // queued_ and ticks_ are filled and erased in step, so one index names both a target and its
  // tick.
  queued_.push_back(obj);
  GameObject* tick = GameObject::Create("QueuedTick");
  tick->SetParent(obj, false);
  tick->transform().SetLocalPosition({0.f, kTickHeight, 0.f});
  tick->transform().SetLocalScale({kTickScale, kTickScale, 1.f});
  auto* r = tick->AddComponent<platform::SpriteRenderer>();
  r->sprite = platform::AssetRef<platform::Sprite>(std::string(kTickSprite));
  r->sortingOrder = kTickOrder;
  ticks_.push_back(tick);
  Assists::Emit("waiter", "queued", obj->name());
  return true;
}

// The target may already be destroyed; the event then carries an empty name, and the entry is
// still removed so that the loops emptying the queue come to an end.
void Waiter::Unqueue(size_t index, std::string_view event) {
  if (index >= queued_.size()) return;
  const GameObject* obj = queued_[index].Get();
  Assists::Emit("waiter", event, obj ? std::string_view(obj->name()) : std::string_view());
  if (GameObject* tick = ticks_[index].Get()) platform::Object::Destroy(tick);
  queued_.erase(queued_.begin() + std::ptrdiff_t(index));
  ticks_.erase(ticks_.begin() + std::ptrdiff_t(index));
}

bool Waiter::WorthRollingTo(GameObject* obj) {
  if (!obj || !obj->activeInHierarchy()) return false;
  // A table emptied meanwhile (its guest left) has nothing left for him.
  if (const Table* table = obj->GetComponent<Table>()) return table->state != TableState::FREE;
  return true;
}

// Drops stale targets until one starts a trip. A target at his present point is served without
// moving, so the loop goes on. With a freed table and a bar place queued, the table is dropped and
// he rolls to the bar.
void Waiter::NextQueued() {
  while (!queued_.empty() && state == WaiterState::STANDING) {
    GameObject* next = queued_.front().Get();
    const bool worth = WorthRollingTo(next);
    // Removed before he sets off, so a tap on the same target during the trip queues it anew
    // instead of cancelling it.
    Unqueue(0, worth ? "done" : "dropped");
    if (worth) PathToObject(next);
  }
}

void Waiter::StateMoving(const std::vector<Vec3>& route, ArrivalAction on_arrival) {
  if (state == WaiterState::MOVING) return;
  state = WaiterState::MOVING;
  PlayAnimation(rolling, true);
  // Needs a route with at least one point; PathToObject returns earlier when it found none.
  const Vec3 last = route.back();
  MovementController::WaiterMovement(gameObject(), route)
      .OnComplete([this, last, on_arrival = std::move(on_arrival)] {
        // He must stand, and stay_point must be the new place, before on_arrival runs: it may
        // start the next trip, which PathToObject begins only when he is not MOVING and routes
        // from stay_point.
        StateStanding();
        stay_point = last;
        if (on_arrival) on_arrival();
      });
}

void Waiter::StateStanding() {
  state = WaiterState::STANDING;
  platform::Tweens::Kill(&transform());
  PlayAnimation(idle, true);
}

// Rearms the idle timer while he moves and turns him by the sign of his step in x. A purely
// vertical step keeps his facing, and fabs keeps the size of the scale.
void Waiter::OnMove() {
  isLookAround = false;
  isWaitTimerStart = true;
  onCenter = true;
  const Vec3 p = transform().position();
  if (p.x != prev_position.x) {
    if (auto* holder = tumboHolder.Get()) {
      Vec3 s = holder->transform().localScale();
      s.x = std::fabs(s.x) * (p.x > prev_position.x ? 1.f : -1.f);
      holder->transform().SetLocalScale(s);
    }
  }
  prev_position = p;
}

// onCenter times the way back to the rest spot, isLookAround the turns once he is there. Both
// count in waitTimer, so each has to start it afresh.
void Waiter::OnStand() {
  const float dt = platform::Time::deltaTime();
  if (onCenter) {
    if (isWaitTimerStart) {
      // The first standing frame sets the timer instead of adding to it, which discards time left
      // from before the trip.
      isWaitTimerStart = false;
      waitTimer = dt;
    } else if (waitTimer > kIdleWait) {
      PathToObject(RestSpot());
      // No way there: try again after another wait rather than every frame.
      if (!IsMoving()) waitTimer = 0;
    } else {
      waitTimer += dt;
    }
  }
  if (isLookAround) {
    if (waitTimer >= kIdleWait) {
      Turn();
      waitTimer = 0;
    } else {
      waitTimer += dt;
    }
  }
}

// The second spot needs a table level of 1 or more and at least two spots listed; otherwise the
// first is used. An empty list gives null, which PathToObject ignores.
GameObject* Waiter::RestSpot() const {
  if (stub.empty()) return nullptr;
  const Upgrades* u = Upgrades::Instance();
  const bool first = !u || u->TableLevel() <= 0 || stub.size() < 2;
  return stub[first ? 0 : 1].Get();
}

bool Waiter::CanTakeDish() const {
  return !hands_dishes[0].is_busy || !hands_dishes[1].is_busy;
}

void Waiter::TakeDish(BarPlace* bar_place) {
  // CanTakeDish makes sure the loop below finds a free hand; without it the bar place would be
  // emptied with the dish in neither hand.
  if (!bar_place || !bar_place->canTakeFromBar || !CanTakeDish()) return;
  Dish* dish = bar_place->GetDish();
  if (!dish) return;
  PlaygroundController* pc = PlaygroundController::Instance();
  if (pc && pc->IsHintActive() && pc->HintNumber() == 5) pc->ShowHint();
  for (HandsDishes& hand : hands_dishes) {
    if (hand.is_busy) continue;
    dish->TakeWithWaiter(hand.parent.Get(), hand.pos.Get());
    hand.is_busy = true;
    hand.dish = dish;
    PlayFx(take_dish_sound);
    break;
  }
  bar_place->ResetDish();
  if (pc) pc->kitchen().PlaceReadyDish();
  TraceHands();
}

// Frees the first hand, right before left, that holds a dish matching target and returns that
// dish; what becomes of it is up to the caller. Null means neither hand had one.
Dish* Waiter::GiveDish(const platform::AssetRef<platform::Sprite>& target) {
  for (HandsDishes& hand : hands_dishes) {
    Dish* dish = hand.dish.Get();
    if (!hand.is_busy || !dish || !dish->CompareDish(target)) continue;
    hand.is_busy = false;
    hand.dish = nullptr;
    PlayFx(put_dish_sound);
    TraceHands();
    return dish;
  }
  return nullptr;
}

bool Waiter::HasDish(const platform::AssetRef<platform::Sprite>& target) const {
  for (const HandsDishes& hand : hands_dishes) {
    const Dish* dish = hand.dish.Get();
    if (hand.is_busy && dish && dish->CompareDish(target)) return true;
  }
  return false;
}

// A busy hand is emptied even if its dish no longer exists. The kitchen removes the dish when
// there is a playground; otherwise the dish is released directly.
void Waiter::ReleaseDishes() {
  PlaygroundController* pc = PlaygroundController::Instance();
  bool any = false;
  for (HandsDishes& hand : hands_dishes) {
    if (!hand.is_busy) continue;
    if (Dish* dish = hand.dish.Get()) {
      dish->Trace("thrown");
      if (pc)
        pc->kitchen().RemoveDish(dish);
      else
        dish->Release();
    }
    hand.is_busy = false;
    hand.dish = nullptr;
    PlayFx(trash_dish_sound);
    any = true;
  }
  if (any) TraceHands();
}

// Plays the menu gesture only with both hands empty, with idle queued behind it because the
// gesture does not loop.
void Waiter::CheckOrder() {
  if (hands_dishes[0].is_busy || hands_dishes[1].is_busy) return;
  platform::SkeletonAnimation* anim = waiter_animation.Get();
  platform::AnimationState* st = anim ? anim->state() : nullptr;
  if (!st) return;
  st->SetAnimation(0, "menu", false);
  st->AddAnimation(0, idle, true, 0);
}

bool Waiter::FacesRight() const {
  const GameObject* holder = tumboHolder.Get();
  return !holder || holder->transform().localScale().x > 0;
}

// A positive customerSide asks him to face left, a negative one right. With 1 he flips if he faces
// right and stays if he already faces left; 0 leaves him as he is.
void Waiter::LookAtCustomer(float customerSide) {
  const bool right = FacesRight();
  if ((customerSide < 0 && !right) || (customerSide > 0 && right)) Turn();
}

void Waiter::Turn() {
  if (auto* holder = tumboHolder.Get()) {
    Vec3 s = holder->transform().localScale();
    s.x = -s.x;
    holder->transform().SetLocalScale(s);
  }
}

void Waiter::SayCheerfulPhrase() {
  if (tumboCheerfulSound.empty()) return;
  // Bounded by six and by the list: nine phrases give 6, four give 4.
  const int n = std::min<int>(6, int(tumboCheerfulSound.size()));
  AudioController::PlaySound(tumboCheerfulSound[platform::Random::Range(0, n)], StreamGroup::VOICE);
}

void Waiter::PlayAnimation(const std::string& name, bool loop) {
  platform::SkeletonAnimation* anim = waiter_animation.Get();
  if (platform::AnimationState* st = anim ? anim->state() : nullptr)
    st->SetAnimation(0, name, loop);
}

void Waiter::LateUpdate() {
  FollowHandBones();
}

// Moves the dish anchors with the arms. Bone coordinates are written as local x and y while each
// anchor keeps its own z, and an anchor whose bone is not found stays put.
void Waiter::FollowHandBones() {
  platform::SkeletonAnimation* anim = waiter_animation.Get();
  platform::Skeleton* skeleton = anim ? anim->skeleton() : nullptr;
  if (!skeleton) return;
  // Position only: a carried plate stays level whatever the arm does.
  auto follow = [skeleton](GameObject* anchor, const std::string& bone_name) {
    const platform::Bone* bone = anchor ? skeleton->FindBone(bone_name) : nullptr;
    if (!bone) return;
    anchor->transform().SetLocalPosition(
        {bone->worldX, bone->worldY, anchor->transform().localPosition().z});
  };
  follow(posRightHand.Get(), rightHandBone);
  follow(posLeftHand.Get(), leftHandBone);
}

// An empty hand is traced as an empty name, so both fields are present in each event.
void Waiter::TraceHands() const {
  auto hand = [](const HandsDishes& h) -> std::string {
    const Dish* d = h.dish.Get();
    return h.is_busy && d ? d->dish_sprite.FoodName() : "";
  };
  RoundTrace::Emit(
      "waiter",
      {{"event", "hands"}, {"right", hand(hands_dishes[0])}, {"left", hand(hands_dishes[1])}});
}

}  // namespace game
