// The cost of laying out and drawing a screen of UI, and proof that a UI frame in steady state
// does not touch the heap: global operator new is replaced by a counting one, and
// "allocs_per_frame" is the number of allocations over the timed frames divided by their count.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include "alloc_counter.h"

namespace {

using namespace platform;

constexpr int kWarmUpFrames = 100;

// The built assets beside the program (for the fonts): <build>/bench/ui_bench -> <build>/assets.
std::string AssetsRoot() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("assets") : (exe.parent_path().parent_path() / "assets").string();
}

EngineOptions BenchOptions() {
  EngineOptions o;
  o.assets_root = AssetsRoot();
  o.persistent_prefs = false;  // a simulated clock at 1/60 s, no files
  return o;
}

// A scaled 1920x1080 canvas with `count` buttons in a grid, each an image with a label. With
// `art`, the images show the rounded button art, nine-sliced or (`sliced` false) stretched.
void BuildScreen(int count, bool art = false, bool sliced = false) {
  std::shared_ptr<Sprite> button_art;
  if (art) {
    button_art = Sprite::Load("art/demo/button");
    if (!sliced && button_art) button_art->SetBorder({});
  }
  GameObject* go = GameObject::Create("Canvas");
  go->AddComponent<Canvas>();
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  go->AddComponent<GraphicRaycaster>();
  for (int i = 0; i < count; ++i) {
    GameObject* b = GameObject::Create("Button", go);
    RectTransform* rt = RectTransform::Of(b);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(
        {static_cast<float>(i % 10) * 190, static_cast<float>(i / 10 % 10) * 100});
    rt->SetSizeDelta({180, 90});
    auto* image = b->AddComponent<Image>();
    if (button_art)
      image->sprite = AssetRef<Sprite>(button_art);
    else
      image->color = {0.9f, 0.6f, 0.2f, 1};
    b->AddComponent<Button>();
    GameObject* l = GameObject::Create("Label", b);
    RectTransform* lrt = RectTransform::Of(l);
    lrt->SetAnchorMin({0, 0});
    lrt->SetAnchorMax({1, 1});
    lrt->SetSizeDelta({0, 0});
    auto* text = l->AddComponent<Text>();
    text->text = "Item " + std::to_string(i);
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
  }
}

void Report(benchmark::State& state, uint64_t before, int count) {
  ReportAllocsPerFrame(state, before);
  state.SetItemsProcessed(state.iterations() * count);
}

// Whole frames drawn into an offscreen renderer: layout, the world (nothing) and the canvas.
void DrawFrames(benchmark::State& state, bool art, bool sliced) {
  Engine engine(BenchOptions());
  RegisterUiComponents();
  auto renderer = Renderer::CreateOffscreen(1920, 1080);
  Renderer::SetCurrent(renderer.get());
  RenderSystem::Install(engine);
  const int count = static_cast<int>(state.range(0));
  BuildScreen(count, art, sliced);
  engine.RunFrames(kWarmUpFrames);
  const uint64_t before = AllocationCount();
  for (auto _ : state)
    engine.RunFrame();
  Report(state, before, count);
  engine.on_render = nullptr;
}

void BM_UiFrameDrawn(benchmark::State& state) {
  DrawFrames(state, false, false);
}
BENCHMARK(BM_UiFrameDrawn)->Arg(0)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same with the button art: range(1) 1 draws it nine-sliced, 0 stretched.
void BM_UiFrameDrawnArt(benchmark::State& state) {
  DrawFrames(state, true, state.range(1) != 0);
}
BENCHMARK(BM_UiFrameDrawnArt)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond);

// The layout pass alone (what every raycast and every drawing starts with).
void BM_UiLayoutPass(benchmark::State& state) {
  Engine engine(BenchOptions());
  RegisterUiComponents();
  const int count = static_cast<int>(state.range(0));
  BuildScreen(count);
  engine.RunFrames(kWarmUpFrames);
  const uint64_t before = AllocationCount();
  for (auto _ : state)
    Canvas::ForceUpdateCanvases();
  Report(state, before, count);
}
BENCHMARK(BM_UiLayoutPass)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
