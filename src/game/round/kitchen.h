#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/playing_sound.h"
#include "game/round/dish.h"
#include "platform/core/handle.h"
#include "platform/core/scene_file.h"
#include "platform/motion/particles.h"
#include "platform/motion/skeleton_animation.h"

namespace game {

class BarPlace;
class Customer;

// The cafe's kitchen: the menu, the orders cooking side by side, the dishes of the day and the
// bar they wait on, and the chef who cooks them. Its scene fields are declared by the round's
// controller, which owns it.
class Kitchen {
 public:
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

  // A dish from as much of the menu as the chefs bought can cook.
  const DishSprite& GetRandomFood() const;
  void AddOrder(const DishSprite& dish, Customer* customer);
  // The cooking step of a frame; `made` follows each dish cooked.
  void Cook(float dt, const std::function<void()>& made);
  Dish* CreateDish(const DishSprite& dish, Customer* customer = nullptr);
  bool FreeBarPlace(BarPlace*& place) const;
  void PlaceReadyDish();
  void RemoveDish(Dish* dish);

  void SetRandomCoockingState();
  void SetIdleChefState();
  void CheckOrderDishesCount();
  void StopSmoke();

  // The start of a day: no order and no dish.
  void Clear();
  void ReleaseDishes();

 private:
  // The dish template read once for all the day's dishes (of the template object it was read
  // from): reading it again for every dish was most of a cooked dish's cost.
  std::shared_ptr<const platform::Template> dish_copy_;
  platform::Handle<platform::GameObject> dish_copy_of_;
};

}  // namespace game
