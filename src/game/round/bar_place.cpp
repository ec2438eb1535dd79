/*
 * Tracks whether a counter place is occupied and whether its dish may be taken yet. SetDish
 * occupies the place at once and opens it after a delay, ResetDish empties it, and a touch sends
 * the waiter there.
 */
#include "game/round/bar_place.h"

#include "game/audio/audio_controller.h"
#include "game/round/dish.h"
#include "game/round/waiter.h"
#include "platform/core/scene_file.h"

namespace game {

void BarPlace::Fields(platform::FieldVisitor& f) {
  f.Field("click_sound", click_sound);
}

void BarPlace::SetDish(Dish* d) {
  dish = d;
  dish_exist = true;
  take_delay_.Kill();
  // Scaled time: a pause holds the dish back too.
  take_delay_ = platform::Tweens::DelayedCall(
                    kTakeDelay, [this] { canTakeFromBar = true; }, false)
                    .SetTarget(gameObject());
}

void BarPlace::ResetDish() {
  // A delay still pending would otherwise open the place after it was emptied.
  take_delay_.Kill();
  dish = nullptr;
  canTakeFromBar = false;
  dish_exist = false;
}

bool BarPlace::OnTouchDown(platform::Vec2) {
  if (Waiter* w = Waiter::Instance()) w->PathToObject(gameObject());
  if (!click_sound.empty()) AudioController::PlaySound(click_sound, StreamGroup::FX);
  return true;
}

}  // namespace game
