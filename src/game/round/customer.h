#pragma once

#include "game/frame/input_base.h"
#include "platform/core/handle.h"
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

// What the tables and the kitchen ask of a guest. The guest's own behaviour (walking, ordering,
// eating, patience) overrides the two calls below.
class Customer : public InputBase {
 public:
  CustomerState state = CustomerState::COMMING_IN;
  platform::Handle<Customer> pair;
  platform::Handle<platform::SpriteRenderer> cloud_sprite_indicator;

  // Walks to its place in the waiting line at `x`.
  virtual void StateCommingIn(float /*x*/, bool /*is_pair*/) {}
  // Sent to `table` by the player's tap on it.
  virtual void StateMoving(Table* /*table*/, bool /*is_pair*/) {}
  // The waiter has reached this guest's table.
  virtual void OnWaiterAction() {}
};

}  // namespace game
