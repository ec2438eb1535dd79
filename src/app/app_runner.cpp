#include "app/app_runner.h"

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ad_cards.h"
#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/headless.h"
#include "app/trace.h"
#include "framework/analytics/config_service.h"
#include "framework/analytics/remote_config.h"
#include "framework/framework_runtime.h"
#include "framework/localization/init_localization.h"
#include "framework/rateme/parental_gate.h"
#include "framework/runtime/delayed_call_handler.h"
#include "framework/runtime/kry_settings.h"
#include "framework/store/store_links.h"
#include "framework/values/language.h"
#include "game/frame/assists.h"
#include "game/game_runtime.h"
#include "game/round/walkway_graph.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/openal_audio_device.h"
#include "platform/core/application.h"
#include "platform/core/durable_file.h"
#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/main_loop.h"
#include "platform/core/prefs.h"
#include "platform/core/reduced_motion.h"
#include "platform/core/scene.h"
#include "platform/motion/motion_components.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"
#include "platform/services/local_mediation.h"
#include "platform/services/local_services.h"

namespace app {

void InstallGame(platform::Engine& engine) {
  platform::RegisterRenderComponents();
  platform::RegisterMotionComponents();
  platform::RegisterAudioComponents();
  framework::RegisterFrameworkComponents();
  game::RegisterGameComponents();
  framework::InstallFrameworkHooks(engine);
  framework::InstallLocalizationHooks(engine);
  game::InstallGameHooks(engine);
}

namespace {

volatile std::sig_atomic_t g_stop_requested = 0;
extern "C" void OnStopSignal(int) {
  g_stop_requested = 1;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::string text;
  if (platform::ReadWholeFile(path, text) != 0) return std::nullopt;
  return text;
}

std::string AssetsRoot() {
  const char* env = std::getenv("ROLLERCAFE_ASSETS");
  return env && *env ? env : RC_ASSETS_DIR;
}

// Everything a run needs before the engine exists, read up front so bad input fails early.
struct RunInputs {
  CommandLine options;
  std::string assets_root;
  std::optional<std::string> settings_text;
};

// The framework's start scene: it moves on to the settings' first scene once it has loaded.
constexpr const char* kStartScene = "InitScene";

// Window sizes when the command line gives none.
constexpr WindowSize kDefaultWindowSize{1280, 720};
constexpr WindowSize kDefaultHeadlessSize{1920, 1080};

// The screen the game sees: the drawable size, less the simulated notch.
void ReportScreen(const CommandLine& o, int width, int height) {
  platform::Screen::SetSize(width, height);
  if (o.safe_area) {
    const SafeArea& a = *o.safe_area;
    platform::Screen::SetSafeAreaInsets(static_cast<float>(a.left), static_cast<float>(a.top),
                                        static_cast<float>(a.right), static_cast<float>(a.bottom));
  }
}

// A phone on the desktop: the device answers as that phone, and its outside services are
// local stand-ins with their files in the data folder.
void InstallLocalMediation() {
  const framework::KRYSettingsData& k = framework::KRYSettings::settings();
  platform::LocalMediationOptions o;
  o.fill_rate = k.ads_fill_rate;
  o.load_seconds = k.ads_load_seconds;
  o.interstitial_interval = k.ads_interstitial_interval;
  o.first_session_grace = k.ads_first_session_grace;
  o.fail_to_show = k.ads_fail_to_show;
  o.video_closed_early = k.ads_video_closed_early;
  o.creative_id = k.ads_creative_id;
  o.network = k.ads_network;
  o.close_after = k.ads_close_after;
  o.debug = k.ads_debug;
  // The first session is the one that finds no count of earlier ones.
  constexpr const char* kSessionsKey = "LocalMediation:sessions";
  const int sessions = platform::PlayerPrefs::GetInt(kSessionsKey);
  o.first_session = sessions == 0;
  platform::PlayerPrefs::SetInt(kSessionsKey, sessions + 1);
  auto mediation = std::make_shared<platform::LocalMediation>(std::move(o));
  InstallAdCards(mediation);
  platform::OutsideServices::InstallMediation(std::move(mediation));
}

void BecomePhone(platform::Engine& engine, const std::string& name) {
  platform::Application::SetPlatform(name == "ios" ? platform::RuntimePlatform::IPhonePlayer
                                                   : platform::RuntimePlatform::Android);
  const std::string data = platform::Application::persistentDataPath();
  platform::InstallLocalServices(data);
  // Once the settings are read, before the ads manager starts.
  engine.AddAfterSceneLoadHook(&InstallLocalMediation);
  // A phone's review goes to the store page, past the parental gate.
  platform::OutsideServices::InstallInAppReview(std::make_shared<platform::LocalInAppReview>(
      [] { return framework::StoreLinks::Url(framework::StoreLinks::Page::StorePage); },
      [](std::function<void(bool)> answer) {
        framework::StoreLinks::AskGrownUp(std::move(answer));
      }));
  framework::RemoteConfig::RegisterServiceFactory([data] {
    platform::LocalRemoteConfigurationOptions o;
    o.cache_path = platform::LocalRemoteConfigCachePath(data);
    o.source = framework::KRYSettings::settings().remote_config_url;
    return std::make_shared<framework::ConfigService>(
        std::make_shared<platform::LocalRemoteConfiguration>(std::move(o)));
  });
}

// `setup` runs once the engine exists, before the first scene starts loading, so start-up
// hooks already see the screen and the renderer.
// `motion` asks the desktop whether it wants less motion (window runs only).
std::unique_ptr<platform::Engine> BootEngine(const RunInputs& in,
                                             std::unique_ptr<platform::Clock> clock, Trace* trace,
                                             const std::function<void()>& setup = {},
                                             game::Assists::MotionProbe motion = {}) {
  platform::EngineOptions o;
  o.assets_root = in.assets_root;
  o.data_dir = in.options.data_dir;
  o.seed = in.options.seed;
  o.clock = std::move(clock);
#ifdef NDEBUG
  o.is_debug_build = false;
#else
  o.is_debug_build = true;
#endif
  o.version = RC_VERSION;
  if (trace) o.log_sink = TraceLogSink(*trace);
  auto engine = std::make_unique<platform::Engine>(std::move(o));
  // First, so the whole start-up is in the trace.
  if (trace) ConnectTrace(*engine, *trace);

  if (setup) setup();
  // Only a window (or a page) asks about motion: headless runs stay the same on every machine.
  if (!in.options.headless) game::Assists::SetReducedMotionProbe(std::move(motion));
  // A later start draws its first picture from the rasters kept here.
  if (const std::string& cache = platform::Application::temporaryCachePath(); !cache.empty()) {
    platform::Sprite::KeepRastersIn(cache + "/rasters");
    // Only the first screen's are kept: what a start draws (the start menu's, 20 MB at
    // 2340x1080, where every screen's came to 100-150 MB).
    // (The signal calls a copy of the callback: the first screen's name is held outside it.)
    platform::SceneManager::activeSceneChanged().Connect(
        [first = std::make_shared<std::string>()](platform::Scene, platform::Scene now) {
          if (now.name() == kStartScene) return;
          if (first->empty())
            *first = now.name();
          else if (now.name() != *first)
            platform::Sprite::StopKeepingRasters();
        });
  }
  if (!in.options.platform.empty()) BecomePhone(*engine, in.options.platform);
  InstallGame(*engine);
  if (in.settings_text)
    framework::KRYSettings::UseSettingsText(*in.settings_text, in.options.settings_path);
  // The game plays in three sound groups (effects, voices, music) and starts through its
  // start-up hooks: a record without them is mended, with a warning.
  framework::KRYSettings::Require({.audio_groups = 3, .static_awake_initialization = true});
  if (in.options.offline)
    platform::Application::ForceInternetReachability(platform::NetworkReachability::NotReachable);
  if (!in.options.first_scene.empty())
    framework::KRYSettings::OverrideFirstScene(in.options.first_scene);
  if (in.options.debug_graph) game::WalkwayGraph::ForceDebugOverlay(true);
  if (!in.options.lang.empty()) {
    platform::PlayerPrefs::SetInt(
        "CurrentLanguage", static_cast<int32_t>(framework::LanguageFromName(in.options.lang)));
  }
  engine->Boot(kStartScene);
  if (in.options.autoplay) Autoplay::Start({.skill = *in.options.autoplay});
  return engine;
}

// The script and the trace file named on the command line; `failure` is the exit status when
// one of them cannot be used (the reason is written to `err`).
struct ScriptAndTrace {
  Script script;
  std::ofstream file;
  std::ostream* trace_out = nullptr;
  // The trace goes to the null device: nothing is written, so no event is built for it.
  bool trace_discarded = false;
  std::optional<int> failure;
};

// Whether `path` is the null device (/dev/null, or another name of it).
bool IsNullDevice(const std::string& path) {
  struct stat it {
  }, null{};
  return ::stat(path.c_str(), &it) == 0 && S_ISCHR(it.st_mode) && ::stat("/dev/null", &null) == 0 &&
         it.st_rdev == null.st_rdev;
}

void OpenScriptAndTrace(const CommandLine& o, std::ostream& out, std::ostream& err,
                        ScriptAndTrace& st) {
  if (o.script_path.empty()) {
    st.script.steps = nlohmann::ordered_json::array({{{"wait", 3.0}}});
  } else {
    const auto text = ReadFile(o.script_path);
    if (!text) {
      err << "rollercafe: cannot read the script " << o.script_path << '\n';
      st.failure = kExitBadInput;
      return;
    }
    std::string error;
    if (!ParseScript(*text, st.script, error)) {
      err << "rollercafe: " << o.script_path << ": " << error << '\n';
      st.failure = kExitBadInput;
      return;
    }
  }
  if (o.trace_path == "-") {
    st.trace_out = &out;
  } else if (IsNullDevice(o.trace_path)) {
    st.trace_discarded = true;
  } else if (!o.trace_path.empty()) {
    st.file.open(o.trace_path, std::ios::binary | std::ios::trunc);
    if (!st.file) {
      err << "rollercafe: cannot write the trace " << o.trace_path << '\n';
      st.failure = kExitBadInput;
      return;
    }
    st.trace_out = &st.file;
  }
}

// The exit status once a script has run and the trace is closed.
int ScriptExit(const CommandLine& o, const ScriptOutcome& outcome, bool trace_failed,
               std::ostream& err) {
  if (!outcome.ok) {
    err << "rollercafe: " << outcome.reason << '\n';
    return kExitStepFailed;
  }
  if (trace_failed) {
    err << "rollercafe: writing the trace " << o.trace_path << " failed\n";
    return kExitFailure;
  }
  return kExitOk;
}

int RunHeadless(const RunInputs& in, std::ostream& out, std::ostream& err) {
  const CommandLine& o = in.options;
  ScriptAndTrace st;
  OpenScriptAndTrace(o, out, err, st);
  if (st.failure) return *st.failure;
  const Script& script = st.script;
  std::ostream* trace_out = st.trace_out;

  // Declared before the engine so it outlives it.
  Trace trace(trace_out);
  // Nothing is drawn frame by frame; the renderer is there for screenshots.
  const WindowSize size = o.size.value_or(kDefaultHeadlessSize);
  std::unique_ptr<platform::Renderer> renderer;
  auto engine =
      BootEngine(in, std::make_unique<platform::SimulatedClock>(o.frame_time), &trace, [&] {
        ReportScreen(o, size.width, size.height);
        renderer = platform::Renderer::CreateOffscreen(size.width, size.height);
        // A headless run never starts a browser; the trace shows the address instead.
        platform::Application::SetUrlOpener([&trace](const std::string& url) {
          trace.Emit("open_url", {{"url", url}});
          return true;
        });
        platform::Renderer::SetCurrent(renderer.get());
      });
  // Without a trace the log would go nowhere.
  engine->log().SetEchoToStderr(trace_out == nullptr && !st.trace_discarded);
  const ScriptOutcome outcome = RunScript(*engine, trace, script);
  if (outcome.ok) platform::PlayerPrefs::Save();
  trace.Close();
  const bool trace_failed = trace.failed();
  engine.reset();
  renderer.reset();
  return ScriptExit(o, outcome, trace_failed, err);
}

// Stops the real-time loop on SIGINT and SIGTERM for as long as it lives.
class StopSignals {
 public:
  StopSignals() {
    g_stop_requested = 0;
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &old_int_);
    sigaction(SIGTERM, &action, &old_term_);
    // A parent may have blocked them; a stop must always get through.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
  }
  ~StopSignals() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction old_int_ = {}, old_term_ = {};
};

// Frames at the real clock's pace, at most 60 a second (the renderer's vsync may hold each
// present back further). With an `open` step the window is opened late: the frames before it
// run at once and undrawn (the start scene hands over to the first scene within a few), and the
// window opens once the first scene is active (or the start takes longer than that should),
// so that its first picture is already that scene, and making the window and its OpenGL
// context (under a software OpenGL as slow as the rest of the start together) overlaps the
// rasterizing of that picture's art on worker threads.
class RealtimeFrames {
 public:
  // Opens the window and draws the current frame in it; null when it cannot.
  using Open = std::function<platform::Window*()>;
  explicit RealtimeFrames(platform::Engine& engine, Open open = {})
      : engine_(engine), open_(std::move(open)), start_(Clock::now()), next_(start_) {}
  // Waits for the frame's turn first, so the last frame of a run is not followed by a wait.
  void Frame() {
    // Where the system paces the frames (a browser), the undrawn ones run in one of them.
    while (open_) {
      engine_.RunFrame();
      const bool first_scene = platform::SceneManager::GetActiveScene().name() != kStartScene;
      if (first_scene || ++undrawn_ >= kUndrawnFrames || Clock::now() - start_ > kUndrawnStart ||
          platform::Application::isQuitRequested()) {
        Open open = std::move(open_);
        open_ = nullptr;
        window_ = open();
        if (!window_) platform::Application::Quit();
        next_ = Clock::now() + kFrame;
      }
      if (!platform::SystemPacesFrames()) return;
    }
    const auto now = Clock::now();
    if (next_ > now && !platform::SystemPacesFrames()) std::this_thread::sleep_until(next_);
    if (window_) window_->PumpEvents();
    engine_.RunFrame();
    // Behind: do not race to catch up.
    next_ = std::max(next_, Clock::now() - kFrame) + kFrame;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kFrame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  static constexpr auto kUndrawnStart = std::chrono::milliseconds(250);
  static constexpr int kUndrawnFrames = 30;
  platform::Engine& engine_;
  platform::Window* window_ = nullptr;
  Open open_;
  Clock::time_point start_, next_;
  int undrawn_ = 0;
};

// Until the game quits or a stop signal arrives.
// In a browser it hands the frames to the page and does not return.
void RunLoop(platform::Engine& engine, RealtimeFrames& frames, Trace* trace) {
  platform::RunMainLoop([&engine, &frames, trace] {
    if (!g_stop_requested && !platform::Application::isQuitRequested()) {
      frames.Frame();
      if (trace) trace->Flush();
      return true;
    }
    // The framework saves on quit; saving again covers a quit that came before it was up.
    engine.SendApplicationQuit();
    platform::PlayerPrefs::Save();
    if (trace) trace->Close();
    return false;
  });
}

// The window and its renderer, or why there are none.
struct MadeWindow {
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::Renderer> renderer;
  std::string failure;
};

MadeWindow MakeWindow(const platform::WindowOptions& wo) {
  MadeWindow m;
  std::string why;
  m.window = platform::Window::Create(wo, &why);
  if (!m.window) {
    m.failure = "cannot open a window: " + why;
    return m;
  }
  // Without vsync until the first picture is up: it need not wait for the display's refresh.
  m.renderer = platform::Renderer::CreateForWindow(m.window->sdl(), /*vsync=*/false, &why);
  if (!m.renderer) m.failure = "cannot draw in the window (" + why + ")";
  return m;
}

// A window's run: the game loop, or with --script the script's steps at the real clock's pace,
// with the window drawn and the trace's times real (how start-up is timed in a window).
int RunRealtime(const RunInputs& in, std::ostream& out, std::ostream& err) {
  const CommandLine& o = in.options;
  // A trace without a script follows a game played by hand.
  const bool scripted = !o.script_path.empty();
  ScriptAndTrace st;
  if (scripted || !o.trace_path.empty()) OpenScriptAndTrace(o, out, err, st);
  if (st.failure) return *st.failure;
  Trace trace(st.trace_out);
  Trace* run_trace = st.trace_out ? &trace : nullptr;
  // A script's `until` steps watch the trace's events even when none is written.
  Trace* engine_trace = scripted ? &trace : run_trace;
  // Runs the loop, or the script; the exit status.
  auto run = [&](platform::Engine& engine, RealtimeFrames& frames) {
    if (!scripted) {
      RunLoop(engine, frames, run_trace);
      return run_trace && trace.failed() ? kExitFailure : kExitOk;
    }
    const ScriptOutcome outcome = RunScript(engine, trace, st.script, [&] {
      frames.Frame();
      trace.Flush();
      // Ctrl+C or a kill ends a scripted run as a quit, as it ends the plain loop.
      if (g_stop_requested) platform::Application::Quit();
    });
    if (outcome.ok) platform::PlayerPrefs::Save();
    trace.Close();
    return ScriptExit(o, outcome, trace.failed(), err);
  };

  StopSignals signals;
  // The sound device opens on the side while SDL looks for the display, the engine boots and
  // the window is made; so does the desktop's answer about motion.
  platform::OpenALAudioDevice::OpenAhead();
  game::Assists::MotionProbe motion = platform::AskReducedMotionAhead();
  if (!platform::DisplayAvailable()) {
    // Without a window the sounds play on the simulated device: the one opened ahead goes.
    platform::OpenALAudioDevice::Open({}, nullptr);
    err << "rollercafe: no display found; running without a window (Ctrl+C quits)" << std::endl;
    auto engine =
        BootEngine(in, std::make_unique<platform::SteadyClock>(), engine_trace, {}, std::move(motion));
    engine->log().SetEchoToStderr(!run_trace);
    RealtimeFrames frames(*engine);
    return run(*engine, frames);
  }

  platform::WindowOptions wo;
  const WindowSize size = o.size.value_or(kDefaultWindowSize);
  wo.width = size.width;
  wo.height = size.height;
  wo.fullscreen = o.fullscreen;
  wo.hidden = true;  // until its first frame is drawn: no black window before the picture
  // The art and the first layout for the pixels the window will have.
  const platform::Window::Size planned = platform::Window::PlannedPixels(wo);
  auto engine = BootEngine(
      in, std::make_unique<platform::SteadyClock>(), engine_trace,
      [&] {
        // The sound card where there is one; otherwise the simulated device, with one warning.
        platform::AudioSystem::Open(platform::AudioBackend::OpenAL);
        ReportScreen(o, planned.width, planned.height);
      },
      std::move(motion));
  engine->log().SetEchoToStderr(!run_trace);
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::Renderer> renderer;
  std::string failure;
  RealtimeFrames frames(*engine, [&]() -> platform::Window* {
    platform::RenderSystem::PrepareArtInBackground(planned.width, planned.height);
    MadeWindow made = MakeWindow(wo);
    window = std::move(made.window);
    renderer = std::move(made.renderer);
    if (!made.failure.empty()) {
      failure = std::move(made.failure);
      return nullptr;
    }
    platform::Renderer::SetCurrent(renderer.get());
    // A high-DPI screen or the window manager may have given other pixels than planned.
    window->ReportSize();
    ReportScreen(o, window->drawableWidth(), window->drawableHeight());
    platform::RenderSystem::Install(*engine);
    platform::RenderSystem::RenderAndPresent();
    window->Show();
    renderer->SetVSync(true);
    if (engine_trace && engine_trace->Wants("window")) {
      // The system's monotonic clock, so a benchmark can time its spawn to the first picture.
      const double monotonic =
          std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
              .count();
      engine_trace->Emit("window", {{"event", "shown"},
                                 {"width", window->drawableWidth()},
                                 {"height", window->drawableHeight()},
                                 {"monotonic", monotonic}});
    }
    return window.get();
  });
  int status = run(*engine, frames);
  if (!failure.empty()) {
    err << "rollercafe: " << failure << '\n';
    status = kExitFailure;
  }
  engine.reset();
  renderer.reset();
  window.reset();
  return status;
}

}  // namespace

int RunApp(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.ok()) {
    err << "rollercafe: " << parsed.error << " (see --help)\n";
    return kExitBadInput;
  }
  RunInputs in{parsed.options, AssetsRoot(), std::nullopt};
  const CommandLine& o = in.options;
  if (o.help) {
    out << Usage();
    return kExitOk;
  }
  if (o.version) {
    out << "rollercafe " << RC_VERSION << '\n';
    return kExitOk;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::path(in.assets_root) / "scenes", ec)) {
    err << "rollercafe: no assets in " << in.assets_root << " (set ROLLERCAFE_ASSETS)\n";
    return kExitBadInput;
  }
  // A settings file that cannot be used is refused before anything starts: the one named on
  // the command line is the user's mistake to hear of, and without the game's own (its first
  // scene, languages and texts) the framework's defaults would start a scene that is not there.
  const std::string settings_file = o.settings_path.empty()
                                        ? in.assets_root + "/resources/ProjectSettings.json"
                                        : o.settings_path;
  std::optional<std::string> settings_text = ReadFile(settings_file);
  if (!settings_text) {
    err << "rollercafe: cannot read the settings " << settings_file << '\n';
    return kExitBadInput;
  }
  std::string problem;
  const auto parsed_settings = platform::ParseJsonText<nlohmann::json>(*settings_text, &problem);
  if (parsed_settings.is_discarded() || !parsed_settings.is_object()) {
    err << "rollercafe: the settings " << settings_file << " are "
        << (parsed_settings.is_discarded() ? problem : "not a JSON object") << '\n';
    return kExitBadInput;
  }
  if (!o.settings_path.empty()) in.settings_text = std::move(settings_text);
  try {
    return o.headless ? RunHeadless(in, out, err) : RunRealtime(in, out, err);
  } catch (const std::exception& e) {
    err << "rollercafe: " << e.what() << '\n';
    return kExitFailure;
  }
}

int RunApp(int argc, char** argv) {
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunApp(args, std::cout, std::cerr);
}

}  // namespace app
