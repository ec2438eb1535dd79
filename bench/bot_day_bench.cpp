// A whole cafe day played by the bot, headless and without drawing, at 1/60 s frames: the
// program's headless run minus its trace. One iteration is one day, from the cafe's first
// frame (the start panel) to the day's end once the last guest has gone and every table is
// clear; booting the game before it is not timed. The bot taps through the touch queue as in
// `rollercafe --headless --autoplay`, so its own choosing is part of the cost.
//
// Counters: "frames" a day, "us_per_frame", the day's "result" (1 won), "guests" who came,
// "allocs_per_frame" over the day, and "peak_rss_mb" (getrusage: the whole process so
// far, the benchmark library included).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>

#include "app/autoplay.h"
#include "game/frame/playground_controller.h"
#include "platform/core/prefs.h"

#include "alloc_counter.h"
#include "cafe_boot.h"

namespace {

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// state.range(0): the bot's skill in hundredths; state.range(1): the day (0-based).
void BM_BotPlaysADay(benchmark::State& state) {
  const float skill = static_cast<float>(state.range(0)) / 100.f;
  const int day = static_cast<int>(state.range(1));
  uint64_t frames = 0, allocs = 0, guests = 0, won = 0, seed = 1;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::BootedGame g = bench::BootGame(
        "PlayGround", [day] { platform::PlayerPrefs::SetInt("CURRENT_LEVEL", day); }, seed++);
    // InitScene's frame and the cafe's load: until the cafe's controller exists.
    for (int i = 0; i < 600 && !game::PlaygroundController::Instance(); ++i)
      g.engine->RunFrame();
    game::PlaygroundController* pc = game::PlaygroundController::Instance();
    if (!pc) {
      state.SkipWithError("the cafe did not load");
      return;
    }
    app::Autoplay::Start({.skill = skill});
    const uint64_t before = AllocationCount();
    int n = 0;
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    // Ten minutes of game time at most; a day is about two and a half.
    while (!pc->IsGameOver() && n < 60 * 600) {
      g.engine->RunFrame();
      ++n;
    }
    state.PauseTiming();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocs += AllocationCount() - before;
    frames += n;
    won += pc->day_won;
    guests += pc->customers_created;
    g = {};
    state.ResumeTiming();
  }
  const double days = static_cast<double>(state.iterations());
  state.counters["frames"] = static_cast<double>(frames) / days;
  state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
  state.counters["result"] = static_cast<double>(won) / days;
  state.counters["guests"] = static_cast<double>(guests) / days;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_BotPlaysADay)
    ->Args({70, 0})
    ->Args({100, 0})
    ->Args({100, 10})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
