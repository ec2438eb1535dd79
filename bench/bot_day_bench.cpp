// A whole cafe day played by the bot, headless and without drawing, at 1/60 s frames: the
// program's headless run minus its trace. One iteration is one day, from the cafe's first
// frame (the start panel) to the day's end once the last guest has gone and every table is
// clear; booting the game, the results panel and the way to the next day are not timed. The
// bot taps through the touch queue as in `rollercafe --headless --autoplay`, so its own
// choosing is part of the cost.
//
// Counters: "frames" a day, "us_per_frame", the day's "result" (1 won), "guests" who came,
// "allocs_per_frame" over the day, and "peak_rss_mb" (getrusage: the whole process so
// far, the benchmark library included).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "app/autoplay.h"
#include "game/round/playground_controller.h"
#include "platform/core/prefs.h"

#include "alloc_counter.h"
#include "cafe_boot.h"
#include "frame_events.h"

namespace {

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// What the timed days added up to.
struct Days {
  uint64_t frames = 0, allocs = 0, guests = 0, won = 0, days = 0;
  double seconds = 0;
  // With RC_BENCH_BY_EVENT=1: each frame's allocations by its events (the tally's own work
  // falls in the timed days, so the times of such a run do not count).
  bench::FrameEvents events;
  bench::AllocsByEvent* by_event = nullptr;

  // Runs the cafe's day to its end (ten minutes of game time at most; a day is about two and
  // a half), timed.
  void Play(platform::Engine& engine, game::PlaygroundController& pc) {
    const uint64_t before = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    int n = 0;
    while (!pc.IsGameOver() && n < 60 * 600) {
      const uint64_t frame_before = AllocationCount();
      engine.RunFrame();
      ++n;
      if (by_event) by_event->Add(events, AllocationCount() - frame_before);
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocs += AllocationCount() - before;
    frames += n;
    won += pc.day_won;
    guests += pc.arrivals().customers_created;
    ++days;
  }

  void Report(benchmark::State& state) const {
    const double d = static_cast<double>(days), f = static_cast<double>(frames);
    state.counters["frames"] = f / d;
    state.counters["us_per_frame"] = seconds * 1e6 / f;
    state.counters["result"] = static_cast<double>(won) / d;
    state.counters["guests"] = static_cast<double>(guests) / d;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / f;
    state.counters["peak_rss_mb"] = PeakRssMb();
  }
};

// The cafe once it runs a day: after a load, or after the bot has left the results panel.
game::PlaygroundController* NextDay(platform::Engine& engine) {
  for (int i = 0; i < 60 * 120; ++i) {
    game::PlaygroundController* pc = game::PlaygroundController::Instance();
    if (pc && !pc->IsGameOver()) return pc;
    engine.RunFrame();
  }
  return nullptr;
}

// The first day of a run: a fresh game each time, so first uses (the guests' skeleton read,
// each sound decoded on its first play) fall in the day. state.range(0): the bot's skill in
// hundredths; state.range(1): the day (0-based).
void BM_BotPlaysTheFirstDayOfARun(benchmark::State& state) {
  const float skill = static_cast<float>(state.range(0)) / 100.f;
  const int day = static_cast<int>(state.range(1));
  Days days;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    bench::BootedGame g = bench::BootGame(
        "PlayGround", [day] { platform::PlayerPrefs::SetInt("CURRENT_LEVEL", day); }, seed++);
    game::PlaygroundController* pc = NextDay(*g.engine);
    if (!pc) {
      state.SkipWithError("the cafe did not load");
      return;
    }
    app::Autoplay::Start({.skill = skill});
    state.ResumeTiming();
    days.Play(*g.engine, *pc);
    state.PauseTiming();
    g = {};
    state.ResumeTiming();
  }
  days.Report(state);
}
BENCHMARK(BM_BotPlaysTheFirstDayOfARun)
    ->Args({70, 0})
    ->Args({100, 0})
    ->Args({100, 10})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Days in a row in one run, as the bot goes on from each results panel (the next day when
// won, a retry when lost); the first day is played untimed to warm up. state.range(0): skill.
void BM_BotPlaysDaysInARow(benchmark::State& state) {
  bench::BootedGame g = bench::BootGame("PlayGround", nullptr, 1);
  game::PlaygroundController* pc = NextDay(*g.engine);
  if (!pc) {
    state.SkipWithError("the cafe did not load");
    return;
  }
  app::Autoplay::Start({.skill = static_cast<float>(state.range(0)) / 100.f});
  Days warm, days;
  warm.Play(*g.engine, *pc);
  bench::AllocsByEvent by_event;
  const char* by_event_env = std::getenv("RC_BENCH_BY_EVENT");
  if (by_event_env && *by_event_env == '1') {
    days.events.Listen();
    days.by_event = &by_event;
  }
  for (auto _ : state) {
    state.PauseTiming();
    pc = NextDay(*g.engine);
    if (!pc) {
      state.SkipWithError("the bot did not go on to another day");
      return;
    }
    state.ResumeTiming();
    days.Play(*g.engine, *pc);
  }
  days.Report(state);
  if (days.by_event) {
    days.events.Stop();
    by_event.Print("days in a row");
  }
}
// RC_BENCH_DAYS=N plays N days in a row instead of 6 (for a profile of the days alone).
int DaysInARow() {
  const char* n = std::getenv("RC_BENCH_DAYS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 6;
}
BENCHMARK(BM_BotPlaysDaysInARow)
    ->Arg(70)
    ->Arg(100)
    ->Iterations(DaysInARow())
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
