// What the fade costs a frame while it covers the screen, and a whole switch between two small
// scenes behind a fade of no duration.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "framework/framework_runtime.h"
#include "framework/runtime/kry_settings.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/service_fade.h"
#include "platform/core/engine.h"
#include "platform/motion/motion_components.h"

#include "alloc_counter.h"

namespace {

using platform::Engine;
using platform::EngineOptions;

EngineOptions Options() {
  EngineOptions o;
  o.assets_root = RC_SOURCE_DIR "/assets";
  o.scenes_root = RC_SOURCE_DIR "/tests/fixtures/loader_scenes";
  o.persistent_prefs = false;
  return o;
}

void Boot(Engine& engine) {
  framework::RegisterFrameworkComponents();
  platform::RegisterMotionComponents();
  framework::KRYSettings::UseSettingsText(R"({"first_scene_name": "StartMenu"})", "bench");
  framework::InstallFrameworkHooks(engine);
  engine.Boot("Level");
  engine.RunFrames(10);
}

// A fade that never ends, so every timed frame steps it.
void BM_FrameWhileFading(benchmark::State& state) {
  Engine engine(Options());
  Boot(engine);
  framework::ServiceFade::FadeScreen(1, 1e9f, nullptr);
  engine.RunFrames(10);
  const uint64_t before = AllocationCount();
  for (auto _ : state)
    engine.RunFrame();
  ReportAllocsPerFrame(state, before);
}
BENCHMARK(BM_FrameWhileFading)->Unit(benchmark::kMicrosecond);

// One iteration: ask for the other scene and run frames until it is active and uncovered.
void BM_SwitchScene(benchmark::State& state) {
  Engine engine(Options());
  Boot(engine);
  const char* targets[] = {"Map", "Level"};
  int next = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    framework::SceneLoaderBase::SwitchToScene(targets[next], 0.f);
    next ^= 1;
    while (framework::SceneLoaderBase::IsLoadingLevel()) {
      engine.RunFrame();
      ++frames;
    }
  }
  state.counters["frames_per_switch"] =
      benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SwitchScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
