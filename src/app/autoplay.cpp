#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/tap_steps.h"
#include "framework/ads/ads_interop.h"
#include "framework/panels/get_screen.h"
#include "game/frame/assists.h"
#include "game/frame/button_controller.h"
#include "game/frame/money_controller.h"
#include "game/frame/scenes.h"
#include "game/map_menu/map_controller.h"
#include "game/round/bar_place.h"
#include "game/round/customer.h"
#include "game/round/dish.h"
#include "game/round/final_screen.h"
#include "game/round/playground_controller.h"
#include "game/round/round_trace.h"
#include "game/round/table.h"
#include "game/round/waiter.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/catalog_item.h"
#include "game/upgrades/catalog_tutorial.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

namespace app {

namespace {

using game::Customer;
using game::CustomerState;
using game::Table;
using game::TableState;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// The bot's finger; the script's taps use another one.
constexpr int kBotFinger = 2;
// Between taps on screens that are not the cafe: a child waits for the screen to settle.
constexpr double kScreenTapInterval = 1.5;
// The close button of the mediation stand-in's full-screen card.
constexpr const char* kAdCloseButton = "ServiceContainer/ServiceCanvas/TestAdCard/Panel/CloseAd";
// After a scene has become active, before its first tap.
constexpr double kSettleTime = 0.8;

struct AutoplaySlot {
  platform::Handle<GameObject> holder;
};

bool Usable(const GameObject* go) {
  return go && !go->IsDestroying() && go->activeInHierarchy();
}

template <typename T>
bool Usable(const platform::Handle<T>& h) {
  const T* c = h.Get();
  return c && Usable(c->gameObject());
}

bool OnScreen(Vec2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < platform::Screen::width() &&
         p.y < platform::Screen::height();
}

float Distance(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The jobs the bot weighs in the cafe; it does the best-scoring one first.
enum class Job {
  SeatGuest,   // a guest in line, to be led to a table
  ClearTable,  // a table the guests have left
  TakeOrder,   // a seated guest calling the waiter
  Serve,       // a seated guest whose dish the waiter holds
  FetchDish,   // a dish on the bar that a hungry guest wants
  DropDishes,  // the wastebasket, for dishes nobody waits for any more
};

// What a scorer knows of one job.
struct JobFacts {
  float distance = 0;               // the waiter's way to it
  const Customer* guest = nullptr;  // whom it is for
  int money = 0;                    // ClearTable: the coins left on the table
  bool crowded = false;             // ClearTable: no table is free and guests wait in line
};

// The less patience a guest has left, the sooner.
float Urgency(const Customer& c) {
  return (1.f - c.patients) * 40;
}

struct JobScorer {
  Job job;
  float (*score)(const JobFacts& facts);
};

// One scorer a job, in the order of `Job`. The waiter's jobs lose 4 a unit of his way there.
constexpr JobScorer kJobScorers[] = {
    {Job::SeatGuest, [](const JobFacts&) { return 200.f; }},
    {Job::ClearTable,
     [](const JobFacts& f) {
       float score = 100 + f.money / 10.f;
       if (f.crowded) score += 60;  // a cleared table seats the line
       return score - 4 * f.distance;
     }},
    {Job::TakeOrder, [](const JobFacts& f) { return 120 + Urgency(*f.guest) - 4 * f.distance; }},
    {Job::Serve, [](const JobFacts& f) { return 150 + Urgency(*f.guest) - 4 * f.distance; }},
    {Job::FetchDish, [](const JobFacts& f) { return 110 + Urgency(*f.guest) - 4 * f.distance; }},
    {Job::DropDishes, [](const JobFacts& f) { return 90 - 4 * f.distance; }},
};

constexpr bool InJobOrder() {
  for (size_t i = 0; i < std::size(kJobScorers); ++i)
    if (static_cast<size_t>(kJobScorers[i].job) != i) return false;
  return true;
}
static_assert(InJobOrder(), "kJobScorers is indexed by Job");

float Score(Job job, const JobFacts& facts) {
  return kJobScorers[static_cast<size_t>(job)].score(facts);
}

}  // namespace

void Autoplay::Start(const AutoplayOptions& options) {
  AutoplaySlot& slot = platform::Statics<AutoplaySlot>();
  GameObject* go = slot.holder.Get();
  if (!go) {
    go = GameObject::Create("Autoplay");
    platform::Object::DontDestroyOnLoad(go);
    go->AddComponent<Autoplay>();
    slot.holder = go;
  }
  if (Autoplay* bot = go->GetComponent<Autoplay>()) bot->Configure(options);
  game::Assists::HoldPatientWaiterOff(true);
}

void Autoplay::Stop() {
  AutoplaySlot& slot = platform::Statics<AutoplaySlot>();
  if (GameObject* go = slot.holder.Get()) {
    // A press in flight is released, so the game never sees a finger left down.
    if (Autoplay* bot = go->GetComponent<Autoplay>()) {
      if (bot->release_pending_)
        platform::Input::InjectTouch(kBotFinger, platform::TouchAction::Up, bot->pressed_at_);
      // Destroyed at the end of the frame: until then it must not press again, or that finger
      // stays down and hides every later touch.
      bot->SetEnabled(false);
    }
    platform::Object::Destroy(go);
  }
  slot.holder = {};
  game::Assists::HoldPatientWaiterOff(false);
}

void Autoplay::Configure(const AutoplayOptions& options) {
  options_ = options;
  options_.skill = std::clamp(options.skill, 0.f, 1.f);
  // Its own random numbers, seeded from a copy of the game's source: the game draws the same
  // numbers with or without the bot, and the same seed gives the same play.
  platform::RandomSource copy = platform::Engine::Current().random();
  random_.seed(copy.NextU32() ^ 0x9e3779b9u);
  next_think_ = Now() + kSettleTime;
}

double Autoplay::Now() const {
  return platform::Engine::Current().clock().Now();
}

float Autoplay::Random01() {
  return std::uniform_real_distribution<float>(0.f, 1.f)(random_);
}

double Autoplay::ReactionTime() {
  const float clumsy = 1.f - options_.skill;
  double t = 0.12 + 1.5 * std::pow(clumsy, 1.3f);
  t *= 0.6 + Random01();
  // Now and then a small child looks elsewhere for a while.
  if (Random01() < 0.08f * clumsy) t += 2.0 + 3.0 * Random01();
  return t;
}

void Autoplay::Update() {
  if (release_pending_) {
    platform::Input::InjectTouch(kBotFinger, platform::TouchAction::Up, pressed_at_);
    release_pending_ = false;
    return;
  }
  const double now = Now();
  const game::Scenes scene = game::ParseScene(platform::SceneManager::GetActiveScene().name());
  if (scene != last_scene_) {
    last_scene_ = scene;
    next_think_ = std::max(next_think_, now + kSettleTime);
  }
  if (now < next_think_) return;

  // A full-screen ad: the child waits for the big close button and taps it, nothing else.
  if (framework::AdsInterop::isFullscreenAdVisible()) {
    GameObject* close = FindByPath(kAdCloseButton);
    auto* button = close ? close->GetComponent<platform::Button>() : nullptr;
    if (Usable(close) && button && button->interactable) {
      Press(close, false);
      next_think_ = now + kScreenTapInterval;
    } else {
      next_think_ = now + 0.1;
    }
    return;
  }

  GameObject* target = nullptr;
  bool in_cafe = false;
  switch (scene) {
    case game::Scenes::StartMenu:
      target = ChooseInMenu();
      break;
    case game::Scenes::Map:
      target = ChooseOnMap();
      break;
    case game::Scenes::Catalog:
      target = ChooseInCatalog();
      break;
    case game::Scenes::PlayGround:
      target = ChooseOnResults();
      if (!target) {
        target = ChooseInCafe();
        in_cafe = true;
      }
      break;
    default:
      break;
  }
  if (!target) {
    next_think_ = now + 0.1;
    return;
  }
  Press(target, in_cafe);
  next_think_ = now + (in_cafe ? ReactionTime() : kScreenTapInterval + ReactionTime());
}

GameObject* Autoplay::ChooseInMenu() {
  GameObject* play = FindByPath("PlayButton");
  return Usable(play) ? play : nullptr;
}

GameObject* Autoplay::ChooseOnMap() {
  // The map takes a tap only once its cutscene waits for one.
  const game::MapController* map = game::MapController::Instance();
  if (map && map->IsAnimating()) return nullptr;
  GameObject* background = FindByPath("Background");
  return Usable(background) ? background : nullptr;
}

GameObject* Autoplay::ChooseOnResults() {
  const game::FinalScreen* results = game::FinalScreen::Instance();
  if (!results || !Usable(results->buttons_group.Get())) {
    shopped_ = false;  // a day is running: its results may send the bot shopping again
    return nullptr;
  }
  if (options_.shop && !shopped_) {
    const game::ButtonController* catalog = results->catalog_btn.Get();
    if (catalog && catalog->is_enabled && Usable(catalog->gameObject())) {
      shopped_ = true;
      return catalog->gameObject();
    }
  }
  if (GameObject* next = results->next_day_btn.Get(); Usable(next)) return next;
  if (GameObject* again = results->restart_btn.Get(); Usable(again)) return again;
  return nullptr;
}

GameObject* Autoplay::ChooseInCatalog() {
  GameObject* back = FindByPath("PlayButton");
  if (!options_.shop) return Usable(back) ? back : nullptr;
  if (const game::CatalogTutorial* tour = game::CatalogTutorial::Instance();
      tour && tour->IsActive()) {
    // The tour asks for its own taps, one step at a time.
    const auto& steps = tour->step_click_objects;
    if (tour->current_step >= 0 && tour->current_step < static_cast<int>(steps.size())) {
      GameObject* step = steps[tour->current_step].Get();
      return Usable(step) ? step : nullptr;
    }
    return nullptr;
  }
  const game::CatalogContrloller* catalog = game::CatalogContrloller::Instance();
  if (!catalog) return Usable(back) ? back : nullptr;
  // Greedy: the cheapest upgrade the bank can pay for, on whichever page it is.
  const std::vector<platform::Handle<game::CatalogItem>>* pages[] = {
      &catalog->rollers, &catalog->tables,        &catalog->chairs,
      &catalog->chefs,   &catalog->entertainmnts, &catalog->decorations};
  const int bank = game::MoneyController::BankMoney();
  const game::CatalogItem* cheapest = nullptr;
  size_t cheapest_page = 0;
  for (size_t page = 0; page < std::size(pages); ++page) {
    for (const auto& h : *pages[page]) {
      const game::CatalogItem* item = h.Get();
      if (!item || !item->enabled() || item->bought() || item->price > bank) continue;
      if (!cheapest || item->price < cheapest->price) {
        cheapest = item;
        cheapest_page = page;
      }
    }
  }
  if (!cheapest) return Usable(back) ? back : nullptr;
  if (GameObject* buy = cheapest->button.Get(); Usable(buy)) return buy;
  if (cheapest_page < catalog->bookmarks.size()) {
    GameObject* tab = catalog->bookmarks[cheapest_page].Get();
    if (Usable(tab)) return tab;
  }
  return nullptr;
}

GameObject* Autoplay::ChooseInCafe() {
  game::PlaygroundController* pc = game::PlaygroundController::Instance();
  if (!pc || !pc->IsGameReady() || pc->IsGameOver()) return nullptr;
  // A child listens while the first day's voice explains, then does what it asked.
  if (pc->IsHintActive() && pc->playHintSound.IsRunning()) return nullptr;
  const float skill = options_.skill;
  const bool careless = Random01() < 0.5f * (1.f - skill);

  // Lists kept between looks: the bot looks every few frames and allocates nothing for it.
  std::vector<Choice>& choices = choices_;
  std::vector<Table*>& free_tables = free_tables_;
  choices.clear();
  free_tables.clear();
  for (const auto& h : pc->tables)
    if (Table* t = h.Get(); t && Usable(t->gameObject()) && t->state == TableState::FREE)
      free_tables.push_back(t);
  const std::vector<Customer*> line = pc->arrivals().WaitingTableCustomers();

  // Seating needs no waiter: a guest, then a free table.
  if (!free_tables.empty()) {
    if (Customer* selected = pc->GetSelectedCastomer();
        selected && selected->state == CustomerState::WAITING_TABLE) {
      Table* table = careless ? free_tables[random_() % free_tables.size()] : free_tables.front();
      return table->gameObject();
    }
    // Only a guest who stands in line and can be seen takes a tap; the one who has waited
    // longest, at the front, is the most impatient.
    std::vector<Customer*>& visible = visible_;
    visible.clear();
    for (Customer* c : line) {
      Vec2 p;
      std::string unused;
      if (c->state == CustomerState::WAITING_TABLE && Usable(c->gameObject()) &&
          TapPoint(*c->gameObject(), p, unused) && OnScreen(p))
        visible.push_back(c);
    }
    if (!visible.empty()) {
      Customer* guest = careless ? visible[random_() % visible.size()] : visible.front();
      choices.push_back({guest->gameObject(), Score(Job::SeatGuest, {})});
    }
  }

  AddWaiterJobs(*pc, free_tables.empty() && !line.empty());
  if (choices.empty()) return nullptr;
  if (careless) return choices[random_() % choices.size()].target;
  return std::max_element(choices.begin(), choices.end(),
                          [](const Choice& a, const Choice& b) { return a.score < b.score; })
      ->target;
}

void Autoplay::AddWaiterJobs(game::PlaygroundController& pc, bool crowded) {
  game::Waiter* waiter = game::Waiter::Instance();
  if (!waiter || waiter->IsMoving()) return;
  std::vector<Choice>& choices = choices_;
  const Vec3 at = waiter->transform().position();
  std::vector<game::Dish*>& held = held_;
  held.clear();
  for (const auto& hand : waiter->hands_dishes)
    if (hand.is_busy && hand.dish.Get()) held.push_back(hand.dish.Get());
  auto holds = [&held](const Customer* c) {
    return std::any_of(held.begin(), held.end(),
                       [c](const game::Dish* d) { return d->CompareDish(c->target_dish.sprite); });
  };
  // Seated guests waiting for their food; those whose dish is not yet in hand are hungry.
  std::vector<const Customer*>& ordering = ordering_;
  std::vector<const Customer*>& hungry = hungry_;
  ordering.clear();
  hungry.clear();
  for (const auto& th : pc.tables) {
    Table* table = th.Get();
    if (!table || !Usable(table->gameObject())) continue;
    const float distance = Distance(at, table->transform().position());
    if (table->state == TableState::CLEANING) {
      choices.push_back({table->gameObject(),
                         Score(Job::ClearTable,
                               {.distance = distance, .money = table->money, .crowded = crowded})});
      continue;
    }
    for (const auto& ch : table->customers) {
      const Customer* c = ch.Get();
      if (!c) continue;
      if (c->state == CustomerState::WAITING_WAITER) {
        choices.push_back(
            {table->gameObject(), Score(Job::TakeOrder, {.distance = distance, .guest = c})});
      } else if (c->state == CustomerState::WAITING_ORDER) {
        ordering.push_back(c);
        if (holds(c))
          choices.push_back(
              {table->gameObject(), Score(Job::Serve, {.distance = distance, .guest = c})});
        else
          hungry.push_back(c);
      }
    }
  }
  if (waiter->CanTakeDish()) {
    for (const auto& ph : pc.kitchen().bar_places) {
      game::BarPlace* place = ph.Get();
      if (!place || !Usable(place->gameObject()) || !place->CanTakeFromBar()) continue;
      const game::Dish* dish = place->GetDish();
      if (!dish) continue;
      const auto wants = std::find_if(hungry.begin(), hungry.end(), [dish](const Customer* c) {
        return dish->CompareDish(c->target_dish.sprite);
      });
      if (wants != hungry.end())
        choices.push_back(
            {place->gameObject(),
             Score(Job::FetchDish,
                   {.distance = Distance(at, place->transform().position()), .guest = *wants})});
    }
  }
  // A dish nobody waits for any more only fills a hand.
  const bool unwanted = std::any_of(held.begin(), held.end(), [&ordering](const game::Dish* d) {
    return std::none_of(ordering.begin(), ordering.end(),
                        [d](const Customer* c) { return d->CompareDish(c->target_dish.sprite); });
  });
  if (unwanted) {
    if (GameObject* basket = FindByPath("Cafe/Wastebasket"); Usable(basket))
      choices.push_back(
          {basket,
           Score(Job::DropDishes, {.distance = Distance(at, basket->transform().position())})});
  }
}

void Autoplay::Press(GameObject* target, bool may_slip) {
  Vec2 screen;
  std::string error;
  if (!TapPoint(*target, screen, error)) return;
  std::string name = target->name();
  if (may_slip && Random01() < 0.3f * (1.f - options_.skill)) {
    // A slip lands a finger's width or two away, where it may hit something else or nothing.
    const float reach = 0.06f * static_cast<float>(platform::Screen::height());
    const float angle = 6.2831853f * Random01();
    const float length = reach * (1.f + Random01());
    screen.x += std::cos(angle) * length;
    screen.y += std::sin(angle) * length;
    name = "miss";
  }
  screen.x = std::clamp(screen.x, 0.f, static_cast<float>(platform::Screen::width() - 1));
  screen.y = std::clamp(screen.y, 0.f, static_cast<float>(platform::Screen::height() - 1));
  game::RoundTrace::Emit("bot",
                         {{"event", "tap"}, {"target", name}, {"x", screen.x}, {"y", screen.y}});
  platform::Input::InjectTouch(kBotFinger, platform::TouchAction::Down, screen);
  pressed_at_ = screen;
  release_pending_ = true;
}

}  // namespace app
