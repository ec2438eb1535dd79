// The cost of one engine frame with many live components or routines, and proof that a frame in
// steady state does not touch the heap: global operator new is replaced by a counting one, and
// "allocs_per_frame" is the number of allocations over the timed frames divided by their count.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "framework/runtime/next_frame_call.h"
#include "platform/core/engine.h"

#include "alloc_counter.h"

namespace {

using platform::Component;
using platform::Engine;
using platform::EngineOptions;
using platform::GameObject;
using platform::Routine;

constexpr int kWarmUpFrames = 100;

class Spinner : public Component {
  RC_COMPONENT(Spinner)

 public:
  uint64_t ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

Routine Forever(uint64_t* steps) {
  while (true) {
    ++*steps;
    co_yield nullptr;
  }
}

EngineOptions BenchOptions() {
  EngineOptions o;
  o.persistent_prefs = false;  // a simulated clock at 1/60 s, no files
  return o;
}

// Times RunFrame after the warm-up and reports the allocations the timed frames made.
void TimeFrames(benchmark::State& state, Engine& engine) {
  engine.RunFrames(kWarmUpFrames);
  const uint64_t before = AllocationCount();
  for (auto _ : state)
    engine.RunFrame();
  ReportAllocsPerFrame(state, before);
}

void BM_FrameWithComponents(benchmark::State& state) {
  Engine engine(BenchOptions());
  const int count = static_cast<int>(state.range(0));
  Spinner* last = nullptr;
  for (int i = 0; i < count; ++i)
    last = GameObject::Create("Spinner")->AddComponent<Spinner>();
  TimeFrames(state, engine);
  benchmark::DoNotOptimize(last->ticks);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRoutines(benchmark::State& state) {
  Engine engine(BenchOptions());
  const int count = static_cast<int>(state.range(0));
  auto* host = GameObject::Create("Host")->AddComponent<Spinner>();
  uint64_t steps = 0;
  for (int i = 0; i < count; ++i)
    host->StartCoroutine(Forever(&steps));
  TimeFrames(state, engine);
  benchmark::DoNotOptimize(steps);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The baseline for the next-frame queue: a frame with nothing in it.
void BM_EmptyFrame(benchmark::State& state) {
  Engine engine(BenchOptions());
  TimeFrames(state, engine);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kNanosecond);

// The queue's agent with nothing queued: its flush should be one atomic read.
void BM_NextFrameCallEmptyFlush(benchmark::State& state) {
  Engine engine(BenchOptions());
  framework::NextFrameCall::CheckAgent();
  TimeFrames(state, engine);
}
BENCHMARK(BM_NextFrameCallEmptyFlush)->Unit(benchmark::kNanosecond);

uint64_t g_calls = 0;
void CountCall() {
  ++g_calls;
}

// One action queued and run every frame, through the reused buffers.
void BM_NextFrameCallOneAction(benchmark::State& state) {
  Engine engine(BenchOptions());
  framework::NextFrameCall::CheckAgent();
  engine.RunFrames(kWarmUpFrames);
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    framework::NextFrameCall::Add(&CountCall);
    engine.RunFrame();
  }
  ReportAllocsPerFrame(state, before);
  benchmark::DoNotOptimize(g_calls);
}
BENCHMARK(BM_NextFrameCallOneAction)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
