/*
 * Runs one day of the cafe. Init sets up the day from the current level, the upgrades and the
 * stored money, and Process then moves the clock, the waiter and the kitchen on each frame. A meal
 * enters through AddOrder, counts down in order_dishes, turns into a Dish in CreateDish and stays
 * in dishes until RemoveDish or Release. Guests, tables and dishes are held through handles that
 * can go empty, so the loops check each one before using it.
 */
#include "game/frame/playground_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/localization/localization_manager.h"
#include "framework/runtime/kry_debug.h"
#include "game/audio/audio_controller.h"
#include "game/frame/levels_controller.h"
#include "game/frame/money_controller.h"
#include "game/frame/scene_instance.h"
#include "game/frame/stored_int.h"
#include "game/round/bar_place.h"
#include "game/round/customer.h"
#include "game/round/round_trace.h"
#include "game/round/table.h"
#include "game/round/time_controller.h"
#include "game/round/tips.h"
#include "game/round/waiter.h"
#include "game/round/ways.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/random.h"
#include "platform/core/scene_file.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"

namespace game {

PlaygroundController* PlaygroundController::Instance() {
  return LiveInstance<PlaygroundController>();
}

// The odd spellings are part of the field names. chef_animation is left out because SetupChef
// fills it from tumbos_chef_animation.
void PlaygroundController::Fields(platform::FieldVisitor& f) {
  BaseController::Fields(f);
  f.Field("day_text", day_text);
  f.Field("target_text", target_text);
  f.Field("bank_text", bank_text);
  f.Field("music", music);
  f.Field("cash_register", cash_register);
  f.Field("money_text", money_text);
  f.Field("tables", tables);
  f.Field("flowers", flowers);
  f.Field("arrow_group", arrow_group);
  f.Field("food", food);
  f.Field("bar_places", bar_places);
  f.Field("dishes_group", dishes_group);
  f.Field("dish_template", dish_template);
  f.Field("new_dish_sound", new_dish_sound);
  f.Field("tumbos_chef_animation", tumbos_chef_animation);
  f.Field("coocking_smoke", coocking_smoke);
  f.Field("cookCooking", cookCooking);
  f.Field("chefSkins", chefSkins);
}

// A second controller created while one is live does not take over, and registered_ remembers
// which of the two this object is.
void PlaygroundController::Awake() {
  registered_ = RegisterInstanceUnlessLive(this);
}

// Only the registered controller touches the money here. A duplicate going away would otherwise
// switch off the storing that the live controller turned on in Init.
void PlaygroundController::OnDestroy() {
  if (registered_) {
    MoneyController::StoreWhenScreenObscured(false);
    MoneyController::StoreMoney();
  }
  UnregisterInstance(this);
}

void PlaygroundController::Start() {
  Init();
}

void PlaygroundController::Update() {
  Process();
}

void PlaygroundController::Init() {
  // The levels must be read before the cafe asks for them, whichever Start runs first.
  CatalogContrloller::EnsureUpgradesLoaded();
  // Paired with the call in OnDestroy that turns it off again.
  MoneyController::StoreWhenScreenObscured(true);

  const LevelsController* levels = LevelsController::Instance();
  // The day counts from 0 and is shown from 1, so level 0 reads "Day 1". With no LevelsController
  // the day and the target are both 0, which also turns the first-day hints on below.
  const int day = levels ? levels->current_level : 0;
  const int target = levels ? levels->GetCurrentLevelParams().target_sum : 0;
  using framework::LocalizationManager;
  if (auto* t = day_text.Get())
    t->text = LocalizationManager::GetString("game_day", "Day") + " " + std::to_string(day + 1);
  if (auto* t = target_text.Get())
    t->text = LocalizationManager::GetString("game_target", "Goal") + " " + std::to_string(target);
  if (auto* t = bank_text.Get()) t->text = "$ " + std::to_string(MoneyController::BankMoney());

  std::string line = "Cafe day " + std::to_string(day + 1) + ": target " + std::to_string(target) +
                     ", bank " + std::to_string(MoneyController::BankMoney());
  if (const Upgrades* u = Upgrades::Instance()) {
    line += "; tables " + std::to_string(u->TableLevel()) + ", chairs " +
            std::to_string(u->ChairLevel()) + ", skates " +
            std::to_string(u->WaiterRollersLevel()) + ", chefs " + std::to_string(u->ChefsLevel()) +
            ", entertainment " + std::to_string(u->EntertainmentLevel()) + ", decorations " +
            std::to_string(u->DecorationsLevel());
  }
  framework::KRYDebugExtensions::Log(framework::KRYDebug::Game, line);
  if (!music.empty()) AudioController::PlayMusic(music, 0.5f, true);

  // Read before the clock is set up, because the clock's Init takes the count.
  failed_times_for_round = ReadStoredInt("FAILED_TIMES_FOR_ROUND", 0);
  if (auto* clock = TimeController::Instance()) clock->Init(failed_times_for_round);
  SetupChef();
  MoneyController::ResetDayMoney();
  MoneyController::LevelMoney(target);
  for (const auto& t : tables)
    if (Table* table = t.Get()) table->SetupSprites();
  if (auto* arrow = arrow_group.Get()) arrow->SetActive(false);
  hint_number = 0;
  // Hints belong to the first day only; hint_number restarts at 0 on every Init.
  is_hint_active = day == 0;
  if (Ways* ways = Ways::Instance()) ways->Init();
  if (Waiter* waiter = Waiter::Instance()) waiter->Init();
  for (const auto& t : tables) {
    Table* table = t.Get();
    if (!table) continue;
    table->Init();
    // The list size is passed as the upper bound, so the draw counts on Range leaving that bound
    // out. An empty list has no index to draw and is skipped.
    if (!flowers.empty())
      table->SetFlowers(flowers[platform::Random::Range(0, int(flowers.size()))]);
  }
  // This only forgets the handles; Release is the place where the dishes themselves are released.
  customers.clear();
  order_dishes.clear();
  dishes.clear();
  selected_customer = nullptr;
  // Comes after ResetDayMoney, so the label shows the day's sum as the reset left it.
  UpdateMoney();
  // Needs chef_animation, which SetupChef has assigned by now.
  SetIdleChefState();
  game_over = false;
  // The start panel's intro comes with the day's clock; until then the day runs at once.
  game_ready = true;
}

// Chef levels count from 1 and skins from 0: with the default list, level 1 wears RaccoonPapa and
// level 3 CatPapa, while level 4 keeps the skin it has. Level 0 hides the chef. Without Upgrades
// the level is taken as 1.
void PlaygroundController::SetupChef() {
  chef_animation = tumbos_chef_animation;
  platform::SkeletonAnimation* chef = chef_animation.Get();
  if (!chef) return;
  const Upgrades* u = Upgrades::Instance();
  const int level = u ? u->ChefsLevel() : 1;
  chef->gameObject()->SetActive(level > 0);
  if (level > 0 && level <= int(chefSkins.size())) {
    if (platform::Skeleton* skeleton = chef->skeleton()) {
      skeleton->SetSkin(chefSkins[level - 1]);
      skeleton->SetToSetupPose();
    }
  }
  if (auto* smoke = coocking_smoke.Get()) smoke->Stop();
}

// The clock is stepped even before the day is ready and after it is over. It goes first, so if its
// step sets game_over, the waiter and the kitchen stop in the same frame.
void PlaygroundController::Process() {
  if (auto* clock = TimeController::Instance()) clock->Process();
  if (!game_ready || game_over) return;
  if (Waiter* waiter = Waiter::Instance()) waiter->Process();
  // Runs after the waiter, so an order added during the waiter's step already loses this frame's
  // time.
  Cook(platform::Time::deltaTime());
  if (HasSelectedCustomer()) UpdateArrowPosition();
}

// Only counts. While hints are active, SelectCustomer moves the number from 1 to 2 and CreateDish
// from 4 to 5; this class takes no other step.
void PlaygroundController::ShowHint() {
  ++hint_number;
}

void PlaygroundController::StopHint() {
  // The first-day hints' voice and finger stop here; the flag is the caller's.
}

// Null is accepted: it clears the selection and hides the arrow. The arrow is moved before it is
// switched on, so it does not show up over the previous guest.
void PlaygroundController::SelectCustomer(Customer* customer) {
  selected_customer = customer;
  UpdateArrowPosition();
  if (auto* arrow = arrow_group.Get()) arrow->SetActive(customer != nullptr);
  if (is_hint_active && hint_number == 1) ShowHint();
}

// Unlike SelectCustomer(nullptr), this leaves the hint number alone.
void PlaygroundController::ResetSelectedCustomer() {
  selected_customer = nullptr;
  if (auto* arrow = arrow_group.Get()) arrow->SetActive(false);
}

// Holds the arrow 3.5 units above the guest: a guest at y = 2 puts it at 5.5. Does nothing once
// either object is gone, which lets Process call it each frame.
void PlaygroundController::UpdateArrowPosition() {
  const Customer* c = selected_customer.Get();
  platform::GameObject* arrow = arrow_group.Get();
  if (c && arrow)
    arrow->transform().SetPosition(c->transform().position() + platform::Vec3{0, 3.5f, 0});
}

std::vector<Customer*> PlaygroundController::WaitingTableCustomers() const {
  std::vector<Customer*> waiting;
  for (const auto& h : customers) {
    Customer* c = h.Get();
    if (c && (c->state == CustomerState::COMMING_IN || c->state == CustomerState::WAITING_TABLE))
      waiting.push_back(c);
  }
  // A pair stands in line once, as its later member; half a pair is not in line.
  std::vector<Customer*> marked;
  auto is_marked = [&marked](const Customer* c) {
    return std::find(marked.begin(), marked.end(), c) != marked.end();
  };
  // With A and B a pair and C alone, A is marked first, B is then passed over because its partner
  // is marked, and the line becomes B, C. If only A is waiting while B is alive elsewhere, A is
  // marked too and drops out. The order of customers is kept.
  for (Customer* c : waiting) {
    Customer* partner = c->pair.Get();
    if (partner && !is_marked(c) && !is_marked(partner)) marked.push_back(c);
  }
  std::erase_if(waiting, is_marked);
  return waiting;
}

// Returns the place for the next guest to join the line. Two guests in line stand at -6 and -7.2,
// and the result is -8.4; an empty line gives -6.
float PlaygroundController::WaitingCustomersPositions(bool reposition) {
  const std::vector<Customer*> waiting = WaitingTableCustomers();
  if (reposition) {
    // The line is a snapshot, so a state change made by StateCommingIn cannot disturb the loop.
    for (size_t i = 0; i < waiting.size(); ++i)
      waiting[i]->StateCommingIn(GetPosByIndex(int(i)), false);
  }
  return GetPosByIndex(int(waiting.size()));
}

// Looser than IsTablesCleared: any state but BUSY counts here, while that one accepts FREE alone.
// Both pass over inactive tables.
int PlaygroundController::FreeTablesCount() const {
  int count = 0;
  for (const auto& t : tables) {
    const Table* table = t.Get();
    if (table && table->isActiveAndEnabled() && table->State() != TableState::BUSY) ++count;
  }
  return count;
}

// True as well when there are no active tables.
bool PlaygroundController::IsTablesCleared() const {
  for (const auto& t : tables) {
    const Table* table = t.Get();
    if (table && table->isActiveAndEnabled() && table->State() != TableState::FREE) return false;
  }
  return true;
}

// Process does not refresh the money label, so earnings added past this method would not show
// until the next UpdateMoney.
void PlaygroundController::AddMoney(int amount) {
  MoneyController::AddDayMoney(amount);
  UpdateMoney();
}

void PlaygroundController::UpdateMoney() {
  if (auto* t = money_text.Get()) t->text = std::to_string(MoneyController::DayMoney());
}

// Draws from the first entries of food, so the order of the menu decides what is available early.
// The count is held between 1 and the menu's size: with 5 foods, a count of 8 becomes 5 and 0
// becomes 1. The result is a reference into food, or to a static empty dish when the menu is
// empty, so do not keep it across a change of food.
const DishSprite& PlaygroundController::GetRandomFood() const {
  static const DishSprite kNothing;
  if (food.empty()) {
    framework::KRYDebugExtensions::Warning(framework::KRYDebug::Game,
                                           "PlaygroundController: the menu is empty");
    return kNothing;
  }
  const Upgrades* u = Upgrades::Instance();
  const int count = std::clamp(u ? u->ChefsDishesCount() : 1, 1, int(food.size()));
  return food[platform::Random::Range(0, count)];
}

void PlaygroundController::AddOrder(const DishSprite& dish, Customer* customer) {
  if (is_hint_active && hint_number == 4) StopHint();
  const Upgrades* u = Upgrades::Instance();
  // Fixed when the order is placed: a later upgrade does not shorten meals already cooking.
  const float cook_time = u ? u->GetChefCoockingTime() : 6.f;
  // Tested before the push, so only the first order of a batch starts the chef; later ones leave
  // the running animation and sound alone.
  if (order_dishes.empty()) SetRandomCoockingState();
  order_dishes.push_back({dish, cook_time, customer});
  RoundTrace::Fields fields = {{"event", "ordered"}, {"food", dish.FoodName()}};
  if (customer) fields.push_back({"customer", customer->gameObject()->name()});
  RoundTrace::Emit("dish", std::move(fields));
}

// Each order loses the full dt, so three orders cook as fast as one. The walk goes backwards so
// that erasing an entry does not shift those still to be visited. An order with 0.5 left and a dt
// of 0.5 is done in this frame.
void PlaygroundController::Cook(float dt) {
  for (size_t i = order_dishes.size(); i-- > 0;) {
    const float remaining = order_dishes[i].cook_time - dt;
    if (remaining > 0) {
      order_dishes[i].cook_time = remaining;
      continue;
    }
    // Taken out of the list before the dish is made, since erasing destroys the entry and
    // CheckOrderDishesCount must see only what is left.
    const OrderDish order = std::move(order_dishes[i]);
    order_dishes.erase(order_dishes.begin() + long(i));
    CreateDish(order.dish, order.cutomer.Get());
    // The guest may be gone by now; the dish is then still made, with no customer.
    if (Customer* c = order.cutomer.Get())
      if (auto* cloud = c->cloud_sprite_indicator.Get()) cloud->color = {0.8f, 0.8f, 0.2f, 1};
    CheckOrderDishesCount();
  }
}

// Returns null, with a warning, when the template is missing or holds no Dish.
Dish* PlaygroundController::CreateDish(const DishSprite& sprite, Customer* customer) {
  platform::GameObject* original = dish_template.Get();
  platform::GameObject* copy =
      original ? platform::Instantiate(original, dishes_group.Get()) : nullptr;
  Dish* dish = copy ? copy->GetComponentInChildren<Dish>(true) : nullptr;
  if (!dish) {
    framework::KRYDebugExtensions::Warning(framework::KRYDebug::Game,
                                           "PlaygroundController: no dish template with a Dish");
    // Otherwise the useless copy would stay under dishes_group.
    if (copy) platform::Object::Destroy(copy);
    return nullptr;
  }
  dish->customer = customer;
  dish->Init(sprite);
  dish->Trace("cooked");
  // With the bar full, the dish still joins the list without a place, and PlaceReadyDish can seat
  // it later if its ready flag is set.
  BarPlace* place = nullptr;
  if (FreeBarPlace(place)) dish->PutOnBar(place);
  dishes.push_back(dish);
  if (!new_dish_sound.empty()) AudioController::PlaySound(new_dish_sound, StreamGroup::FX);
  if (is_hint_active && hint_number == 4) ShowHint();
  return dish;
}

// Takes the first free place in list order; on failure the out parameter is set to null.
bool PlaygroundController::FreeBarPlace(BarPlace*& place) const {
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

// Older dishes get places first, as CreateDish appends. The search is repeated for each dish
// because the one before may have taken the place, and it ends when the bar is full.
void PlaygroundController::PlaceReadyDish() {
  for (const auto& h : dishes) {
    Dish* dish = h.Get();
    if (!dish || !dish->ready) continue;
    BarPlace* place = nullptr;
    if (!FreeBarPlace(place)) return;
    dish->PutOnBar(place);
  }
}

// Also sweeps out handles that have gone empty, so null just tidies the list. It erases from
// dishes and must not be called from a loop over them.
void PlaygroundController::RemoveDish(Dish* dish) {
  std::erase_if(dishes, [dish](const platform::Handle<Dish>& h) { return h.Get() == dish || !h; });
  if (dish) dish->Release();
}

void PlaygroundController::SetRandomCoockingState() {
  if (platform::SkeletonAnimation* chef = chef_animation.Get())
    if (platform::AnimationState* st = chef->state()) st->SetAnimation(0, "cooking_2", true);
  if (auto* smoke = coocking_smoke.Get()) smoke->Play();
  // The sound loops, and the assignment below replaces the only handle kept here, so the old one
  // is stopped first.
  sourceCooking.Stop();
  if (!cookCooking.empty())
    sourceCooking = framework::AudioControllerBase::Play({cookCooking}).Loop(true).Play();
}

void PlaygroundController::SetIdleChefState() {
  if (auto* smoke = coocking_smoke.Get()) smoke->Stop();
  sourceCooking.Stop();
  if (platform::SkeletonAnimation* chef = chef_animation.Get())
    if (platform::AnimationState* st = chef->state()) st->SetAnimation(0, "idle_cook", true);
}

// Called after an order leaves the list. If others are still cooking, the animation and the sound
// are started anew.
void PlaygroundController::CheckOrderDishesCount() {
  if (!order_dishes.empty())
    SetRandomCoockingState();
  else
    SetIdleChefState();
}

// RemoveDish is not used here because it would erase from the list being walked.
void PlaygroundController::Release() {
  MoneyController::SaveMoney();
  sourceCooking.Stop();
  for (const auto& t : tables)
    if (Table* table = t.Get()) table->Release();
  for (const auto& d : dishes)
    if (Dish* dish = d.Get()) dish->Release();
  dishes.clear();
  customers.clear();
  framework::AudioControllerBase::Release();
}

int PlaygroundController::CalculateTips(int money, float patients) {
  const Upgrades* u = Upgrades::Instance();
  // The game:: prefix is needed: inside the class the plain name finds this two-argument member,
  // which hides the free function.
  return game::CalculateTips(money, patients, u ? u->ChairLevel() : 0,
                             u ? u->DecorationsLevel() : 0);
}

}  // namespace game
