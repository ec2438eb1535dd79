// The cafe at its busiest: the real PlayGround scene at the top table level, the kitchen cooking
// three orders, dishes on the bar, the waiter rolling from job to job (sent by taps through the
// input queue) and coin bursts flying to the register. BM_CafeFrameLogic times a frame of logic
// (nothing drawn), BM_CafeFrameDrawn the same with drawing at 1920x1080 on the offscreen
// software renderer. Between timed frames, untimed, the round is kept busy: a table to clear,
// a dish to fetch or throw away, a new order, the day's clock held back from its end; what
// that costs is "event_allocs_per_event". The timed frames still hold the round's own events
// (a dish cooked, the waiter arriving, a coin taking off): "allocs_per_frame" is the mean over
// them, "allocating_frames" the share of frames that allocate at all.
//
// BM_CafeFullHouse* is the same cafe full of guests (day 11, the parrot's entertainment level):
// every table taken, a full waiting line at the door, the kitchen cooking their orders. Between
// timed frames the line is topped up, the front group is seated at a table that comes free, and
// the idle waiter gets his next job by taps, as a quick player would give it: serve a dish he
// holds, clear a table, take an order, fetch a dish someone waits for, throw away one nobody
// wants. The guests' own steps (walking, sitting down, choosing, eating, paying, giving up and
// leaving) fall in the timed frames. RC_BENCH_BY_EVENT=1 prints the timed frames' allocations
// by the round's events in them (frame_events.h); the tally slows such a run, so its times do
// not count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_runner.h"
#include "app/tap_steps.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/round/bar_place.h"
#include "game/round/coins.h"
#include "game/round/customer.h"
#include "game/round/dish.h"
#include "game/round/playground_controller.h"
#include "game/round/round_trace.h"
#include "game/round/table.h"
#include "game/round/time_controller.h"
#include "game/round/waiter.h"
#include "game/upgrades/catalog_contrloller.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"

#include "alloc_counter.h"
#include "cafe_boot.h"
#include "frame_events.h"
#include "sdl_alloc_counter.h"

namespace {

using platform::Engine;
using platform::GameObject;

constexpr int kOrders = 3;
// Groups in the waiting line of the full house: its slots from the door to the screen's edge.
constexpr size_t kLine = 4;

// The game booted as the program boots it, straight into the cafe at the top table level.
struct Cafe {
  std::unique_ptr<platform::Renderer> renderer;
  std::unique_ptr<Engine> engine;
  game::PlaygroundController* pc = nullptr;
  game::Waiter* waiter = nullptr;
  int next_job = 0;
  uint64_t events = 0, event_allocs = 0, reloads = 0;

  bool full_house = false;

  bool Boot(benchmark::State& state) {
    bench::BootedGame g = bench::BootGame("PlayGround", [this] {
      platform::PlayerPrefs::SetInt(
          game::CatalogContrloller::GetSaveKey(game::CatalogUpgradeType::TABLE), 3);
      if (!full_house) return;
      platform::PlayerPrefs::SetInt(
          game::CatalogContrloller::GetSaveKey(game::CatalogUpgradeType::ENTERTAINMENT), 3);
      platform::PlayerPrefs::SetInt("CURRENT_LEVEL", 10);
    });
    renderer = std::move(g.renderer);
    engine = std::move(g.engine);
    for (int i = 0; i < 60 * 20 && !Ready(); ++i)
      engine->RunFrame();
    if (!Ready()) {
      state.SkipWithError("the cafe did not open within 20 s");
      return false;
    }
    pc = game::PlaygroundController::Instance();
    waiter = game::Waiter::Instance();
    int active = 0;
    for (const auto& t : pc->tables)
      if (const game::Table* table = t.Get(); table && table->gameObject()->activeInHierarchy())
        ++active;
    state.counters["tables"] = active;
    // Warm: every kind of job done once, so first-use costs are behind us.
    for (int i = 0; i < 60 * 30; ++i) {
      Step();
      engine->RunFrame();
    }
    return true;
  }

  // Between two frames: the day's clock held back from its end, then the round kept busy.
  void Step() {
    if (!Current()) return;
    const uint64_t before = AllocationCount();
    bool acted = false;
    if (auto* clock = game::TimeController::Instance(); clock && clock->timer > 60) {
      clock->timer = 30;
      acted = true;
    }
    acted = (full_house ? KeepFull() : KeepBusy()) || acted;
    if (acted) {
      ++events;
      event_allocs += AllocationCount() - before;
    }
  }

  static bool Ready() {
    const auto* pc = game::PlaygroundController::Instance();
    return pc && pc->IsGameReady() && game::Waiter::Instance() &&
           !framework::SceneLoaderBase::IsLoadingLevel();
  }

  void Tap(GameObject* go) {
    platform::Vec2 screen;
    std::string error;
    if (!go || !app::TapPoint(*go, screen, error)) return;
    app::Tap(screen, [this] {
      engine->RunFrame();
      return true;
    });
  }

  // The next job for an idle waiter, in turn: clear a table (its coins fly), fetch a dish
  // from the bar, another, throw both away. Keeps the kitchen's orders and the day going.
  bool KeepBusy() {
    bool acted = false;
    if (pc->kitchen().order_dishes.size() < kOrders &&
        pc->kitchen().dishes.size() < pc->kitchen().bar_places.size()) {
      pc->AddOrder(pc->kitchen().GetRandomFood(), nullptr);
      acted = true;
    }
    if (!waiter->IsMoving()) {
      acted = true;
      switch (next_job++ % 4) {
        case 0: {
          for (size_t i = 0; i < pc->tables.size(); ++i) {
            game::Table* t = pc->tables[(next_job + i) % pc->tables.size()].Get();
            if (!t || !t->gameObject()->activeInHierarchy()) continue;
            if (t->state == game::TableState::FREE) {
              t->SetState(game::TableState::CLEANING);
              t->AddMoney(12);
            }
            Tap(t->gameObject());
            break;
          }
          break;
        }
        case 1:
        case 2:
          for (const auto& h : pc->kitchen().bar_places)
            if (game::BarPlace* p = h.Get(); p && p->dish_exist) {
              Tap(p->gameObject());
              break;
            }
          break;
        default:
          Tap(app::FindByPath("Cafe/Wastebasket"));
          break;
      }
    }
    return acted;
  }

  // The full house: the line topped up, a free table given to the front group, the idle
  // waiter's next job.
  bool KeepFull() {
    bool acted = false;
    if (pc->arrivals().WaitingTableCustomers().size() < kLine) {
      pc->arrivals().SpawnCustomer();
      acted = true;
    }
    game::Customer* front = nullptr;
    for (const auto& h : pc->arrivals().customers)
      if (game::Customer* c = h.Get(); c && c->State() == game::CustomerState::WAITING_TABLE) {
        front = c;
        break;
      }
    game::Table* free = FirstTable([](const game::Table& t) {
      return t.state == game::TableState::FREE && t.customers.empty();
    });
    if (front && free) {
      Tap(front->gameObject());
      Tap(free->gameObject());
      acted = true;
    }
    if (!waiter->IsMoving()) {
      if (GameObject* job = NextJob()) {
        Tap(job);
        acted = true;
      }
    }
    return acted;
  }

  bool Current() {
    if (game::PlaygroundController::Instance() == pc && game::Waiter::Instance() == waiter)
      return pc && waiter;
    ++reloads;
    pc = game::PlaygroundController::Instance();
    waiter = game::Waiter::Instance();
    return pc && waiter;
  }

  template <typename Test>
  game::Table* FirstTable(Test test) const {
    for (const auto& h : pc->tables)
      if (game::Table* t = h.Get(); t && t->gameObject()->activeInHierarchy() && test(*t)) return t;
    return nullptr;
  }

  // A seated guest in `state` at the table, or null.
  static game::Customer* SeatedIn(const game::Table& t, game::CustomerState state) {
    for (const auto& h : t.customers)
      if (game::Customer* c = h.Get(); c && c->State() == state) return c;
    return nullptr;
  }

  bool Holds() const { return waiter->hands_dishes[0].is_busy || waiter->hands_dishes[1].is_busy; }

  // Whether a seated guest waits for this food and the waiter does not carry it yet.
  bool Wanted(const game::Dish& dish) const {
    return FirstTable([&](const game::Table& t) {
             const game::Customer* c = SeatedIn(t, game::CustomerState::WAITING_ORDER);
             return c && c->target_dish.sprite.path() == dish.dish_sprite.sprite.path() &&
                    !waiter->HasDish(c->target_dish.sprite);
           }) != nullptr;
  }

  GameObject* NextJob() const {
    using game::CustomerState;
    if (game::Table* t = FirstTable([&](const game::Table& t) {
          const game::Customer* c = SeatedIn(t, CustomerState::WAITING_ORDER);
          return c && waiter->HasDish(c->target_dish.sprite);
        }))
      return t->gameObject();
    if (game::Table* t =
            FirstTable([](const game::Table& t) { return t.state == game::TableState::CLEANING; }))
      return t->gameObject();
    if (!Holds())
      if (game::Table* t = FirstTable([](const game::Table& t) {
            return SeatedIn(t, CustomerState::WAITING_WAITER) != nullptr;
          }))
        return t->gameObject();
    if (waiter->CanTakeDish())
      for (const auto& h : pc->kitchen().bar_places)
        if (game::BarPlace* p = h.Get();
            p && p->dish_exist && p->canTakeFromBar && p->GetDish() && Wanted(*p->GetDish()))
          return p->gameObject();
    if (Holds()) return app::FindByPath("Cafe/Wastebasket");
    return nullptr;
  }
};

void Frames(benchmark::State& state, bool drawn, bool full_house = false) {
  Cafe cafe;
  cafe.full_house = full_house;
  if (!cafe.Boot(state)) return;
  if (drawn) {
    // Drawn for a while first, so every piece of art has its texture before timing.
    platform::RenderSystem::Install(*cafe.engine);
    for (int i = 0; i < 60 * 20; ++i) {
      cafe.Step();
      cafe.engine->RunFrame();
    }
  }
  cafe.engine->RunFrames(10);
  // RC_BENCH_SHOT=file.png saves the busy cafe as drawn, to see what is measured.
  if (const char* shot = std::getenv("RC_BENCH_SHOT"); drawn && shot && *shot)
    cafe.renderer->SavePng(shot);
  // RC_BENCH_BY_EVENT=1: the traced run that puts each frame's allocations down to its events.
  const char* by_event_env = std::getenv("RC_BENCH_BY_EVENT");
  const bool by_event = by_event_env && *by_event_env == '1';
  bench::FrameEvents frame_events;
  bench::AllocsByEvent allocs_by_event;
  if (by_event) frame_events.Listen();
  cafe.events = cafe.event_allocs = 0;
  CountSdlAllocations();
  uint64_t sdl_allocs = 0;
  uint64_t frame_allocs = 0, allocating_frames = 0, most = 0, moving = 0, cooking = 0, on_bar = 0;
  uint64_t seated = 0, in_line = 0, busy_tables = 0, full_frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cafe.Step();
    if (by_event) frame_events.count = 0;  // the untimed step's events are not the frame's
    moving += cafe.waiter->IsMoving();
    cooking += cafe.pc->kitchen().order_dishes.size();
    for (const auto& h : cafe.pc->kitchen().bar_places)
      if (const game::BarPlace* p = h.Get()) on_bar += p->dish_exist;
    if (full_house) {
      int busy = 0, tables = 0;
      for (const auto& h : cafe.pc->tables)
        if (const game::Table* t = h.Get(); t && t->gameObject()->activeInHierarchy()) {
          ++tables;
          busy += t->state == game::TableState::BUSY;
          seated += t->customers.size();
        }
      const size_t line = cafe.pc->arrivals().WaitingTableCustomers().size();
      busy_tables += busy;
      in_line += line;
      full_frames += busy == tables && line >= kLine;
    }
    state.ResumeTiming();
    const uint64_t before = AllocationCount(), sdl_before = g_sdl_allocations;
    cafe.engine->RunFrame();
    const uint64_t n = AllocationCount() - before;
    sdl_allocs += g_sdl_allocations - sdl_before;
    frame_allocs += n;
    allocating_frames += n > 0;
    most = std::max(most, n);
    if (by_event) {
      state.PauseTiming();
      allocs_by_event.Add(frame_events, n);
      state.ResumeTiming();
    }
  }
  if (by_event) {
    frame_events.Stop();
    allocs_by_event.Print(full_house ? "full house" : "busy cafe");
  }
  const auto per_frame = [&](uint64_t n) {
    return static_cast<double>(n) / static_cast<double>(state.iterations());
  };
  state.counters["allocs_per_frame"] = per_frame(frame_allocs);
  // SDL's own, with malloc: mostly the software renderer's temporary surfaces.
  state.counters["sdl_allocs_per_frame"] = per_frame(sdl_allocs);
  state.counters["allocating_frames"] = per_frame(allocating_frames);
  state.counters["most_allocs_in_a_frame"] = static_cast<double>(most);
  state.counters["waiter_moving"] = per_frame(moving);
  state.counters["orders_cooking"] = per_frame(cooking);
  state.counters["dishes_on_bar"] = per_frame(on_bar);
  if (full_house) {
    state.counters["guests_seated"] = per_frame(seated);
    state.counters["groups_in_line"] = per_frame(in_line);
    state.counters["tables_busy"] = per_frame(busy_tables);
    state.counters["full_house_frames"] = per_frame(full_frames);
  }
  state.counters["reloads"] = static_cast<double>(cafe.reloads);
  state.counters["events"] = static_cast<double>(cafe.events);
  state.counters["event_allocs_per_event"] =
      cafe.events ? static_cast<double>(cafe.event_allocs) / static_cast<double>(cafe.events) : 0;
  cafe.engine->on_render = nullptr;
}

void BM_CafeFrameLogic(benchmark::State& state) {
  Frames(state, false);
}
BENCHMARK(BM_CafeFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_CafeFrameDrawn(benchmark::State& state) {
  Frames(state, true);
}
// A few hundred frames at least, so the round's events come round more than once.
BENCHMARK(BM_CafeFrameDrawn)->MinTime(5)->Unit(benchmark::kMicrosecond);

// Enough frames for the guests' visits (a minute or more each) to come round many times.
void BM_CafeFullHouseLogic(benchmark::State& state) {
  Frames(state, false, true);
}
BENCHMARK(BM_CafeFullHouseLogic)->MinTime(2)->Unit(benchmark::kMicrosecond);

void BM_CafeFullHouseDrawn(benchmark::State& state) {
  Frames(state, true, true);
}
BENCHMARK(BM_CafeFullHouseDrawn)->MinTime(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
