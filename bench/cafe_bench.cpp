// The cafe at its busiest: the real PlayGround scene at the top table level, the kitchen cooking
// three orders, dishes on the bar, the waiter rolling from job to job (sent by taps through the
// input queue) and coin bursts flying to the register. BM_CafeFrameLogic times a frame of logic
// (nothing drawn), BM_CafeFrameDrawn the same with drawing at 1920x1080 on the offscreen
// software renderer. Between timed frames, untimed, the round is kept busy: a table to clear,
// a dish to fetch or throw away, a new order, the day's clock held back from its end; what
// that costs is "event_allocs_per_event". The timed frames still hold the round's own events
// (a dish cooked, the waiter arriving, a coin taking off): "allocs_per_frame" is the mean over
// them, "allocating_frames" the share of frames that allocate at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_runner.h"
#include "app/tap_steps.h"
#include "framework/runtime/kry_settings.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/frame/playground_controller.h"
#include "game/round/bar_place.h"
#include "game/round/coins.h"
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
#include "sdl_alloc_counter.h"

namespace {

using platform::Engine;
using platform::GameObject;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kOrders = 3;

// The built assets beside the program: <build>/bench/cafe_bench -> <build>/assets.
std::string AssetsRoot() {
  const char* env = std::getenv("ROLLERCAFE_ASSETS");
  if (env && *env) return env;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("assets") : (exe.parent_path().parent_path() / "assets").string();
}

// The game booted as the program boots it, straight into the cafe at the top table level.
struct Cafe {
  std::unique_ptr<platform::Renderer> renderer;
  std::unique_ptr<Engine> engine;
  game::PlaygroundController* pc = nullptr;
  game::Waiter* waiter = nullptr;
  int next_job = 0;
  uint64_t events = 0, event_allocs = 0, reloads = 0;

  bool Boot(benchmark::State& state) {
    platform::EngineOptions o;
    o.assets_root = AssetsRoot();
    o.persistent_prefs = false;  // a simulated clock at 1/60 s, no files
    engine = std::make_unique<Engine>(std::move(o));
    engine->log().SetEchoToStderr(false);
    platform::Screen::SetSize(kWidth, kHeight);
    renderer = platform::Renderer::CreateOffscreen(kWidth, kHeight);
    platform::Renderer::SetCurrent(renderer.get());
    app::InstallGame(*engine);
    platform::PlayerPrefs::SetInt(
        game::CatalogContrloller::GetSaveKey(game::CatalogUpgradeType::TABLE), 3);
    framework::KRYSettings::OverrideFirstScene("PlayGround");
    engine->Boot("InitScene");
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
      KeepBusy();
      engine->RunFrame();
    }
    return true;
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
  void KeepBusy() {
    const uint64_t before = AllocationCount();
    bool acted = false;
    if (game::PlaygroundController::Instance() != pc || game::Waiter::Instance() != waiter) {
      ++reloads;
      pc = game::PlaygroundController::Instance();
      waiter = game::Waiter::Instance();
      if (!pc || !waiter) return;
    }
    if (auto* clock = game::TimeController::Instance(); clock && clock->timer > 60) {
      clock->timer = 30;
      acted = true;
    }
    if (pc->order_dishes.size() < kOrders && pc->dishes.size() < pc->bar_places.size()) {
      pc->AddOrder(pc->GetRandomFood(), nullptr);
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
          for (const auto& h : pc->bar_places)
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
    if (acted) {
      ++events;
      event_allocs += AllocationCount() - before;
    }
  }
};

void Frames(benchmark::State& state, bool drawn) {
  Cafe cafe;
  if (!cafe.Boot(state)) return;
  if (drawn) {
    // Drawn for a while first, so every piece of art has its texture before timing.
    platform::RenderSystem::Install(*cafe.engine);
    for (int i = 0; i < 60 * 20; ++i) {
      cafe.KeepBusy();
      cafe.engine->RunFrame();
    }
  }
  cafe.engine->RunFrames(10);
  // RC_BENCH_SHOT=file.png saves the busy cafe as drawn, to see what is measured.
  if (const char* shot = std::getenv("RC_BENCH_SHOT"); drawn && shot && *shot)
    cafe.renderer->SavePng(shot);
  cafe.events = cafe.event_allocs = 0;
  CountSdlAllocations();
  uint64_t sdl_allocs = 0;
  uint64_t frame_allocs = 0, allocating_frames = 0, most = 0, moving = 0, cooking = 0, on_bar = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cafe.KeepBusy();
    moving += cafe.waiter->IsMoving();
    cooking += cafe.pc->order_dishes.size();
    for (const auto& h : cafe.pc->bar_places)
      if (const game::BarPlace* p = h.Get()) on_bar += p->dish_exist;
    state.ResumeTiming();
    const uint64_t before = AllocationCount(), sdl_before = g_sdl_allocations;
    cafe.engine->RunFrame();
    const uint64_t n = AllocationCount() - before;
    sdl_allocs += g_sdl_allocations - sdl_before;
    frame_allocs += n;
    allocating_frames += n > 0;
    most = std::max(most, n);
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

}  // namespace

BENCHMARK_MAIN();
