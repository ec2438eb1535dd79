#pragma once

#include <string>

#include "platform/core/asset_ref.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace game {

class BarPlace;
class Customer;
class Table;

// One entry of the menu.
struct DishSprite {
  platform::AssetRef<platform::Sprite> sprite;
  platform::AssetRef<platform::Sprite> plate;
  bool need_plate = false;
  int price = 0;
  void Fields(platform::FieldVisitor& f);
  // The food's name for logs and traces: the sprite's file name.
  std::string FoodName() const;
};

// One order being cooked.
struct OrderDish {
  DishSprite dish;
  float cook_time = 0;
  platform::Handle<Customer> cutomer;
};

// A dish object: waiting for a bar place, on the counter, in the waiter's hand or on a table.
class Dish : public platform::Component {
  RC_COMPONENT(Dish)
 public:
  DishSprite dish_sprite;
  bool ready = false;
  bool eaten = false;
  platform::Handle<platform::SpriteRenderer> dish_render;
  platform::Handle<platform::SpriteRenderer> plate_render;
  platform::Handle<platform::GameObject> coins;
  // Where a cooked dish appears before it slides onto its bar place: the kitchen hatch.
  platform::Vec3 hatch_position{-6.f, -2.728f, -5.f};
  // Who ordered it, for the trace only: dishes are matched by food, not by guest.
  platform::Handle<Customer> customer;

  int Price() const { return dish_sprite.price; }
  bool IsReady() const { return ready; }
  bool IsEaten() const { return eaten; }

  void Init(const DishSprite& dish);
  void PutOnBar(BarPlace* place);
  void TakeWithWaiter(platform::GameObject* parent, platform::GameObject* pos);
  void PutOnTable(Table* table, bool left_side);
  void EatDish();
  bool CompareDish(const platform::AssetRef<platform::Sprite>& sprite) const;
  void Release();

  // A "dish" trace event for this dish.
  void Trace(const char* event) const;

  void Fields(platform::FieldVisitor& f) override;
};

}  // namespace game
