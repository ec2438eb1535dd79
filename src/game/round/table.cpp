/*
 * Runs a cafe table from seating to payment. A tap on a free table sends the selected waiting
 * guest to it and makes it BUSY; with no guest selected, or once the table is taken, a tap calls
 * the waiter, whose arrival triggers OnWaiterAction. A BUSY table passes that visit to its guests,
 * while a CLEANING one is emptied by StateFree, which pays the gathered money into the round. The
 * wastebasket uses the same path of tap and arrival to empty the waiter's hands.
 */
#include "game/round/table.h"

#include <algorithm>

#include "framework/runtime/utils.h"
#include "game/audio/audio_controller.h"
#include "game/frame/assists.h"
#include "game/round/coins.h"
#include "game/round/customer.h"
#include "game/round/dish.h"
#include "game/round/playground_controller.h"
#include "game/round/round_trace.h"
#include "game/round/waiter.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/random.h"
#include "platform/core/scene_file.h"
#include "platform/motion/tween_builders.h"

namespace game {

using platform::Vec3;

namespace {

void PlayFx(const std::string& name) {
  if (!name.empty()) AudioController::PlaySound(name, StreamGroup::FX);
}

// An index outside the list keeps the sprite already set: with 3 sprites, index 3 or -1 changes
// nothing.
template <class T>
void SetSprite(const platform::Handle<platform::SpriteRenderer>& r, const std::vector<T>& sprites,
               int index) {
  if (auto* renderer = r.Get(); renderer && index >= 0 && index < int(sprites.size()))
    renderer->sprite = sprites[index];
}

constexpr platform::EnumName kStateNames[] = {{0, "FREE"}, {1, "BUSY"}, {2, "CLEANING"}};

}  // namespace

std::span<const platform::EnumName> EnumNames(TableState) {
  return kStateNames;
}

void Table::Fields(platform::FieldVisitor& f) {
  f.Field("left_chair", left_chair);
  f.Field("right_chair", right_chair);
  f.Field("upgrade_levels", upgrade_levels);
  f.Field("money_text", money_text);
  f.Field("base_text_pos", base_text_pos);
  f.Field("move_text_pos", move_text_pos);
  f.Field("table_render", table_render);
  f.Field("chair_left_render", chair_left_render);
  f.Field("chair_right_render", chair_right_render);
  f.Field("tablecloth_render", tablecloth_render);
  f.Field("flowers_render", flowers_render);
  f.Field("click_sound", click_sound);
  f.Field("clean_table_sound", clean_table_sound);
  f.Field("arrowObj", arrowObj);
  f.Field("coins", coins);
}

// Unlike StateFree, this drops money without paying it and dishes without telling the kitchen, and
// it traces nothing. The last call may switch the whole table off.
void Table::Init() {
  state = TableState::FREE;
  customers.clear();
  dishes.clear();
  money = 0;
  if (auto* t = money_text.Get()) {
    t->gameObject()->SetActive(false);
    t->transform().SetLocalPosition(base_text_pos);
  }
  ActivateIfUpgradeLevel();
}

// With {1, 2} listed, the table shows at levels 1 and 2 and hides at 0. An empty list hides it at
// any level, and missing upgrades count as level 0.
void Table::ActivateIfUpgradeLevel() {
  const Upgrades* u = Upgrades::Instance();
  const int level = u ? u->TableLevel() : 0;
  gameObject()->SetActive(std::ranges::find(upgrade_levels, level) != upgrade_levels.end());
}

void Table::SetupSprites() {
  const Upgrades* u = Upgrades::Instance();
  if (!u) return;
  SetSprite(table_render, u->tables_sprites, u->TableLevel());
  SetSprite(chair_left_render, u->chairs_sprites, u->ChairLevel());
  SetSprite(chair_right_render, u->chairs_sprites, u->ChairLevel());
  SetSprite(tablecloth_render, u->tablesclothes_sprites, u->TableLevel());
  if (auto* r = tablecloth_render.Get()) r->gameObject()->SetActive(u->IsTableclothesEnabled());
}

void Table::SetFlowers(const platform::AssetRef<platform::Sprite>& sprite) {
  if (auto* r = flowers_render.Get()) r->sprite = sprite;
}

// Leaves state and money as they are; Init resets both.
void Table::Release() {
  customers.clear();
  dishes.clear();
  if (auto* t = money_text.Get()) t->gameObject()->SetActive(false);
}

void Table::AddCustomer(Customer* customer) {
  customers.push_back(customer);
}

void Table::AddDish(Dish* dish) {
  dishes.push_back(dish);
}

void Table::AddMoney(int amount) {
  money += amount;
  TraceState();
}

void Table::SetState(TableState s) {
  state = s;
  TraceState();
}

// Dishes and money stay for StateFree, which needs both once the waiter arrives.
void Table::StateCleaning() {
  customers.clear();
  SetState(TableState::CLEANING);
}

// Dishes go to the kitchen before the list is cleared, since afterwards nothing here could reach
// them. SetState comes last so that its trace shows the table FREE with money 0.
void Table::StateFree() {
  PlaygroundController* pc = PlaygroundController::Instance();
  for (const auto& d : dishes) {
    if (Dish* dish = d.Get()) {
      dish->Trace("cleared");
      if (pc) pc->kitchen().RemoveDish(dish);
    }
  }
  // Must run before money is zeroed; a table without money pays nothing and shows no label.
  if (money > 0) {
    if (pc) pc->AddMoney(money);
    ShowMoney(money);
  }
  money = 0;
  dishes.clear();
  customers.clear();
  SetState(TableState::FREE);
}

// Pops the label up in 0.5 s while it rises for 1 s, then shrinks it for 0.3 s and hides it, about
// 1.3 s in all.
void Table::ShowMoney(int amount) {
  platform::TextMesh* label = money_text.Get();
  if (!label) return;
  platform::GameObject* go = label->gameObject();
  platform::Transform& t = label->transform();
  // Ends a previous payout's tweens, which all name this object as their target; otherwise an old
  // one could hide the new label midway.
  platform::Tweens::Kill(go);
  label->text = "$ " + std::to_string(amount);
  go->SetActive(true);
  t.SetLocalScale({0, 0, 0});
  t.SetLocalPosition(base_text_pos);
  platform::DoScale(t, 1.f, 0.5f)
      .SetEase(Assists::CalmMotion() ? platform::Ease::OutQuad : platform::Ease::OutBounce)
      .SetTarget(go);
  platform::DoLocalMove(t, move_text_pos, 1.f)
      .SetEase(platform::Ease::InQuad)
      .SetTarget(go)
      .OnComplete([label] {
        platform::GameObject* g = label->gameObject();
        platform::DoScale(label->transform(), 0.f, 0.3f)
            .SetEase(platform::Ease::OutQuad)
            .SetTarget(g)
            .OnComplete([g] { g->SetActive(false); });
      });
}

bool Table::AreCoinsFlying() const {
  const Coins* burst = coins.Get();
  return burst && burst->IsFlying();
}

platform::GameObject* Table::GetChair(bool left) const {
  return (left ? left_chair : right_chair).Get();
}

// The x nudge mirrors between sides: a left chair at x 1 gives 1.2, a right one at x 3 gives 2.8.
// A missing chair falls back to the table's own position.
Vec3 Table::GetChairPosition(bool left) const {
  const platform::GameObject* chair = GetChair(left);
  if (!chair) return transform().position();
  const Vec3 p = chair->transform().position();
  return left ? p + Vec3{0.2f, -0.5f, -0.2f} : p + Vec3{-0.2f, -0.5f, -0.2f};
}

Vec3 Table::GetRandomChairPosition() const {
  return GetChairPosition(platform::Random::value() > 0.5f);
}

bool Table::OnTouchDown(platform::Vec2) {
  PlayFx(click_sound);
  PlaygroundController* pc = PlaygroundController::Instance();
  if (state == TableState::FREE && pc && pc->HasSelectedCustomer()) {
    Customer* c = pc->GetSelectedCastomer();
    // A selected guest who is not waiting for a table is left alone, and the tap still ends here
    // without calling the waiter.
    if (c->state == CustomerState::WAITING_TABLE) {
      c->StateMoving(this, false);
      pc->ResetSelectedCustomer();
      pc->arrivals().WaitingCustomersPositions(true);
      // The table counts as taken as soon as the guest sets off, so a further tap cannot send a
      // second guest to it.
      SetState(TableState::BUSY);
    }
    return true;
  }
  if (Waiter* w = Waiter::Instance()) w->PathToObject(gameObject());
  return true;
}

void Table::OnWaiterAction() {
  switch (state) {
    case TableState::CLEANING: {
      StateFree();
      PlayFx(clean_table_sound);
      if (Coins* burst = coins.Get()) burst->StartCoins();
      if (Waiter* w = Waiter::Instance()) w->SayCheerfulPhrase();
      if (auto* pc = PlaygroundController::Instance(); pc && pc->IsHintActive()) {
        pc->IsHintActive(false);
        pc->StopHint();
      }
      break;
    }
    case TableState::BUSY: {
      // Copied: a guest may leave the table from its own action.
      const auto seated = customers;
      for (const auto& c : seated)
        if (Customer* customer = c.Get()) customer->OnWaiterAction();
      // The handle is resolved again because the actions above may have changed the guest. Table x
      // minus guest x gives the side: a table at 2 and a guest at 1 give 1, which makes
      // LookAtCustomer face him left.
      if (!seated.empty()) {
        if (const Customer* first = seated.front().Get())
          if (Waiter* w = Waiter::Instance())
            w->LookAtCustomer(transform().position().x - first->transform().position().x);
      }
      break;
    }
    case TableState::FREE:
      break;
  }
}

void Table::Update() {
  // Also while paused: the free tables keep pointing themselves out.
  if (auto* arrow = arrowObj.Get()) {
    const PlaygroundController* pc = PlaygroundController::Instance();
    // The arrow needs a selected guest as well as a free table.
    arrow->SetActive(state == TableState::FREE && pc && pc->HasSelectedCustomer());
  }
}

void Table::TraceState() const {
  RoundTrace::Emit("table", {{"name", gameObject()->name()},
                             {"state", std::string(framework::Utils::EnumName(state))},
                             {"money", money}});
}

void Wastebasket::Fields(platform::FieldVisitor& f) {
  f.Field("click_sound", click_sound);
}

bool Wastebasket::OnTouchDown(platform::Vec2) {
  if (Waiter* w = Waiter::Instance()) w->PathToObject(gameObject());
  PlayFx(click_sound);
  return true;
}

// Reached on the waiter's arrival, or at once if he already stands at the basket.
void Wastebasket::OnWaiterAction() {
  if (Waiter* w = Waiter::Instance()) w->ReleaseDishes();
}

}  // namespace game
