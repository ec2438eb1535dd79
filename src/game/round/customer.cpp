/*
 * Runs one guest's visit as a state machine, from walking in to being destroyed after walking out.
 * Process advances a shared timer and calls the step for the current state, while walks move on
 * through their completion callbacks, and taps or the waiter bring other changes. Two guests who
 * come as a pair hold handles to each other: one leads, and the other is called a moment later
 * with is_pair set so that it does not call back. A guest who has finished can wait at the table
 * for the other.
 */
#include "game/round/customer.h"

#include <algorithm>

#include "framework/runtime/utils.h"
#include "game/audio/audio_controller.h"
#include "game/motion/movement_controller.h"
#include "game/motion/q_virtual.h"
#include "game/round/customer_skin.h"
#include "game/round/customer_ways.h"
#include "game/round/playground_controller.h"
#include "game/round/round_trace.h"
#include "game/round/table.h"
#include "game/round/waiter.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_file.h"
#include "platform/core/time.h"

namespace game {

using platform::Vec3;

namespace {

// The numbers must match the values of CustomerState. Enter writes these names to the round trace,
// so a new state needs an entry here as well.
constexpr platform::EnumName kStateNames[] = {
    {0, "COMMING_IN"}, {1, "MOVING"},         {2, "WAITING_TABLE"},
    {3, "CHOOSING"},   {4, "WAITING_WAITER"}, {5, "WAITING_ORDER"},
    {6, "EATING"},     {7, "WAITING_PAIR"},   {8, "GOING_AWAY"}};

// Looping animations start at one of these phases so that guests do not move in step.
constexpr float kPhaseStep = 0.07333333f;
const Vec3 kExitTarget{14, 0.3f, 0};

PlaygroundController* Round() {
  return PlaygroundController::Instance();
}

// True also means that Round() is not null; callers use it right after this check without testing
// it again.
bool HintAt(int number) {
  const PlaygroundController* pc = Round();
  return pc && pc->IsHintActive() && pc->HintNumber() == number;
}

float RandomPitch() {
  return platform::Random::Range(0.95f, 1.05f);
}

}  // namespace

std::span<const platform::EnumName> EnumNames(CustomerState) {
  return kStateNames;
}

const std::vector<std::string>& Customer::ExcludedSkins() {
  static const std::vector<std::string> names = {
      "default",    "Lala",       "Tumbo",   "PigPapa", "RaccoonPapa", "CatPapa",
      "FoxGrandma", "FoxGrandpa", "FoxMama", "FoxPapa", "FoxSon"};
  return names;
}

void Customer::Fields(platform::FieldVisitor& f) {
  f.Field("cloud", cloud);
  f.Field("cloud_sprite_indicator", cloud_sprite_indicator);
  f.Field("ordered_dish", ordered_dish);
  f.Field("body", body);
  f.Field("moving_sound", moving_sound);
  f.Field("menu_sound", menu_sound);
  f.Field("waiting_order_sound", waiting_order_sound);
  f.Field("calling_waiter_sound", calling_waiter_sound);
  f.Field("click_sound", click_sound);
  f.Field("eating_sound", eating_sound);
}

// ---- Visit --------------------------------------------------------------------------------

void Customer::Init(float x, float y, float z, Customer* _pair) {
  movingVolume = 0.3f;
  platform::SkeletonAnimation* anim = body.Get();
  platform::Skeleton* skeleton = anim ? anim->skeleton() : nullptr;
  // The first guest with a skeleton fills the skin pool for all later ones, leaving out
  // ExcludedSkins.
  if (!CustomerSkin::IsInitialized() && skeleton)
    CustomerSkin::InitList(skeleton->data(), ExcludedSkins());
  if (skinName.empty()) {
    skinName = CustomerSkin::GetRandomSkin();
    if (skeleton) {
      if (!skeleton->SetSkin(skinName))
        platform::Log::Warning("Customer: the skeleton has no skin \"" + skinName + "\"");
      skeleton->SetToSetupPose();
    }
  }
  pair = _pair;
  // Kept apart from the handle: has_pair stays true after the partner is destroyed, while
  // pair.Get() then gives null. Code that needs the partner tests the pointer too.
  has_pair = _pair != nullptr;
  transform().SetPosition({-11, y, z});
  timer = 0;
  const Upgrades* u = Upgrades::Instance();
  // Each entertainment level buys 5 more seconds: level 2 gives 15 + 5 * 2 = 25. An active hint
  // replaces the result with 60.
  max_waiting_time = 15.f + 5.f * (u ? u->EntertainmentLevel() : 0);
  if (const PlaygroundController* pc = Round(); pc && pc->IsHintActive()) max_waiting_time = 60;
  dish = nullptr;
  patients = 1.0f;
  target_dish = {};
  // Spreads the marks evenly over the waiting time, the last one falling at max_waiting_time
  // itself. They are armed here and nowhere else, so a mark passed in one waiting state costs
  // nothing in the next, although the timer starts again.
  for (int i = 0; i < waiting_states_count; ++i)
    waiting_states[i] = {max_waiting_time / waiting_states_count * (i + 1), false};
  if (auto* c = cloud.Get()) c->SetActive(false);
  StateCommingIn(x, false);
}

void Customer::Process() {
  // While the first day's tutorial waits for the player, no one's patience runs out.
  const bool waiting = state == CustomerState::WAITING_TABLE ||
                       state == CustomerState::WAITING_WAITER ||
                       state == CustomerState::WAITING_ORDER;
  const PlaygroundController* pc = Round();
  // Choosing, eating and walking keep counting during the tutorial; just the three waiting states
  // stand still.
  if (!(waiting && pc && pc->IsTutorialWaiting())) timer += platform::Time::deltaTime();
  switch (state) {
    case CustomerState::WAITING_TABLE:
      OnWaitingTable();
      break;
    case CustomerState::CHOOSING:
      if (timer >= order_time) StateWaitingWaiter(false);
      break;
    case CustomerState::WAITING_WAITER:
      OnWaitingWaiter();
      break;
    case CustomerState::WAITING_ORDER:
      OnWaitingOrder();
      break;
    case CustomerState::EATING:
      OnEating();
      break;
    default:
      break;
  }
}

bool Customer::OnTouchDown(platform::Vec2) {
  // Once the guest has left the queue the tap is passed on, so that something else under the
  // finger can take it.
  if (state != CustomerState::WAITING_TABLE) return false;
  if (!click_sound.empty()) AudioController::PlaySound(click_sound, StreamGroup::FX);
  if (PlaygroundController* pc = Round()) {
    if (IsSelected())
      pc->ResetSelectedCustomer();
    else
      pc->SelectCustomer(this);
  }
  return true;
}

void Customer::OnWaiterAction() {
  if (state == CustomerState::WAITING_WAITER) {
    if (Waiter* w = Waiter::Instance()) w->CheckOrder();
    StateWaitingOrder();
  } else if (state == CustomerState::WAITING_ORDER) {
    if (HintAt(6)) Round()->StopHint();
    Waiter* w = Waiter::Instance();
    // Null when the waiter has no matching dish to give; the guest then goes on waiting and the
    // timer is left alone.
    Dish* served = w ? w->GiveDish(target_dish.sprite) : nullptr;
    if (served) {
      dish = served;
      served->PutOnTable(table.Get(), left_side);
      StateEating();
    }
  }
}

// ---- State entries ------------------------------------------------------------------------

void Customer::Enter(CustomerState s) {
  // Changes the state and traces it, nothing more. Callers that need the previous state must save
  // it first, as StateMoving does.
  state = s;
  const Customer* p = pair.Get();
  RoundTrace::Emit("customer", {{"name", gameObject()->name()},
                                {"state", std::string(framework::Utils::EnumName(state))},
                                {"pair", p ? p->gameObject()->name() : std::string()},
                                {"skin", skinName},
                                {"patience", patients}});
}

void Customer::StateCommingIn(float x, bool is_pair) {
  // The partner follows 0.2 s behind. It is looked up through handles when the delay ends, since
  // either guest may be gone by then, and the target lets Release drop the call along with this
  // guest's other tweens.
  if (!is_pair && has_pair) {
    platform::Handle<Customer> self = this;
    QVirtual::DelayedCall(
        0.2f,
        [self, x] {
          Customer* me = self.Get();
          if (Customer* p = me ? me->pair.Get() : nullptr) p->StateCommingIn(x, true);
        },
        false)
        .SetTarget(gameObject());
  }
  if (Customer* p = pair.Get(); p && !is_pair) p->StopSource();
  // A walk still running is dropped first, or two tweens would pull the same transform to
  // different places.
  platform::Tweens::Kill(&transform());
  if (!is_pair) StartMovingSound();
  const Vec3 here = transform().position();
  MovementController::CustomerMovement(gameObject(), {x, here.y, here.z}).OnComplete([this] {
    StateWaitingTable();
    if (HintAt(0)) Round()->ShowHint();
  });
  Enter(CustomerState::COMMING_IN);
  SetMoodAnimation("walk", "walk", "walkSobad");
}

void Customer::StateWaitingTable() {
  StopSource();
  // The timer is not reset here, so the seconds spent walking in already count against the guest's
  // patience and mood.
  Enter(CustomerState::WAITING_TABLE);
  SetMoodAnimation("standIdle", "standIdleNeutral", "standIdleSobad");
}

void Customer::StateMoving(Table* to, bool is_pair) {
  if (!is_pair && has_pair) {
    platform::Handle<Table> to_handle = to;
    platform::Handle<Customer> self = this;
    QVirtual::DelayedCall(
        0.35f,
        [self, to_handle] {
          Customer* me = self.Get();
          Customer* p = me ? me->pair.Get() : nullptr;
          if (p && to_handle.Alive()) p->StateMoving(to_handle.Get(), true);
        },
        false)
        .SetTarget(gameObject());
  }
  PlayAnimation("walk", true);
  // Decides between two moves: from the queue the guest walks to a chair, while a call during a
  // move sends it to x = -5 to wait for a table again.
  const CustomerState was = state;
  Enter(CustomerState::MOVING);
  if (was == CustomerState::WAITING_TABLE && to) {
    StopSource();
    if (!is_pair) StartMovingSound();
    left_side = platform::Random::Range(0.f, 1.f) > 0.5f;
    // A pair's seats are fixed: the one the player sent takes the right chair.
    if (has_pair) left_side = is_pair;
    chair = to->GetChair(left_side);
    const std::vector<Vec3> route = PathToChair(chair.Get(), to->GetChairPosition(left_side));
    // Set when the walk starts, not on arrival, so PartnerSeatedAt also counts a partner who is
    // still on the way. The table itself learns of the guest in AddCustomer once the walk ends.
    table = to;
    if (HintAt(2)) Round()->StopHint();
    MovementController::CustomerMovementPath(gameObject(), route).OnComplete([this] {
      if (Table* t = table.Get()) t->AddCustomer(this);
      StateChoosing();
      // After StateChoosing the guest at the right chair is turned to face left, and both kinds of
      // seat lift the guest by 0.066 over half a second to settle onto the chair.
      if (!left_side) SetFacing(false);
      QVirtual::DoMove(transform(), transform().position() + Vec3{0, 0.066f, 0}, 0.5f);
    });
  } else if (was == CustomerState::MOVING) {
    const Vec3 here = transform().position();
    MovementController::CustomerMovement(gameObject(), {-5, here.y, here.z}).OnComplete([this] {
      StateWaitingTable();
    });
  }
}

void Customer::StateChoosing() {
  StopSource();
  timer = 0;
  Enter(CustomerState::CHOOSING);
  PlayAnimation("sitDown", false);
  // Queued behind "sitDown" on the same track, so the menu loop starts when the sitting down has
  // played out.
  if (platform::AnimationState* st = body.Get() ? body->state() : nullptr)
    st->AddAnimation(0, "sitChooseFood", true, 0);
  platform::Handle<Customer> self = this;
  QVirtual::DelayedCall(
      0.5f,
      [self] {
        if (Customer* me = self.Get(); me && !me->menu_sound.empty())
          AudioController::PlaySound(me->menu_sound, StreamGroup::FX);
      },
      false)
      .SetTarget(gameObject());
  if (HintAt(2)) Round()->ShowHint();
}

void Customer::StateWaitingWaiter(bool is_pair) {
  StopSource();
  // Whoever finishes choosing first brings the partner along 0.15 to 0.25 s later. The partner's
  // call has is_pair set, so it neither calls back nor plays a second calling sound.
  if (!is_pair && has_pair)
    LaterOnPair(platform::Random::Range(0.15f, 0.25f), &Customer::StateWaitingWaiter, true);
  timer = 0;
  Enter(CustomerState::WAITING_WAITER);
  PlayAnimation("sitEndChooseFood", false);
  // The last call is kept back: it is never chosen.
  if (!is_pair && calling_waiter_sound.size() >= 2) {
    // The upper bound is exclusive: with three sounds this picks 0 or 1. A list of one would leave
    // nothing to pick from, hence the size check above.
    const int i = platform::Random::Range(0, int(calling_waiter_sound.size()) - 1);
    source = AudioController::PlaySound(calling_waiter_sound[i], StreamGroup::FX, 0.5f);
    source.Pitch(RandomPitch());
  }
  if (HintAt(3)) Round()->ShowHint();
}

void Customer::StateWaitingOrder() {
  StopSource();
  if (!waiting_order_sound.empty())
    AudioController::PlaySound(waiting_order_sound, StreamGroup::FX);
  timer = 0;
  // The dish is chosen before the cloud is filled in below, because the cloud shows target_dish's
  // sprite and OnWaiterAction later asks the waiter for that same sprite.
  if (PlaygroundController* pc = Round(); pc && !pc->kitchen().food.empty()) {
    target_dish = pc->kitchen().GetRandomFood();
    pc->AddOrder(target_dish, this);
  }
  if (auto* c = cloud.Get()) c->SetActive(true);
  if (auto* i = cloud_sprite_indicator.Get()) i->color = {0.8f, 0.2f, 0.2f, 1};
  if (auto* o = ordered_dish.Get()) o->sprite = target_dish.sprite;
  Enter(CustomerState::WAITING_ORDER);
  PlayAnimation("sitIdle", true, true);
}

void Customer::StateEating() {
  StopSource();
  timer = 0;
  if (auto* c = cloud.Get()) c->SetActive(false);
  Enter(CustomerState::EATING);
  PlayAnimation("eating", true, true);
  StartEatingSound();
}

void Customer::StateWaitingPair() {
  StopSource();
  timer = 0;
  // Process has no step for this state, so the guest cannot leave it alone: the partner's OnEating
  // or OnWaitingOrder calls StateGoingAway for both.
  Enter(CustomerState::WAITING_PAIR);
  PlayAnimation("sitIdle", true);
}

void Customer::StateGoingAway() {
  StopEatingSound();
  StopSource();
  timer = 0;
  if (auto* c = cloud.Get()) c->SetActive(false);
  // Must come before the table is dealt with, because the partner's PartnerSeatedAt reads this
  // state. When two unserved guests leave together, the first still sees the second seated and
  // keeps the table; the second sees the first going away and frees it.
  Enter(CustomerState::GOING_AWAY);
  platform::Tweens::Kill(&transform());
  platform::AnimationState* st = body.Get() ? body->state() : nullptr;
  if (Table* t = table.Get()) {
    const Dish* d = dish.Get();
    const bool ate = d && d->IsEaten();
    const char* stand = ate ? "standUp" : "standUpSobad";
    const char* walk = ate ? "walk" : "walkSobad";
    if (ate) {
      const int money = d->Price();
      // Patience left at this moment sets the tips, so waiting that crossed several marks lowers
      // them. The money goes to the table, not straight to the player's total.
      const int tips = PlaygroundController::CalculateTips(money, patients);
      t->AddMoney(money + tips);
    } else if (!PartnerSeatedAt(*t) && !(has_pair && t->State() == TableState::CLEANING)) {
      // A partner still at the table keeps it (and its plate); one who ate and left has put
      // it into cleaning: leave the money where it is.
      t->StateFree();
    }
    PlayAnimation(stand, false);
    if (st) {
      // The walk loop is queued half a second after standing up begins. A guest who ate also
      // starts it at a random phase, up to 10 * 0.0733 = 0.73 s in.
      if (platform::TrackEntry* e = st->AddAnimation(0, walk, true, 0.5f); e && ate)
        e->trackTime = platform::Random::Range(0.f, 10.f) * kPhaseStep;
    }
    if (ate) t->StateCleaning();
    StartMovingSound();
    if (Customer* p = pair.Get()) p->StopSource();
    SetFacing(true);
    WalkOut(PathAway(chair.Get(), kExitTarget));
    if (HintAt(6)) Round()->ShowHint();
  } else {
    // Without a table the guest was still in the queue: it must be deselected, or the player could
    // go on directing someone who is leaving. The queue is then rearranged and the guest walks
    // back out to the left.
    if (IsSelected()) Round()->ResetSelectedCustomer();
    PlayAnimation("walkSobad", true, true);
    if (PlaygroundController* pc = Round()) pc->arrivals().WaitingCustomersPositions(true);
    SetFacing(false);
    const Vec3 here = transform().position();
    WalkOut({here, {-10, here.y, here.z + 0.1f}});
  }
}

// ---- Per-frame steps ----------------------------------------------------------------------

void Customer::OnWaitingTable() {
  CheckWaitingState();
  SetMoodAnimation("Idle", "standIdleNeutral", "standIdleSobad");
  if (timer >= max_waiting_time) StateGoingAway();
}

void Customer::OnWaitingWaiter() {
  CheckWaitingState();
  SetMoodAnimation("sitOrder", "sitOrderNeutral", "sitOrderSobad");
  if (timer >= max_waiting_time) StateGoingAway();
}

void Customer::OnWaitingOrder() {
  CheckWaitingState();
  SetMoodAnimation("sitIdle", "sitIdleNeutral", "sitIdleSobad");
  if (timer < max_waiting_time) return;
  // With the time up, a guest whose partner is eating waits for that partner, and two who are both
  // done leave together. A partner in another state, such as choosing, matches no branch, so the
  // check repeats next frame; once the partner is destroyed, p is null and the guest leaves alone.
  Customer* p = pair.Get();
  if (!has_pair || !p) {
    StateGoingAway();
  } else if (p->state == CustomerState::WAITING_ORDER || p->state == CustomerState::WAITING_PAIR) {
    StateGoingAway();
    p->StateGoingAway();
  } else if (p->state == CustomerState::EATING) {
    StateWaitingPair();
  }
}

void Customer::OnEating() {
  if (timer < eating_time) return;
  // Tried again every frame while the partner is elsewhere; the plate goes down once.
  if (Dish* d = dish.Get(); d && !d->IsEaten()) {
    if (Table* t = table.Get()) t->AddDish(d);
    d->EatDish();
  }
  Customer* p = pair.Get();
  if (!has_pair || !p) {
    StateGoingAway();
  } else if (p->state == CustomerState::WAITING_ORDER || p->state == CustomerState::EATING) {
    // The partner will come back to this: when it finishes eating or gives up, it finds this guest
    // in WAITING_PAIR and takes both out.
    StateWaitingPair();
  } else if (p->state == CustomerState::WAITING_PAIR) {
    StateGoingAway();
    p->StateGoingAway();
  }
}

void Customer::CheckWaitingState() {
  for (CustomerWaitingState& mark : waiting_states) {
    // Each mark fires once and costs 0.1 of patience. After a long frame several can fire in one
    // call, so none is skipped.
    if (mark.state_active || mark.state_time > timer) continue;
    mark.state_active = true;
    patients = std::clamp(patients - 0.1f, 0.f, 1.f);
  }
}

// ---- Pieces -------------------------------------------------------------------------------

void Customer::SetMoodAnimation(const char* calm, const char* neutral, const char* bad) {
  // Neutral starts at 40% of the waiting time and bad at 80%: for 25 s that is from 10 s and from
  // 20 s.
  const char* name = timer >= 0.8f * max_waiting_time   ? bad
                     : timer >= 0.4f * max_waiting_time ? neutral
                                                        : calm;
  platform::AnimationState* st = body.Get() ? body->state() : nullptr;
  if (!st) return;
  // Called every frame while waiting, so an animation already playing is left alone; setting it
  // again would restart it at a random phase each time.
  if (const platform::TrackEntry* cur = st->GetCurrent(0); cur && cur->animationName() == name)
    return;
  PlayAnimation(name, true, true);
}

platform::TrackEntry* Customer::PlayAnimation(const char* name, bool loop, bool random_phase) {
  platform::SkeletonAnimation* anim = body.Get();
  platform::AnimationState* st = anim ? anim->state() : nullptr;
  if (!st) return nullptr;
  // Jumping into the middle of an animation could leave parts posed by the previous one, so the
  // skeleton goes back to its setup pose first.
  if (random_phase)
    if (platform::Skeleton* s = anim->skeleton()) s->SetToSetupPose();
  platform::TrackEntry* e = st->SetAnimation(0, name, loop);
  if (e && random_phase) e->trackTime = platform::Random::Range(0.f, 10.f) * kPhaseStep;
  return e;
}

void Customer::StartMovingSound() {
  // The walk's loop would otherwise go on for good under the new one.
  StopSource();
  if (moving_sound.empty()) return;
  source = AudioController::PlaySound(moving_sound, StreamGroup::FX, movingVolume, true);
  source.Pitch(RandomPitch());
}

void Customer::StopSource() {
  // One source serves for walking, calling the waiter and eating. Replacing it with an empty one
  // means a later Stop or Pitch cannot touch a sound that has already ended.
  source.Stop();
  source = framework::PlayingSound();
}

void Customer::StartEatingSound() {
  StopEatingSound();
  if (eating_sound.empty()) return;
  // Draws from the first four sounds at most: a list of six still uses 0 to 3, a list of two uses
  // 0 and 1.
  const int n = std::min<int>(4, int(eating_sound.size()));
  source = AudioController::PlaySound(eating_sound[platform::Random::Range(0, n)], StreamGroup::FX);
  source.Pitch(RandomPitch());
  platform::Handle<Customer> self = this;
  // Each sound books the next for when it ends, with a fresh pick and pitch. The 0.1 s floor keeps
  // a sound that reports no length from starting again every frame. The state check in the
  // callback ends the chain when the guest moves to WAITING_PAIR, which does not kill this tween.
  eatingSound = QVirtual::DelayedCall(
                    std::max(0.1f, source.Length()),
                    [self] {
                      if (Customer* me = self.Get(); me && me->state == CustomerState::EATING)
                        me->StartEatingSound();
                    },
                    false)
                    .SetTarget(gameObject());
}

void Customer::StopEatingSound() {
  QVirtual::KillTween(eatingSound);
  eatingSound = {};
}

void Customer::LaterOnPair(float delay, void (Customer::*fn)(bool), bool arg) {
  // The partner is looked up when the delay ends, not now, so a guest that leaves in the meantime
  // is simply not called.
  platform::Handle<Customer> self = this;
  QVirtual::DelayedCall(
      delay,
      [self, fn, arg] {
        Customer* me = self.Get();
        if (Customer* p = me ? me->pair.Get() : nullptr) (p->*fn)(arg);
      },
      false)
      .SetTarget(gameObject());
}

void Customer::SetFacing(bool right) {
  Vec3 s = transform().localScale();
  // Sets the sign from the absolute value, so calling it twice with the same side does not flip
  // the guest back.
  s.x = right ? std::abs(s.x) : -std::abs(s.x);
  transform().SetLocalScale(s);
}

void Customer::WalkOut(const std::vector<Vec3>& route) {
  MovementController::CustomerMovementPath(gameObject(), route).OnComplete([this] {
    // The round forgets the guest before Release destroys the object, so it does not keep a guest
    // that is about to go.
    if (PlaygroundController* pc = Round()) pc->RemoveCustomer(this);
    Release();
  });
}

bool Customer::PartnerSeatedAt(const Table& at) const {
  const Customer* p = pair.Get();
  // Compares tables as well as states: a partner who was never seated, or sits elsewhere, does not
  // hold this table.
  return p && p->table.Get() == &at && p->state != CustomerState::GOING_AWAY;
}

bool Customer::IsSelected() const {
  const PlaygroundController* pc = Round();
  return pc && pc->GetSelectedCastomer() == this;
}

std::vector<Vec3> Customer::PathToChair(platform::GameObject* to_chair, Vec3 target_pos) const {
  const Vec3 here = transform().position();
  if (CustomerWays* ways = CustomerWays::Instance())
    return BuildPathToChair(*ways, here, to_chair, target_pos);
  // Without a way network the guest walks straight to a point 0.27 below the seat, so a seat at y
  // = 1 gives 0.73.
  return {here, {target_pos.x, target_pos.y - 0.27f, target_pos.z}};
}

std::vector<Vec3> Customer::PathAway(platform::GameObject* from_chair, Vec3 target_pos) const {
  const Vec3 here = transform().position();
  if (CustomerWays* ways = CustomerWays::Instance())
    return BuildPathAway(*ways, here, from_chair, target_pos);
  return {here, target_pos};
}

// ---- End ----------------------------------------------------------------------------------

void Customer::Release() {
  if (released_) return;
  // Set at once, so a second call does nothing and the OnDestroy that follows Destroy does not
  // return the skin again. A skin returned twice could be handed to two guests.
  released_ = true;
  StopEatingSound();
  StopSource();
  platform::Tweens::Kill(gameObject());
  platform::Tweens::Kill(&transform());
  // The name must go back to the pool before it is cleared on the next line.
  CustomerSkin::ReturnToSkinList(skinName);
  skinName.clear();
  platform::Object::Destroy(gameObject());
}

void Customer::OnDestroy() {
  // Destroyed with its scene: the skin still goes back, or the pool would shrink for good.
  if (!released_) {
    StopSource();
    CustomerSkin::ReturnToSkinList(skinName);
    released_ = true;
  }
}

}  // namespace game
