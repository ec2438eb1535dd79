/*
 * Moves one dish object through its life: hidden after Init(), sliding onto the counter, held by
 * the waiter, set on the table, then an empty plate with coins. The kitchen calls Init() first,
 * and PutOnBar() at once or later, when a place is free. Each step sets position, scale and parent
 * as it needs, and most report themselves through Trace().
 */
#include "game/round/dish.h"

#include "game/round/bar_place.h"
#include "game/round/customer.h"
#include "game/round/playground_controller.h"
#include "game/round/round_trace.h"
#include "game/round/table.h"
#include "platform/core/scene_file.h"
#include "platform/motion/tween_builders.h"

namespace game {

using platform::Vec3;

void DishSprite::Fields(platform::FieldVisitor& f) {
  f.Field("sprite", sprite);
  f.Field("plate", plate);
  f.Field("need_plate", need_plate);
  f.Field("price", price);
}

// The text after the last slash, so "food/soup" gives "soup"; a path without a slash is returned
// whole.
std::string DishSprite::FoodName() const {
  const std::string& path = sprite.path();
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Dish::Fields(platform::FieldVisitor& f) {
  f.Field("dish_render", dish_render);
  f.Field("plate_render", plate_render);
  f.Field("coins", coins);
  f.Field("hatch_position", hatch_position);
}

void Dish::Init(const DishSprite& dish) {
  if (auto* pc = PlaygroundController::Instance())
    if (auto* group = pc->kitchen().dishes_group.Get()) gameObject()->SetParent(group);
  dish_sprite = dish;
  if (auto* r = dish_render.Get()) {
    r->sprite = dish.sprite;
    r->SetEnabled(true);
  }
  if (auto* r = plate_render.Get()) {
    r->sprite = dish.plate;
    r->SetEnabled(dish.need_plate);
  }
  if (auto* c = coins.Get()) c->SetActive(false);
  // Ready here means cooked and still waiting for a bar place. The object stays inactive until
  // PutOnBar() clears the flag and shows it.
  ready = true;
  eaten = false;
  gameObject()->SetActive(false);
}

void Dish::PutOnBar(BarPlace* place) {
  platform::Transform& t = transform();
  t.SetPosition(hatch_position);
  ready = false;
  place->SetDish(this);
  gameObject()->SetActive(true);
  t.SetLocalScale({0.62f, 0.62f, 0.62f});
  const Vec3 at = place->transform().position() + Vec3{0, 0, -5.f};
  // The tween is tied to the game object so that TakeWithWaiter() and Release() can kill it by
  // that target.
  platform::DoMove(t, at, 0.5f).SetTarget(gameObject());
  Trace("on_bar");
}

void Dish::TakeWithWaiter(platform::GameObject* parent, platform::GameObject* pos) {
  platform::Tweens::Kill(gameObject());  // a dish still sliding in stops where the hand is
  platform::Transform& t = transform();
  t.SetLocalScale({0.5f, 0.5f, 0.5f});
  if (parent) gameObject()->SetParent(parent);
  if (pos) {
    t.SetPosition(pos->transform().position());
    t.SetLocalEulerAngles(pos->transform().localEulerAngles());
  }
  Trace("taken");
}

void Dish::PutOnTable(Table* table, bool left_side) {
  // Read before the parent changes, because the world scale includes the hand's parents. Set as
  // the local scale afterwards, it keeps the dish's size as long as the new group is not scaled
  // itself.
  const Vec3 scale = transform().lossyScale();
  if (auto* pc = PlaygroundController::Instance())
    if (auto* group = pc->kitchen().dishes_group.Get()) gameObject()->SetParent(group);
  platform::Transform& t = transform();
  t.SetLocalScale(scale);
  // For a table at x = 2 the left guest's dish lands at 1.3 and the right one's at 2.7.
  t.SetPosition(table->transform().position() + Vec3{left_side ? -0.7f : 0.7f, 0.5f, -0.01f});
  t.SetLocalEulerAngles({0, 0, 0});
  Trace("served");
}

void Dish::EatDish() {
  eaten = true;
  if (auto* r = dish_render.Get()) r->SetEnabled(false);
  // The plate is shown even for food served without one.
  if (auto* r = plate_render.Get()) r->SetEnabled(true);
  if (auto* c = coins.Get()) c->SetActive(true);
  Trace("eaten");
}

bool Dish::CompareDish(const platform::AssetRef<platform::Sprite>& sprite) const {
  return dish_sprite.sprite.path() == sprite.path();
}

void Dish::Release() {
  // The slide must end before the object goes, since it moves this transform.
  platform::Tweens::Kill(gameObject());
  gameObject()->SetActive(false);
  platform::Object::Destroy(gameObject());
}

void Dish::Trace(const char* event) const {
  if (!RoundTrace::Listening()) return;
  RoundTrace::Fields fields = {{"event", event}, {"food", dish_sprite.FoodName()}};
  if (const Customer* c = customer.Get()) fields.push_back({"customer", c->gameObject()->name()});
  RoundTrace::Emit("dish", std::move(fields));
}

}  // namespace game
