// Drawing cost: one frame of 300 sprites and 40 world text labels through the engine's path
// (sorting, transforms, culling, density-matched textures) against a bare SDL loop drawing the
// same textures at the same places, both on the offscreen software renderer in the same run.
// "ratio" is our time over the bare loop's, measured frame by frame in alternation so drift
// hits both alike. "allocs_per_frame" counts our path's heap allocations once warm,
// "sdl_allocs_per_frame" those SDL makes while drawing it. The camera is the scenes' own
// (orthographicSize 5: 108 pixels a unit at 1080 lines), the art the cafe's SVG.
// BM_StartToFirstFrame and BM_StartToMenu time the executable from spawn to exit for a headless
// script: one frame, or until the start menu has faded in; BM_StartMenuOverBareSdl the same to
// the menu's first frame, headless and in a window, beside the bare SDL program.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"

extern char** environ;

#include "alloc_counter.h"
#include "sdl_alloc_counter.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;
using BenchClock = std::chrono::steady_clock;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kSprites = 300, kLabels = 40, kArt = 8;

fs::path BuildDir() {
  // The bench lives in <build>/bench; the program and its assets beside it.
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

std::string AssetsRoot() {
  const char* env = std::getenv("ROLLERCAFE_ASSETS");
  return env && *env ? env : (BuildDir() / "assets").string();
}

// Real art of the cafe, drawn at the scenes' own camera.
constexpr const char* kArtPaths[kArt] = {
    "art/food/cocoa",      "art/food/cake_slice",        "art/cafe/decor/plant_small",
    "art/cafe/money/coin", "art/cafe/furniture/chair_0", "art/cafe/decor/flowers_0",
    "art/food/plate",      "art/cafe/decor/lamp_simple"};

// A cafe-like scene: the engine, its renderer, and what a bare loop needs to draw the same.
struct Scene {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::vector<std::shared_ptr<Sprite>> art;

  struct Copy {
    SDL_Texture* texture;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    SDL_Color tint;
  };
  std::vector<Copy> copies;  // back to front

  Scene() {
    EngineOptions o;
    o.assets_root = AssetsRoot();
    o.persistent_prefs = false;
    engine = std::make_unique<Engine>(std::move(o));
    Screen::SetSize(kWidth, kHeight);
    // RC_BENCH_WINDOW=1 draws into a window with its accelerated renderer (OpenGL) instead.
    if (const char* w = std::getenv("RC_BENCH_WINDOW"); w && *w == '1') {
      WindowOptions wo;
      wo.width = kWidth;
      wo.height = kHeight;
      window = Window::Create(wo);
      if (window) renderer = Renderer::CreateForWindow(window->sdl(), false);
    } else {
      renderer = Renderer::CreateOffscreen(kWidth, kHeight);
      // Its picture is made at the first drawing; the bare frames draw past it.
      renderer->Clear({0, 0, 0, 1});
    }
    Renderer::SetCurrent(renderer.get());
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->isMain = true;
    cam->orthographicSize = 5;  // as in the scenes: 108 pixels a unit at 1080 lines
    cam->transform().SetLocalPosition({0, 0, -10});
    for (const char* path : kArtPaths)
      art.push_back(Sprite::Load(path));
    RandomSource& random = engine->random();
    const float half_w = 5.f * kWidth / kHeight, half_h = 5.f;
    for (int i = 0; i < kSprites; ++i) {
      GameObject* go = GameObject::Create("sprite");
      go->transform().SetLocalPosition(
          {random.Range(-half_w, half_w), random.Range(-half_h, half_h), random.Range(-5.f, 5.f)});
      // Most are upright at their own size; some turn, some face the other way.
      if (i % 10 == 0) go->transform().SetLocalEulerAngles({0, 0, random.Range(-30.f, 30.f)});
      if (i % 7 == 0) go->transform().SetLocalScale({-1, 1, 1});
      auto* s = go->AddComponent<SpriteRenderer>();
      s->sprite = AssetRef<Sprite>(art[i % kArt]);
      s->sortingOrder = i % 5;
    }
    for (int i = 0; i < kLabels; ++i) {
      GameObject* go = GameObject::Create("label");
      go->transform().SetLocalPosition(
          {random.Range(-half_w, half_w), random.Range(-half_h, half_h), -6});
      auto* t = go->AddComponent<TextMesh>();
      t->text = "Table " + std::to_string(i + 1) + (i % 3 ? "" : ": cocoa x2");
      t->fontSize = 4;  // 40 pixels an em
      t->anchor = TextAnchor::MiddleCenter;
      t->sortingOrder = 10;
    }
    RenderSystem::Install(*engine);
    engine->RunFrames(3);  // rasterize and cache everything
    RecordCopies();
  }

  // What the engine drew, as plain copies: same textures, rectangles, angles and order.
  void RecordCopies() {
    std::vector<Drawable*> order;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      for (auto& c : root->components())
        if (auto* d = dynamic_cast<Drawable*>(c.get())) order.push_back(d);
    std::stable_sort(order.begin(), order.end(), [](Drawable* a, Drawable* b) {
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return a->transform().position().z > b->transform().position().z;
    });
    const CameraView view = Camera::main()->View(kWidth, kHeight);
    for (Drawable* d : order) {
      const Vec3 p = d->transform().position();
      const Vec2 centre = view.ToPixels(p);
      Copy c{};
      c.tint = {255, 255, 255, 255};
      if (auto* s = dynamic_cast<SpriteRenderer*>(d)) {
        // Each texture at its own size: the cheapest copy SDL has.
        const Texture* texture = s->sprite->TextureFor(view.ppu);
        const float w = static_cast<float>(texture->width()),
                    h = static_cast<float>(texture->height());
        c.texture = texture->sdl();
        c.dst = {std::round(centre.x - w / 2), std::round(centre.y - h / 2), w, h};
        c.angle = -d->transform().localEulerAngles().z;
        c.flip = d->transform().localScale().x < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
      } else if (auto* t = dynamic_cast<TextMesh*>(d)) {
        TextStyle style;
        style.pixel_size = static_cast<int>(std::lround(0.4f * view.ppu));
        const TextImage image = TextRasterizer::Render(style, t->text);
        c.texture = image.texture->sdl();
        c.dst = {centre.x - image.width / 2.f, centre.y - image.height / 2.f,
                 static_cast<float>(image.width), static_cast<float>(image.height)};
        c.flip = SDL_FLIP_NONE;
      }
      copies.push_back(c);
    }
  }

  void OurFrame() {
    RenderSystem::Render(*renderer);
    renderer->Present();  // offscreen: flushes the queued drawing
  }

  void BareFrame() {
    SDL_Renderer* r = renderer->sdl();
    SDL_SetRenderDrawColor(r, 51, 77, 115, 255);
    SDL_RenderClear(r);
    for (const Copy& c : copies) {
      SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
      SDL_SetTextureAlphaMod(c.texture, c.tint.a);
      if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(r, c.texture, nullptr, &c.dst);
      else
        SDL_RenderCopyExF(r, c.texture, nullptr, &c.dst, c.angle, nullptr, c.flip);
    }
    renderer->Present();
  }
};

void BM_OurFrame(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 20; ++i)
    scene.OurFrame();
  CountSdlAllocations();
  const uint64_t before = AllocationCount(), sdl_before = g_sdl_allocations;
  for (auto _ : state)
    scene.OurFrame();
  ReportAllocsPerFrame(state, before);
  state.counters["sdl_allocs_per_frame"] =
      static_cast<double>(g_sdl_allocations - sdl_before) / static_cast<double>(state.iterations());
  state.counters["drawn"] = RenderSystem::drawnLastFrame();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(scene.renderer->sdl(), &info) == 0) state.SetLabel(info.name);
}
BENCHMARK(BM_OurFrame)->Unit(benchmark::kMillisecond);

void BM_BareSdlFrame(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 20; ++i)
    scene.BareFrame();
  for (auto _ : state)
    scene.BareFrame();
  state.counters["copies"] = static_cast<double>(scene.copies.size());
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond);

// Both in alternation; the time shown is one pair of frames.
void BM_OursOverBare(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 20; ++i)
    scene.OurFrame(), scene.BareFrame();
  BenchClock::duration ours{}, bare{};
  for (auto _ : state) {
    const auto t0 = BenchClock::now();
    scene.OurFrame();
    const auto t1 = BenchClock::now();
    scene.BareFrame();
    const auto t2 = BenchClock::now();
    ours += t1 - t0;
    bare += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
  state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bare).count() / n;
  state.counters["ratio"] =
      std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(bare).count();
}
BENCHMARK(BM_OursOverBare)->Unit(benchmark::kMillisecond);

// Starts a program and waits for it; false when it cannot start or fails. Its standard output
// goes to `out` when given.
class Spawner {
 public:
  explicit Spawner(std::vector<std::string> args, const std::string& out = {})
      : args_(std::move(args)) {
    for (auto& a : args_)
      argv_.push_back(a.data());
    argv_.push_back(nullptr);
    posix_spawn_file_actions_init(&files_);
    posix_spawn_file_actions_addopen(&files_, 2, "/dev/null", O_WRONLY, 0);
    if (!out.empty())
      posix_spawn_file_actions_addopen(&files_, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  ~Spawner() { posix_spawn_file_actions_destroy(&files_); }
  bool Run() {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv_[0], &files_, nullptr, argv_.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  std::vector<std::string> args_;
  std::vector<char*> argv_;
  posix_spawn_file_actions_t files_;
};

// A run of the game for a script on a screen of `size` (one frame by default), headless or in a
// window, and the bare SDL program doing the same to hold it against. In a window both say when
// their first picture was up (the game in its trace, the bare program on its output), by the
// monotonic clock: FirstPicture is the time from a spawn at `spawned` to it.
struct StartRun {
  static inline int made = 0;  // a folder of its own for each run
  fs::path dir = fs::temp_directory_path() /
                 ("rc-start-" + std::to_string(getpid()) + "-" + std::to_string(made++));
  explicit StartRun(const char* script_text = R"([{"frames": 1}, {"quit": true}])",
                    const std::string& size = "1920x1080", bool window = false)
      : game(GameArgs(script_text, size, window)),
        bare(BareArgs(size, window), (dir / "bare.txt").string()) {}
  using Seconds = std::chrono::duration<double>;
  std::optional<Seconds> GameFirstPicture(BenchClock::time_point spawned) const {
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto e = nlohmann::json::parse(line, nullptr, false);
      if (e.is_object() && e.value("type", "") == "window" && e.contains("monotonic"))
        return Seconds(e["monotonic"].get<double>()) - spawned.time_since_epoch();
    }
    return std::nullopt;
  }
  std::optional<Seconds> BareFirstPicture(BenchClock::time_point spawned) const {
    double at = 0;
    if (!(std::ifstream(dir / "bare.txt") >> at)) return std::nullopt;
    return Seconds(at) - spawned.time_since_epoch();
  }
  ~StartRun() { fs::remove_all(dir); }
  std::vector<std::string> GameArgs(const char* script_text, const std::string& size, bool window) {
    fs::create_directories(dir);
    std::ofstream(dir / "script.json") << script_text;
    std::vector<std::string> args{(BuildDir() / "src/app/rollercafe").string()};
    if (!window) args.push_back("--headless");
    for (const std::string& a :
         {std::string("--script"), (dir / "script.json").string(), std::string("--data-dir"),
          (dir / "data").string(), std::string("--size"), size, std::string("--trace"),
          (dir / "trace.jsonl").string()})
      args.push_back(a);
    return args;
  }
  static std::vector<std::string> BareArgs(const std::string& size, bool window) {
    std::vector<std::string> args{(BuildDir() / "bench/bare_sdl_frame").string()};
    if (window) args.insert(args.end(), {"--window", size});
    return args;
  }
  Spawner game;
  Spawner bare;
};

// The whole program, headless, from spawn to exit.
void TimeProgram(benchmark::State& state, const char* script_text, const std::string& size) {
  StartRun run(script_text, size);
  for (auto _ : state)
    if (!run.game.Run()) return state.SkipWithError("the program failed");
}

// Start-up, the first frame, quit and exit.
void BM_StartToFirstFrame(benchmark::State& state) {
  TimeProgram(state, R"([{"frames": 1}, {"quit": true}])", "1920x1080");
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The game's start against the bare SDL program's, run in alternation so load drifts alike.
void BM_StartOverBareSdl(benchmark::State& state) {
  StartRun run;
  BenchClock::duration ours{}, bare{};
  int n = 0;
  for (auto _ : state) {
    const auto t0 = BenchClock::now();
    if (!run.game.Run()) return state.SkipWithError("the program failed");
    const auto t1 = BenchClock::now();
    if (!run.bare.Run()) return state.SkipWithError("the bare program failed");
    ours += t1 - t0;
    bare += BenchClock::now() - t1;
    ++n;
  }
  state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
  state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bare).count() / n;
  state.counters["ratio"] =
      std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(bare).count();
}
BENCHMARK(BM_StartOverBareSdl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// Process start to the start menu's first frame (the script ends after the frame in which the
// menu becomes the active scene; in a window that frame is drawn and presented), and to the
// menu whole (its fade-in over), against the bare program's first frame, in alternation, each
// from spawn to exit. In a window also from spawn to the first picture shown, without the exit:
// `menu_shown_ms` and `bare_shown_ms`. Args: 0 headless, 1 in a window (a display is needed:
// under Xvfb, DISPLAY and SDL_VIDEODRIVER=x11); the screen's width and height.
void BM_StartMenuOverBareSdl(benchmark::State& state) {
  const bool window = state.range(0) == 1;
  const std::string size = std::to_string(state.range(1)) + "x" + std::to_string(state.range(2));
  StartRun first(R"([{"until": {"type": "scene", "event": "activated", "name": "StartMenu"},)"
                 R"( "timeout": 5}, {"quit": true}])",
                 size, window);
  StartRun whole(R"([{"until": {"type": "transition", "event": "visible", "target": "StartMenu"},)"
                 R"( "timeout": 5}, {"quit": true}])",
                 size, window);
  BenchClock::duration to_menu{}, to_whole{}, bare{};
  StartRun::Seconds menu_shown{}, bare_shown{};
  int n = 0;
  for (auto _ : state) {
    const auto t0 = BenchClock::now();
    if (!first.game.Run()) return state.SkipWithError("the program failed");
    const auto t1 = BenchClock::now();
    if (!first.bare.Run()) return state.SkipWithError("the bare program failed");
    const auto t2 = BenchClock::now();
    if (!whole.game.Run()) return state.SkipWithError("the program failed");
    to_menu += t1 - t0;
    bare += t2 - t1;
    to_whole += BenchClock::now() - t2;
    if (window) {
      const auto game_at = first.GameFirstPicture(t0), bare_at = first.BareFirstPicture(t1);
      if (!game_at || !bare_at) return state.SkipWithError("no time of the first picture");
      menu_shown += *game_at;
      bare_shown += *bare_at;
    }
    ++n;
  }
  auto ms = [n](BenchClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / n;
  };
  state.counters["menu_ms"] = ms(to_menu);
  state.counters["whole_ms"] = ms(to_whole);
  state.counters["bare_ms"] = ms(bare);
  state.counters["ratio"] = ms(to_menu) / ms(bare);
  if (window) {
    state.counters["menu_shown_ms"] = menu_shown.count() * 1000 / n;
    state.counters["bare_shown_ms"] = bare_shown.count() * 1000 / n;
  }
}
BENCHMARK(BM_StartMenuOverBareSdl)
    ->Args({0, 2340, 1080})
    ->Args({0, 1000, 750})
    ->Args({1, 2340, 1080})
    ->Args({1, 1000, 750})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
// Start-up until the start menu has faded in, on a 1080-line and a 2160-line screen: all the art
// rasterized for those frames, and their drawing.
void BM_StartToMenu(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  TimeProgram(state,
              R"([{"until": {"type": "transition", "event": "visible", "target": "StartMenu"},)"
              R"( "timeout": 5}, {"quit": true}])",
              std::to_string(lines * 16 / 9) + "x" + std::to_string(lines));
}
BENCHMARK(BM_StartToMenu)
    ->Arg(1080)
    ->Arg(2160)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
