// Skeletal animation cost: 20 walkers, each with its own animation state (walking, idling and
// cross-fading between the two), updated, posed and drawn per frame on the offscreen software
// renderer. "allocs_per_frame" counts heap allocations once warm.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"

#include "alloc_counter.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr int kWidth = 1920, kHeight = 1080, kSkeletons = 20;

// A non-empty ROLLERCAFE_ASSETS wins. Otherwise the path is worked out from the running program:
// <build>/bench/skeleton_bench gives <build>/assets. If the link cannot be read, the path is empty
// and the result is the relative "assets".
std::string AssetsRoot() {
  const char* env = std::getenv("ROLLERCAFE_ASSETS");
  if (env && *env) return env;
  std::error_code ec;
  return (fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets").string();
}

struct Scene {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Renderer> renderer;
  std::vector<SkeletonAnimation*> walkers;
  int frame = 0;

  Scene() {
    EngineOptions o;
    o.assets_root = AssetsRoot();
    o.persistent_prefs = false;
    // Each frame advances by a fixed 1/60 s, so the animation work does not depend on how fast the
    // benchmark runs.
    o.clock = std::make_unique<SimulatedClock>(1.0 / 60.0);
    engine = std::make_unique<Engine>(std::move(o));
    Screen::SetSize(kWidth, kHeight);
    renderer = Renderer::CreateOffscreen(kWidth, kHeight);
    Renderer::SetCurrent(renderer.get());
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->isMain = true;
    cam->transform().SetLocalPosition({0, 0, -10});
    const char* skins[] = {"default", "blue", "pink"};
    for (int i = 0; i < kSkeletons; ++i) {
      GameObject* go = GameObject::Create("walker");
      // Two rows of ten: walker 13 lands in column 3 of the lower row, at x = -8 + 3 * 1.7 = -2.9,
      // y = -3.
      go->transform().SetLocalPosition({-8.f + (i % 10) * 1.7f, i < 10 ? 0.5f : -3.f, 0});
      auto* s = go->AddComponent<SkeletonAnimation>();
      s->skeletonData.SetPath("skeletons/walker");
      s->initialSkinName = skins[i % 3];
      s->animationName = i % 2 ? "walk" : "idle";
      s->defaultMix = 0.2f;
      walkers.push_back(s);
    }
    RenderSystem::Install(*engine);
    // Sixty frames take in the switches at frames 30 and 60, so the timed part starts after
    // cross-fades have already run.
    for (int i = 0; i < 60; ++i)
      Frame();  // rasterize, and grow every pool once
  }
  ~Scene() {
    renderer.reset();
    engine.reset();
  }
  void Frame() {
    // Every half second some walker switches, so mixing is always going on.
    if (++frame % 30 == 0) {
      // Walkers take turns: frame 30 picks index 1, frame 570 index 19, frame 600 wraps to index
      // 0.
      SkeletonAnimation* s = walkers[(frame / 30) % walkers.size()];
      TrackEntry* e = s->state()->GetCurrent(0);
      // With no current entry the walker is set to "walk".
      s->state()->SetAnimation(0, e && e->animationName() == "walk" ? "idle" : "walk", true);
    }
    engine->RunFrame();
  }
};

void BM_SkeletonFrame(benchmark::State& state) {
  Scene scene;
  // Read after the scene is built and warmed up, so neither counts towards the result.
  const uint64_t before = AllocationCount();
  for (auto _ : state)
    scene.Frame();
  ReportAllocsPerFrame(state, before);
  // The value from the final frame only, not an average.
  state.counters["drawn"] = RenderSystem::drawnLastFrame();
}
BENCHMARK(BM_SkeletonFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
