#pragma once

#include <string>

#include "game/frame/input_base.h"
#include "platform/core/handle.h"
#include "platform/motion/tween.h"

namespace game {

class Dish;

// One place on the bar counter. A dish sliding in may be taken only once it has arrived.
class BarPlace : public InputBase {
  RC_COMPONENT(BarPlace)
 public:
  static constexpr float kTakeDelay = 0.5f;

  bool dish_exist = false;
  platform::Handle<Dish> dish;
  bool canTakeFromBar = false;
  std::string click_sound;

  bool IsPlaceFree() const { return !dish_exist; }
  bool CanTakeFromBar() const { return canTakeFromBar; }
  void SetDish(Dish* d);
  Dish* GetDish() const { return dish.Get(); }
  void ResetDish();

  bool OnTouchDown(platform::Vec2 point) override;
  void Fields(platform::FieldVisitor& f) override;

 private:
  platform::Tween take_delay_;
};

}  // namespace game
