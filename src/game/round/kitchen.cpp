/*
 * Takes orders, cooks them and keeps track of the finished dishes. AddOrder() queues an order with
 * its cooking time, Cook() counts all queued orders down together each step, and CreateDish()
 * turns a finished one into an object, placed on the bar if there is room. Dishes without a place
 * stay in the dishes list, marked ready, until PlaceReadyDish() finds them one. The chef's
 * animation, smoke and sound follow whether order_dishes is empty.
 */
#include "game/round/kitchen.h"

#include <algorithm>
#include <utility>

#include "framework/runtime/kry_debug.h"
#include "game/audio/audio_controller.h"
#include "game/round/bar_place.h"
#include "game/round/customer.h"
#include "game/round/round_trace.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"

namespace game {

const DishSprite& Kitchen::GetRandomFood() const {
  // Static because the function returns a reference, which must outlive the call.
  static const DishSprite kNothing;
  if (food.empty()) {
    framework::KRYDebugExtensions::Warning(framework::KRYDebug::Game,
                                           "PlaygroundController: the menu is empty");
    return kNothing;
  }
  const Upgrades* u = Upgrades::Instance();
  // Only the first entries of the menu are open, so its order matters: a count of 5 with three
  // foods gives 3, and a count of 0 gives 1. The empty menu must be handled before this, as clamp
  // needs its upper bound to be no less than 1.
  const int count = std::clamp(u ? u->ChefsDishesCount() : 1, 1, int(food.size()));
  return food[platform::Random::Range(0, count)];
}

void Kitchen::AddOrder(const DishSprite& dish, Customer* customer) {
  const Upgrades* u = Upgrades::Instance();
  const float cook_time = u ? u->GetChefCoockingTime() : 6.f;
  // Checked before the push, so an order joining others does not restart the chef's animation and
  // sound.
  if (order_dishes.empty()) SetRandomCoockingState();
  order_dishes.push_back({dish, cook_time, customer});
  if (!RoundTrace::Listening()) return;
  RoundTrace::Fields fields = {{"event", "ordered"}, {"food", dish.FoodName()}};
  if (customer) fields.push_back({"customer", customer->gameObject()->name()});
  RoundTrace::Emit("dish", std::move(fields));
}

void Kitchen::Cook(float dt, const std::function<void()>& made) {
  // Walks backwards so that erasing an entry shifts only those already handled. An order with 0.01
  // seconds left and a step of 0.02 is finished in this call.
  for (size_t i = order_dishes.size(); i-- > 0;) {
    const float remaining = order_dishes[i].cook_time - dt;
    if (remaining > 0) {
      order_dishes[i].cook_time = remaining;
      continue;
    }
    // Moved out first, because the entry is erased before the order is used.
    const OrderDish order = std::move(order_dishes[i]);
    order_dishes.erase(order_dishes.begin() + long(i));
    if (CreateDish(order.dish, order.cutomer.Get()) && made) made();
    if (Customer* c = order.cutomer.Get())
      if (auto* cloud = c->cloud_sprite_indicator.Get()) cloud->color = {0.8f, 0.8f, 0.2f, 1};
    CheckOrderDishesCount();
  }
}

Dish* Kitchen::CreateDish(const DishSprite& sprite, Customer* customer) {
  platform::GameObject* original = dish_template.Get();
  // The prepared copy is kept between calls and made again only when dish_template points to
  // another object.
  if (original && dish_copy_of_.Get() != original) {
    dish_copy_ = platform::TemplateOf(original);
    dish_copy_of_ = original;
  }
  platform::GameObject* copy = nullptr;
  if (dish_copy_)
    copy = platform::Instantiate(dish_copy_, dishes_group.Get());
  else if (original)  // a template that refers outside itself is copied afresh each time
    copy = platform::Instantiate(original, dishes_group.Get());
  Dish* dish = copy ? copy->GetComponentInChildren<Dish>(true) : nullptr;
  if (!dish) {
    framework::KRYDebugExtensions::Warning(framework::KRYDebug::Game,
                                           "PlaygroundController: no dish template with a Dish");
    if (copy) platform::Object::Destroy(copy);
    return nullptr;
  }
  // Set before the trace so that the event can name the guest. Init() has to come before
  // PutOnBar(), since it hides the object and marks it ready again.
  dish->customer = customer;
  dish->Init(sprite);
  dish->Trace("cooked");
  BarPlace* place = nullptr;
  if (FreeBarPlace(place)) dish->PutOnBar(place);
  dishes.push_back(dish);
  if (!new_dish_sound.empty()) AudioController::PlaySound(new_dish_sound, StreamGroup::FX);
  return dish;
}

// Picks the first free place in list order; with none free, the out parameter is set to null.
bool Kitchen::FreeBarPlace(BarPlace*& place) const {
  for (const auto& h : bar_places) {
    BarPlace* p = h.Get();
    if (p && !p->dish_exist) {
      place = p;
      return true;
    }
  }
  place = nullptr;
  return false;
}

void Kitchen::PlaceReadyDish() {
  for (const auto& h : dishes) {
    Dish* dish = h.Get();
    if (!dish || !dish->ready) continue;
    BarPlace* place = nullptr;
    // With the bar full no later dish can be placed either. Dishes are appended as they are made,
    // so the longest waiting gets the first place.
    if (!FreeBarPlace(place)) return;
    dish->PutOnBar(place);
  }
}

void Kitchen::RemoveDish(Dish* dish) {
  // Handles whose dish no longer exists are swept out in the same pass, so a null dish still
  // tidies the list.
  std::erase_if(dishes, [dish](const platform::Handle<Dish>& h) { return h.Get() == dish || !h; });
  if (dish) dish->Release();
}

void Kitchen::SetRandomCoockingState() {
  if (platform::SkeletonAnimation* chef = chef_animation.Get())
    if (platform::AnimationState* st = chef->state()) st->SetAnimation(0, "cooking_2", true);
  if (auto* smoke = coocking_smoke.Get()) smoke->Play();
  // The old loop is stopped before a new one starts, as this also runs when the chef is already
  // cooking.
  sourceCooking.Stop();
  if (!cookCooking.empty())
    sourceCooking = framework::AudioControllerBase::Play({cookCooking}).Loop(true).Play();
}

void Kitchen::SetIdleChefState() {
  StopSmoke();
  sourceCooking.Stop();
  if (platform::SkeletonAnimation* chef = chef_animation.Get())
    if (platform::AnimationState* st = chef->state()) st->SetAnimation(0, "idle_cook", true);
}

void Kitchen::CheckOrderDishesCount() {
  if (!order_dishes.empty())
    SetRandomCoockingState();
  else
    SetIdleChefState();
}

void Kitchen::StopSmoke() {
  if (auto* smoke = coocking_smoke.Get()) smoke->Stop();
}

// Only forgets the orders and dishes; the dish objects stay in the scene. To remove them too,
// ReleaseDishes() must run first, while the list still holds them.
void Kitchen::Clear() {
  order_dishes.clear();
  dishes.clear();
}

void Kitchen::ReleaseDishes() {
  for (const auto& d : dishes)
    if (Dish* dish = d.Get()) dish->Release();
  dishes.clear();
}

}  // namespace game
