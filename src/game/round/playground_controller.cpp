#include "game/round/playground_controller.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "framework/analytics/analytics_manager.h"
#include "framework/localization/localization_manager.h"
#include "framework/runtime/delayed_call_handler.h"
#include "framework/runtime/kry_debug.h"
#include "game/audio/audio_controller.h"
#include "game/frame/levels_controller.h"
#include "game/frame/money_controller.h"
#include "game/frame/scene_instance.h"
#include "game/frame/scene_loader.h"
#include "game/frame/stored_int.h"
#include "game/map_menu/map_controller.h"
#include "game/round/bar_place.h"
#include "game/round/customer.h"
#include "game/round/customer_ways.h"
#include "game/round/final_screen.h"
#include "game/round/round_trace.h"
#include "game/round/table.h"
#include "game/round/time_controller.h"
#include "game/round/tips.h"
#include "game/round/waiter.h"
#include "game/round/ways.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/finger_tip.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/scene_file.h"
#include "platform/core/time.h"
#include "platform/motion/tween_builders.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace game {

PlaygroundController* PlaygroundController::Instance() {
  return LiveInstance<PlaygroundController>();
}

void PlaygroundController::Fields(platform::FieldVisitor& f) {
  BaseController::Fields(f);
  f.Field("day_text", day_text);
  f.Field("target_text", target_text);
  f.Field("bank_text", bank_text);
  f.Field("music", music);
  f.Field("customers_group", customers_group);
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
  f.Field("min_customer_spawn_time", min_customer_spawn_time);
  f.Field("max_customer_spawn_time", max_customer_spawn_time);
  f.Field("extra_customer_spawn_time", extra_customer_spawn_time);
  f.Field("customer_dy", customer_dy);
  f.Field("start_group", start_group);
  f.Field("start_day_text", start_day_text);
  f.Field("start_money_text", start_money_text);
  f.Field("target_money_text", target_money_text);
  f.Field("closed_table", closed_table);
  f.Field("collect_all_money_anim", collect_all_money_anim);
  f.Field("collect_all_money_text", collect_all_money_text);
  f.Field("plants", plants);
  f.Field("picture", picture);
  f.Field("curtains", curtains);
  f.Field("carpet", carpet);
  f.Field("entertainment", entertainment);
  f.Field("entertainments", entertainments);
  f.Field("lamps", lamps);
  f.Field("simple_lamp_sprite", simple_lamp_sprite);
  f.Field("new_lamp_sprite", new_lamp_sprite);
  f.Field("parrot_animation", parrot_animation);
  f.Field("parrotSounds", parrotSounds);
}

void PlaygroundController::Awake() {
  registered_ = RegisterInstanceUnlessLive(this);
}

void PlaygroundController::OnDestroy() {
  StopDayRoutines();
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
  MoneyController::StoreWhenScreenObscured(true);
  chef_animation = tumbos_chef_animation;
  if (platform::SkeletonAnimation* chef = chef_animation.Get()) chef->gameObject()->SetActive(true);

  game_ready = false;
  StartIntro();
  MoneyController::LevelMoney(0);
  MoneyController::ResetDayMoney();
  if (Upgrades* u = Upgrades::Instance()) u->Init();
  SetupTables();
  SetupDecorations();
  game_over = false;
  day_won = false;
  if (auto* arrow = arrow_group.Get()) arrow->SetActive(false);

  const LevelsController* levels = LevelsController::Instance();
  const int day = levels ? levels->current_level : 0;
  hint_number = 0;
  is_hint_active = day == 0;
  if (auto* t = collect_all_money_text.Get()) t->color.a = 0;
  EnableCollectAllMoney(false);
  if (CustomerWays* customer_ways = CustomerWays::Instance()) customer_ways->Init();
  if (Ways* ways = Ways::Instance()) ways->Init();
  if (Waiter* waiter = Waiter::Instance()) waiter->Init();
  for (const auto& t : tables) {
    Table* table = t.Get();
    if (!table) continue;
    table->Init();
    if (!flowers.empty())
      table->SetFlowers(flowers[platform::Random::Range(0, int(flowers.size()))]);
  }
  SetupLevel();
  ResetCustomerSpawnTime(true);
  customers.clear();
  customers_created = 0;
  order_dishes.clear();
  dishes.clear();
  selected_customer = nullptr;
  UpdateMoney();
  if (auto* t = bank_text.Get()) t->text = "$ " + std::to_string(MoneyController::BankMoney());

  failed_times_for_round = ReadStoredInt("FAILED_TIMES_FOR_ROUND", 0);
  if (auto* clock = TimeController::Instance()) clock->Init(failed_times_for_round);
  if (!music.empty()) AudioController::PlayMusic(music, 0.4f, true);
  if (auto* sign = closed_table.Get()) sign->SetActive(false);
  parrotTimer = 0;
  is_closed = false;
  SetIdleChefState();

  std::string line = "Cafe day " + std::to_string(day + 1) + ": target " +
                     std::to_string(MoneyController::LevelMoney()) + ", bank " +
                     std::to_string(MoneyController::BankMoney());
  if (const Upgrades* u = Upgrades::Instance()) {
    line += "; tables " + std::to_string(u->TableLevel()) + ", chairs " +
            std::to_string(u->ChairLevel()) + ", skates " +
            std::to_string(u->WaiterRollersLevel()) + ", chefs " + std::to_string(u->ChefsLevel()) +
            ", entertainment " + std::to_string(u->EntertainmentLevel()) + ", decorations " +
            std::to_string(u->DecorationsLevel());
  }
  framework::KRYDebugExtensions::Log(framework::KRYDebug::Game, line);
  const float length = TimeController::Instance() ? TimeController::Instance()->round_time : 0.f;
  RoundTrace::Emit("day", {{"event", "start"},
                           {"day", day + 1},
                           {"target", MoneyController::LevelMoney()},
                           {"length", length}});
}

void PlaygroundController::StartIntro() {
  StopDayRoutines();
  platform::GameObject* panel = start_group.Get();
  platform::CanvasGroup* fade = panel ? panel->GetComponent<platform::CanvasGroup>() : nullptr;
  if (panel) panel->SetActive(true);
  if (fade) fade->alpha = 1;

  const auto voice = framework::LocalizationManager::GetSound("hp-6");
  const float delay = voice ? voice->length() + 0.5f : 3.f;
  // The voice waits in real time; the panel's fade in game time, so a pause holds it.
  intro_voice_ = framework::DelayedCallHandler::Invoke(
      this, [] { AudioController::PlaySound("hp-6", StreamGroup::FX, 1.0f); }, 0.5f, true);
  auto ready = [this] {
    if (auto* p = start_group.Get()) p->SetActive(false);
    game_ready = true;
    RoundTrace::Emit("day", {{"event", "ready"}});
  };
  start_fade_delay_ = framework::DelayedCallHandler::Invoke(
      this,
      [this, ready] {
        platform::GameObject* p = start_group.Get();
        platform::CanvasGroup* g = p ? p->GetComponent<platform::CanvasGroup>() : nullptr;
        if (!g) return ready();
        start_fade_ = platform::DoFade(g, 0, 0.5f).OnComplete(ready);
      },
      delay);
}

void PlaygroundController::SetupLevel() {
  const LevelsController* levels = LevelsController::Instance();
  const int day = levels ? levels->current_level : 0;
  const Level params =
      levels ? levels->GetCurrentLevelParams() : LevelsController::CreateLevel(8, 14, 22, 35);
  min_customer_spawn_time = params.min_customer_spawn_time;
  max_customer_spawn_time = params.max_customer_spawn_time;
  extra_customer_spawn_time = params.extra_cutomer_spawn_time;
  MoneyController::LevelMoney(params.target_sum);

  using framework::LocalizationManager;
  const std::string target = std::to_string(params.target_sum);
  if (auto* t = target_money_text.Get()) t->text = target;
  if (auto* t = start_day_text.Get())
    t->text = LocalizationManager::GetString("day", "Day") + " " + std::to_string(day + 1);
  if (auto* t = start_money_text.Get())
    t->text = LocalizationManager::GetString("task", "Goal") + " $" + target;
  if (auto* t = day_text.Get())
    t->text = LocalizationManager::GetString("game_day", "Day") + " " + std::to_string(day + 1);
  if (auto* t = target_text.Get())
    t->text = LocalizationManager::GetString("game_target", "Goal") + " " + target;
  SendAnalytics();
}

void PlaygroundController::SendAnalytics() {
  const LevelsController* levels = LevelsController::Instance();
  const int day = levels ? levels->current_level : 0;
  framework::AnalyticsManager::Log(framework::AnalyticsEvents::LogScreen, std::to_string(day + 1));
}

void PlaygroundController::SetupTables() {
  for (const auto& t : tables)
    if (Table* table = t.Get()) table->SetupSprites();
}

void PlaygroundController::SetupDecorations() {
  const Upgrades* u = Upgrades::Instance();
  const int decorations = u ? u->DecorationsLevel() : 0;
  const int fun = u ? u->EntertainmentLevel() : 0;
  auto show = [](const platform::Handle<platform::GameObject>& h, bool on) {
    if (platform::GameObject* go = h.Get()) go->SetActive(on);
  };
  show(plants, decorations > 1);
  for (const auto& h : lamps)
    if (platform::SpriteRenderer* lamp = h.Get())
      lamp->sprite = decorations > 3 ? new_lamp_sprite : simple_lamp_sprite;
  show(picture, decorations > 2);
  show(curtains, decorations > 4);
  show(carpet, decorations > 5);
  show(entertainment, fun > 0);
  for (size_t i = 0; i < entertainments.size(); ++i)
    show(entertainments[i], fun == int(i) + 1);
  SetupChef();
}

void PlaygroundController::SetupChef() {
  platform::SkeletonAnimation* chef = chef_animation.Get();
  if (chef) {
    const Upgrades* u = Upgrades::Instance();
    const int level = u ? u->ChefsLevel() : 1;
    chef->gameObject()->SetActive(level > 0);
    if (level > 0 && level <= int(chefSkins.size())) {
      if (platform::Skeleton* skeleton = chef->skeleton()) {
        skeleton->SetSkin(chefSkins[level - 1]);
        skeleton->SetToSetupPose();
      }
    }
  }
  if (auto* smoke = coocking_smoke.Get()) smoke->Stop();
}

void PlaygroundController::ResetCustomerSpawnTime(bool start) {
  customer_spawn_time = platform::Random::Range(min_customer_spawn_time, max_customer_spawn_time);
  current_time = start ? customer_spawn_time - platform::Random::Range(0.f, 1.5f) : 0.f;
}

void PlaygroundController::Process() {
  if (!game_ready || game_over) return;
  const float dt = platform::Time::deltaTime();
  if (auto* clock = TimeController::Instance()) clock->Process();
  if (Waiter* waiter = Waiter::Instance()) waiter->Process();
  stepped_guests_.assign(customers.begin(), customers.end());
  for (const auto& h : stepped_guests_)
    if (Customer* c = h.Get()) c->Process();
  Cook(dt);
  if (HasSelectedCustomer()) UpdateArrowPosition();
  ProcessParrot(dt);
  const TimeController* clock = TimeController::Instance();
  if (clock && clock->IsDayOver()) {
    ProcessClosing();
    return;
  }
  ProcessArrivals(dt);
}

void PlaygroundController::ProcessArrivals(float dt) {
  current_time += dt;
  if (current_time < customer_spawn_time) return;
  const int free = FreeTablesCount();
  const int waiting = CountCustomersWhere(IsWaitingForTable);
  if (free <= waiting) {
    // Everyone in line could not sit anyway: give the room a longer interval first.
    if (customer_spawn_time != extra_customer_spawn_time) {
      customer_spawn_time = extra_customer_spawn_time;
      return;
    }
    const LevelsController* levels = LevelsController::Instance();
    const int day = levels ? levels->current_level : 0;
    if (day <= 9 && EatingCustomersCount() <= waiting) return;
  }
  SpawnCustomer();
  ResetCustomerSpawnTime(false);
}

void PlaygroundController::SpawnCustomer() {
  Customer* first = CreateCustomer();
  if (!first) return;
  const float x = WaitingCustomersPositions(false);
  const LevelsController* levels = LevelsController::Instance();
  const int day = levels ? levels->current_level : 0;
  Customer* second = nullptr;
  if (platform::Random::value() > 0.75f && day != 0) second = CreateCustomer();
  if (second) {
    first->Init(x, customer_dy + 0.5f, 1, second);
    second->Init(x, customer_dy - 0.5f, -1.5f, first);
    customers.push_back(first);
    customers.push_back(second);
  } else {
    first->Init(x, customer_dy, -1, nullptr);
    customers.push_back(first);
  }
}

void PlaygroundController::ProcessParrot(float dt) {
  const Upgrades* u = Upgrades::Instance();
  if (!u || u->EntertainmentLevel() != 3) return;
  if (parrotTimer > 0) {
    parrotTimer -= dt;
    return;
  }
  if (parrotSounds.empty()) {
    parrotTimer = 3;
    return;
  }
  const std::string& name =
      parrotSounds[platform::Random::Range(0, std::min<int>(5, int(parrotSounds.size())))];
  parrotSource = AudioController::PlaySound(name, StreamGroup::FX, 1.f);
  const float talk = parrotSource.IsPlaying() ? parrotSource.TimeLeft() : 0.f;
  parrotTimer = talk + 3;
  platform::SkeletonAnimation* parrot = parrot_animation.Get();
  if (!parrot) return;
  // It turns to face the other way, and talks for as long as its sound lasts.
  platform::Transform& t = parrot->gameObject()->transform();
  platform::Vec3 e = t.localEulerAngles();
  e.y = std::fmod(e.y - 180.f, 360.f);
  t.SetLocalEulerAngles(e);
  if (platform::AnimationState* st = parrot->state()) {
    st->SetAnimation(0, "talk", true);
    st->AddAnimation(0, "idle", true, std::max(talk, 0.5f));
  }
}

void PlaygroundController::ProcessClosing() {
  if (!is_closed) CloseCafe();
  if (IsCustomerInsideCafe()) return;
  if (IsTablesCleared()) {
    GameOver();
    EnableCollectAllMoney(false);
  } else if (!collect_all_money_enabled) {
    EnableCollectAllMoney(true);
  }
}

void PlaygroundController::CloseCafe() {
  is_closed = true;
  if (platform::GameObject* sign = closed_table.Get()) {
    platform::Transform& t = sign->transform();
    platform::Vec3 p = t.position();
    p.y = 6;
    t.SetPosition(p);
    sign->SetActive(true);
    closed_drop_.Kill();
    closed_drop_ = platform::DoLocalMoveY(t, -0.34f, 1.5f).SetEase(platform::Ease::OutBounce);
  }
  RoundTrace::Emit("day", {{"event", "closed"}});
}

void PlaygroundController::EnableCollectAllMoney(bool enable) {
  collect_all_money_enabled = enable;
  platform::GameObject* prompt = collect_all_money_anim.Get();
  if (!enable) {
    collect_pulse_.Pause();
    if (prompt) prompt->SetActive(false);
    return;
  }
  if (prompt) {
    prompt->SetActive(true);
    if (!collect_pulse_.IsActive()) {
      // A gentle beat that draws the eye to the tables still holding money.
      const platform::Vec3 s = prompt->transform().localScale();
      collect_pulse_ = platform::DoScale(prompt->transform(), s * 1.08f, 0.6f)
                           .SetEase(platform::Ease::InOutSine)
                           .SetLoops(-1, platform::LoopType::Yoyo);
    }
    collect_pulse_.Play();
  }
  if (auto* t = collect_all_money_text.Get()) t->color.a = 1;
  AudioController::Release(StreamGroup::VOICE);
  AudioController::PlaySound("hp-17", StreamGroup::VOICE);
  StopCoroutine(repeatHintSound);
  repeatHintSound = StartCoroutine(RepeatHintSound("hp-9"));
  RoundTrace::Emit("day", {{"event", "collect"}});
}

void PlaygroundController::GameOver() {
  if (game_over) return;
  game_over = true;
  const LevelsController* levels = LevelsController::Instance();
  const int day = levels ? levels->current_level : 0;
  day_won = MoneyController::IsDaySuccessful();
  const int earned = MoneyController::DayMoney();
  MoneyController::EndDayAndSave();
  FinalScreen* results = FinalScreen::Instance();
  if (results) {
    results->SetupFinalScreen(day_won);
    results->ShowFinishScreen();
    if (FingerTip* finger = FingerTip::Instance()) finger->FingerActive(false);
    results->SetupCatalogButton(day);
  }
  if (day_won) {
    if (LevelsController* l = LevelsController::Instance()) l->IncreaseLevel();
    failed_times_for_round = 0;
  } else {
    failed_times_for_round += 1;
  }
  framework::AnalyticsManager::LogEvent(
      framework::AnalyticsEvents::Custom,
      "Level " + std::to_string(day + 1) + (day_won ? " win" : " lose"));
  if (MapController::IsIntro()) MapController::SkipIntro();
  platform::PlayerPrefs::SetInt("FAILED_TIMES_FOR_ROUND", failed_times_for_round);
  RoundTrace::Emit(
      "day",
      {{"event", "over"}, {"result", std::string(day_won ? "win" : "lose")}, {"earned", earned}});
  // The panel's buttons lead on; a cafe without one goes back to the menu.
  if (!results) GoOnAfterDay();
}

void PlaygroundController::WinGame() {
  AddMoney(2 * MoneyController::LevelMoney());
  UpdateMoney();
  StopHint();
  AudioController::Release(StreamGroup::FX);
  for (platform::Handle<Customer>& c : customers)
    if (Customer* guest = c.Get()) guest->Release();
  customers.clear();
  GameOver();
}

void PlaygroundController::GoOnAfterDay() {
  // Until the results panel comes: a moment to see the cafe, then back to the menu.
  after_day_ = framework::DelayedCallHandler::Invoke(
      this, [] { SceneLoader::SwitchToScene(Scenes::StartMenu); }, 2.5f);
}

void PlaygroundController::StopDayRoutines() {
  for (platform::RoutineHandle* h : {&intro_voice_, &start_fade_delay_, &after_day_}) {
    framework::DelayedCallHandler::StopDelayedCall(*h);
    *h = {};
  }
  start_fade_.Kill();
}

Customer* PlaygroundController::CreateCustomer() {
  if (!customers_group.Alive()) {
    platform::GameObject* group = platform::GameObject::Find("Customers");
    customers_group = group ? group : platform::GameObject::Create("Customers");
  }
  auto original = platform::Resources::LoadTemplate("Customer");
  platform::GameObject* obj =
      original ? platform::Instantiate(original, customers_group.Get()) : nullptr;
  Customer* c = obj ? obj->GetComponentInChildren<Customer>(true) : nullptr;
  if (!c) {
    platform::Log::Error("PlaygroundController: the resource \"Customer\" makes no customer");
    if (obj) platform::Object::Destroy(obj);
    return nullptr;
  }
  obj->SetName("Customer " + std::to_string(++customers_created));
  return c;
}

void PlaygroundController::RemoveCustomer(Customer* customer) {
  std::erase_if(customers, [customer](const platform::Handle<Customer>& h) {
    return !h.Alive() || h.Get() == customer;
  });
  if (selected_customer.Get() == customer) ResetSelectedCustomer();
}

void PlaygroundController::SelectCustomer(Customer* customer) {
  selected_customer = customer;
  UpdateArrowPosition();
  if (auto* arrow = arrow_group.Get()) arrow->SetActive(customer != nullptr);
  if (is_hint_active && hint_number == 1) ShowHint();
}

void PlaygroundController::ResetSelectedCustomer() {
  selected_customer = nullptr;
  if (auto* arrow = arrow_group.Get()) arrow->SetActive(false);
}

void PlaygroundController::UpdateArrowPosition() {
  const Customer* c = selected_customer.Get();
  platform::GameObject* arrow = arrow_group.Get();
  if (c && arrow)
    arrow->transform().SetPosition(c->transform().position() + platform::Vec3{0, 3.5f, 0});
}

namespace {

// A pair counts once, as its later member, when both of it qualify; half a pair not at all.
void FoldPairs(std::vector<Customer*>& group, std::vector<Customer*>& marked) {
  marked.clear();
  auto is_marked = [&marked](const Customer* c) {
    return std::find(marked.begin(), marked.end(), c) != marked.end();
  };
  for (Customer* c : group) {
    Customer* partner = c->pair.Get();
    if (partner && !is_marked(c) && !is_marked(partner)) marked.push_back(c);
  }
  std::erase_if(group, is_marked);
}

}  // namespace

void PlaygroundController::CollectCustomersWhere(const std::function<bool(const Customer&)>& test,
                                                 std::vector<Customer*>& group) const {
  group.clear();
  for (const auto& h : customers)
    if (Customer* c = h.Get(); c && test(*c)) group.push_back(c);
  FoldPairs(group, fold_marked_);
}

std::vector<Customer*> PlaygroundController::CustomersWhere(
    const std::function<bool(const Customer&)>& test) const {
  std::vector<Customer*> group;
  CollectCustomersWhere(test, group);
  return group;
}

int PlaygroundController::CountCustomersWhere(
    const std::function<bool(const Customer&)>& test) const {
  CollectCustomersWhere(test, count_group_);
  return int(count_group_.size());
}

bool PlaygroundController::IsWaitingForTable(const Customer& c) {
  return c.state == CustomerState::COMMING_IN || c.state == CustomerState::WAITING_TABLE;
}

std::vector<Customer*> PlaygroundController::WaitingTableCustomers() const {
  return CustomersWhere(IsWaitingForTable);
}

int PlaygroundController::EatingCustomersCount() const {
  // Nearly done: three quarters of the meal eaten.
  return CountCustomersWhere([](const Customer& c) {
    return c.state == CustomerState::EATING && c.timer > 0.75f * Customer::eating_time;
  });
}

float PlaygroundController::WaitingCustomersPositions(bool reposition) {
  const std::vector<Customer*> waiting = WaitingTableCustomers();
  if (reposition) {
    for (size_t i = 0; i < waiting.size(); ++i)
      waiting[i]->StateCommingIn(GetPosByIndex(int(i)), false);
  }
  return GetPosByIndex(int(waiting.size()));
}

int PlaygroundController::FreeTablesCount() const {
  int count = 0;
  for (const auto& t : tables) {
    const Table* table = t.Get();
    if (table && table->isActiveAndEnabled() && table->State() != TableState::BUSY) ++count;
  }
  return count;
}

bool PlaygroundController::IsTablesCleared() const {
  for (const auto& t : tables) {
    const Table* table = t.Get();
    if (table && table->isActiveAndEnabled() && table->State() != TableState::FREE) return false;
  }
  return true;
}

void PlaygroundController::AddMoney(int amount) {
  MoneyController::AddDayMoney(amount);
  UpdateMoney();
}

void PlaygroundController::UpdateMoney() {
  if (auto* t = money_text.Get()) t->text = std::to_string(MoneyController::DayMoney());
}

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
  const float cook_time = u ? u->GetChefCoockingTime() : 6.f;
  if (order_dishes.empty()) SetRandomCoockingState();
  order_dishes.push_back({dish, cook_time, customer});
  RoundTrace::Fields fields = {{"event", "ordered"}, {"food", dish.FoodName()}};
  if (customer) fields.push_back({"customer", customer->gameObject()->name()});
  RoundTrace::Emit("dish", std::move(fields));
}

void PlaygroundController::Cook(float dt) {
  for (size_t i = order_dishes.size(); i-- > 0;) {
    const float remaining = order_dishes[i].cook_time - dt;
    if (remaining > 0) {
      order_dishes[i].cook_time = remaining;
      continue;
    }
    const OrderDish order = std::move(order_dishes[i]);
    order_dishes.erase(order_dishes.begin() + long(i));
    CreateDish(order.dish, order.cutomer.Get());
    if (Customer* c = order.cutomer.Get())
      if (auto* cloud = c->cloud_sprite_indicator.Get()) cloud->color = {0.8f, 0.8f, 0.2f, 1};
    CheckOrderDishesCount();
  }
}

Dish* PlaygroundController::CreateDish(const DishSprite& sprite, Customer* customer) {
  platform::GameObject* original = dish_template.Get();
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
  dish->customer = customer;
  dish->Init(sprite);
  dish->Trace("cooked");
  BarPlace* place = nullptr;
  if (FreeBarPlace(place)) dish->PutOnBar(place);
  dishes.push_back(dish);
  if (!new_dish_sound.empty()) AudioController::PlaySound(new_dish_sound, StreamGroup::FX);
  if (is_hint_active && hint_number == 4) ShowHint();
  return dish;
}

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

void PlaygroundController::PlaceReadyDish() {
  for (const auto& h : dishes) {
    Dish* dish = h.Get();
    if (!dish || !dish->ready) continue;
    BarPlace* place = nullptr;
    if (!FreeBarPlace(place)) return;
    dish->PutOnBar(place);
  }
}

void PlaygroundController::RemoveDish(Dish* dish) {
  std::erase_if(dishes, [dish](const platform::Handle<Dish>& h) { return h.Get() == dish || !h; });
  if (dish) dish->Release();
}

void PlaygroundController::SetRandomCoockingState() {
  if (platform::SkeletonAnimation* chef = chef_animation.Get())
    if (platform::AnimationState* st = chef->state()) st->SetAnimation(0, "cooking_2", true);
  if (auto* smoke = coocking_smoke.Get()) smoke->Play();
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

void PlaygroundController::CheckOrderDishesCount() {
  if (!order_dishes.empty())
    SetRandomCoockingState();
  else
    SetIdleChefState();
}

void PlaygroundController::Release() {
  MoneyController::SaveMoney();
  parrotSource.Stop();
  sourceCooking.Stop();
  StopDayRoutines();
  StopCoroutine(playHintSound);
  StopCoroutine(repeatHintSound);
  if (FingerTip* finger = FingerTip::Instance()) finger->FingerActive(false);
  collect_pulse_.Kill();
  closed_drop_.Kill();
  for (const auto& t : tables)
    if (Table* table = t.Get()) table->Release();
  for (const auto& d : dishes)
    if (Dish* dish = d.Get()) dish->Release();
  dishes.clear();
  const std::vector<platform::Handle<Customer>> guests = customers;
  for (const auto& h : guests)
    if (Customer* c = h.Get()) c->Release();
  customers.clear();
  framework::AudioControllerBase::ReleaseLeaveMusic();
}

int PlaygroundController::CalculateTips(int money, float patients) {
  const Upgrades* u = Upgrades::Instance();
  return game::CalculateTips(money, patients, u ? u->ChairLevel() : 0,
                             u ? u->DecorationsLevel() : 0);
}

}  // namespace game
