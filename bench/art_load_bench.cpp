// What the art costs: every SVG under the built assets' resources/art read and rasterized at the
// density of a 1080-line and of a 2160-line screen (the scenes' camera: 108 and 216 pixels a
// unit), one by one and side by side (Sprite::Prepare), and reading alone (what loading a scene
// pays: art is rasterized when first drawn).
// Each iteration starts from a fresh engine, so nothing is cached between them. At 10 lines
// (a pixel a unit) the rasters are tiny: that figure is nearly all parsing the documents.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

std::string AssetsRoot() {
  const char* env = std::getenv("ROLLERCAFE_ASSETS");
  if (env && *env) return env;
  std::error_code ec;
  return (fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets").string();
}

// Resource paths ("art/cafe/room/floor") of every SVG under resources/art.
std::vector<std::string> ArtPaths(const std::string& root) {
  std::vector<std::string> paths;
  const fs::path resources = fs::path(root) / "resources";
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(resources / "art", ec))
    if (e.is_regular_file() && e.path().extension() == ".svg")
      paths.push_back(fs::relative(e.path(), resources).replace_extension().string());
  return paths;
}

struct Context {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Renderer> renderer;
  explicit Context(int height) {
    EngineOptions o;
    o.assets_root = AssetsRoot();
    o.persistent_prefs = false;
    engine = std::make_unique<Engine>(std::move(o));
    renderer = Renderer::CreateOffscreen(height * 16 / 9, height);
    Renderer::SetCurrent(renderer.get());
  }
};

enum class Mode { Read, OneByOne, Together };

void Run(benchmark::State& state, Mode mode) {
  const int lines = static_cast<int>(state.range(0));
  const float ppu = static_cast<float>(lines) / 10.f;  // orthographicSize 5
  const std::vector<std::string> paths = ArtPaths(AssetsRoot());
  if (paths.empty()) {
    state.SkipWithError("no art under the assets (build rc_assets)");
    return;
  }
  double pixels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto context = std::make_unique<Context>(lines);
    state.ResumeTiming();
    pixels = 0;
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<Sprite::Need> needs;
    for (const std::string& path : paths)
      if (auto sprite = Sprite::Load(path)) {
        needs.push_back({sprite.get(), ppu});
        sprites.push_back(std::move(sprite));
      }
    if (mode == Mode::Together) Sprite::Prepare(needs);
    if (mode != Mode::Read)
      for (const auto& sprite : sprites)
        if (const Texture* t = sprite->TextureFor(ppu))
          pixels += static_cast<double>(t->width()) * t->height();
    state.PauseTiming();
    context.reset();
    state.ResumeTiming();
  }
  state.counters["files"] = static_cast<double>(paths.size());
  state.counters["megapixels"] = pixels / 1e6;
}

// One picture after the other, as draws asking for new art one by one would.
void BM_RasterizeAllArt(benchmark::State& state) {
  Run(state, Mode::OneByOne);
}
BENCHMARK(BM_RasterizeAllArt)->Arg(10)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

// All of it in one frame: the render system hands a frame's new art to Sprite::Prepare, which
// rasterizes side by side; wall-clock time is what the frame waits.
void BM_RasterizeAllArtTogether(benchmark::State& state) {
  Run(state, Mode::Together);
}
BENCHMARK(BM_RasterizeAllArtTogether)
    ->Arg(1080)
    ->Arg(2160)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReadAllArt(benchmark::State& state) {
  Run(state, Mode::Read);
}
BENCHMARK(BM_ReadAllArt)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
