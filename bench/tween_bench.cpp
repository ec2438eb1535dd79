// The cost of a frame with many running tweens, and proof that stepping them does not touch the
// heap: "allocs_per_frame" counts allocations over the timed frames.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/motion/tween.h"
#include "platform/motion/tween_builders.h"

#include "alloc_counter.h"

namespace {

using platform::Engine;
using platform::EngineOptions;
using platform::GameObject;
using platform::LoopType;

// Half moves, half scales; endless yoyo loops so the count stays the same while timed.
void BM_FrameWithTweens(benchmark::State& state) {
  EngineOptions o;
  o.persistent_prefs = false;
  Engine engine(std::move(o));
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    platform::Transform& tr = GameObject::Create("Tweened")->transform();
    const float d = 0.5f + 0.001f * static_cast<float>(i);
    if (i % 2 == 0)
      platform::DoMove(tr, {10, 5, 0}, d).SetLoops(-1, LoopType::Yoyo);
    else
      platform::DoScale(tr, 2.f, d).SetLoops(-1, LoopType::Yoyo);
  }
  engine.RunFrames(100);
  const uint64_t before = AllocationCount();
  for (auto _ : state)
    engine.RunFrame();
  ReportAllocsPerFrame(state, before);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
