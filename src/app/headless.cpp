/*
 * Plays a script, a JSON array of steps, against a running engine: steps advance frames, send
 * input and application events, change preferences, or wait for trace events. ParseScript checks
 * the shape of the whole script before anything runs; RunScript then takes the steps in order and
 * calls the handler from the matching kStepTypes row. The handlers share one ScriptRun, whose
 * Frame is how they let time pass and how a quit asked for by the game ends the run. The first
 * step that fails stops the script with its number and reason.
 */
#include "app/headless.h"

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>

#include "app/autoplay.h"
#include "app/tap_steps.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/json_text.h"
#include "platform/core/prefs.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro and clang through __has_feature; both end in the same
// switch.
#define RC_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RC_ASAN_HEAP 1
#endif
#endif
#ifdef RC_ASAN_HEAP
// The sanitizer's allocator replaces malloc, so glibc's own figures would show nothing.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace app {

namespace {

using json = nlohmann::ordered_json;
using platform::KeyCode;

// Floating sums of frame times land a hair short of round numbers.
constexpr double kTimeSlack = 1e-9;

// What the handlers share during one script. The engine and trace are held by reference and must
// outlive it. Once `ended_` is set it stays set.
class ScriptRun {
 public:
  ScriptRun(platform::Engine& engine, Trace& trace, std::function<void()> run_frame)
      : engine_(engine), trace_(trace), run_frame_(std::move(run_frame)) {}

  platform::Engine& engine() { return engine_; }
  Trace& trace() { return trace_; }
  double Now() { return engine_.clock().Now(); }
  bool ended() const { return ended_; }

  // One frame. A quit the game asked for during it is delivered and ends the run; returns
  // false then.
  bool Frame() {
    // A caller may supply its own frame, for example one that also draws; with an empty function
    // the engine's frame runs directly.
    if (run_frame_)
      run_frame_();
    else
      engine_.RunFrame();
    // Checked after the frame, so the game finishes the frame in which it asked to quit.
    if (platform::Application::isQuitRequested()) Quit();
    return !ended_;
  }

  // Both a quit step and the game's own request come here; the early return keeps the quit from
  // being traced and delivered twice.
  void Quit() {
    if (ended_) return;
    // Set before the calls below, so a nested call returns at once. The trace gets its line before
    // the engine passes the quit on, so whatever the game emits in answer comes after it.
    ended_ = true;
    trace_.Emit("app", {{"event", "quit"}});
    engine_.SendApplicationQuit();
  }

 private:
  platform::Engine& engine_;
  Trace& trace_;
  std::function<void()> run_frame_;
  bool ended_ = false;
};

// Success by default. On failure the reason continues a sentence begun by RunScript, as in "script
// step 2 (wait) needs seconds", so it starts with a verb.
struct StepResult {
  bool ok = true;
  std::string reason;
};
StepResult Fail(std::string reason) {
  return {false, std::move(reason)};
}

// Accepts zero, which suits a wait of no time; RunUntil refuses zero itself.
std::optional<double> Seconds(const json& value) {
  if (!value.is_number()) return std::nullopt;
  const double s = value.get<double>();
  if (!std::isfinite(s) || s < 0) return std::nullopt;
  return s;
}

StepResult RunWait(const json& value, const json&, ScriptRun& run) {
  const auto seconds = Seconds(value);
  if (!seconds)
    return Fail("needs seconds (a number of at least 0), got " + platform::JsonExcerpt(value));
  // The end is fixed once and compared with the engine's clock. Sixty frames of 1/60 s may add up
  // to just under 1, and without the slack a wait of 1 would then run a 61st frame. A wait of 0
  // runs none.
  const double end = run.Now() + *seconds;
  while (run.Now() + kTimeSlack < end) {
    // A quit cuts the wait short without failing the step; RunScript then sees that the run has
    // ended.
    if (!run.Frame()) break;
  }
  return {};
}

StepResult RunFrames(const json& value, const json&, ScriptRun& run) {
  // 3.0 is refused, because JSON reads it as a floating number. The type is tested first since
  // reading an integer from a string would throw.
  if (!value.is_number_integer() || value.get<int64_t>() < 0)
    return Fail("needs a whole number of frames, got " + platform::JsonExcerpt(value));
  for (int64_t i = value.get<int64_t>(); i > 0; --i) {
    if (!run.Frame()) break;
  }
  return {};
}

struct KeyName {
  std::string_view name;
  KeyCode code;
};
// The names a script may use, matched exactly: "escape" is not found.
constexpr KeyName kKeys[] = {
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"F1", KeyCode::F1},
    {"F2", KeyCode::F2},
    {"F3", KeyCode::F3},
    {"F4", KeyCode::F4},
    {"F5", KeyCode::F5},
    {"F6", KeyCode::F6},
    {"F7", KeyCode::F7},
    {"F8", KeyCode::F8},
    {"F9", KeyCode::F9},
    {"F10", KeyCode::F10},
    {"F11", KeyCode::F11},
    {"F12", KeyCode::F12},
};

StepResult RunKey(const json& value, const json&, ScriptRun& run) {
  if (value.is_string()) {
    for (const KeyName& k : kKeys) {
      if (k.name == value.get<std::string>()) {
        // The press is queued before the frame runs, so the step after this one already meets its
        // effect.
        platform::Input::PressKey(k.code);
        run.Frame();  // the frame that sees the press
        return {};
      }
    }
  }
  return Fail("needs a key name such as \"Escape\", got " + platform::JsonExcerpt(value));
}

// Tells the engine at once and runs no frame. The trace line goes first, so that events the game
// emits in answer follow their cause; RunAppFocus keeps the same order.
StepResult RunAppPause(const json& value, const json&, ScriptRun& run) {
  if (!value.is_boolean()) return Fail("needs true or false, got " + platform::JsonExcerpt(value));
  const bool paused = value.get<bool>();
  run.trace().Emit("app", {{"event", paused ? "pause" : "resume"}});
  run.engine().SendApplicationPause(paused);
  return {};
}

StepResult RunAppFocus(const json& value, const json&, ScriptRun& run) {
  if (!value.is_boolean()) return Fail("needs true or false, got " + platform::JsonExcerpt(value));
  const bool focused = value.get<bool>();
  run.trace().Emit("app", {{"event", focused ? "focus" : "unfocus"}});
  run.engine().SendApplicationFocus(focused);
  return {};
}

// As a window resized (or a phone turned) would: the screen and the screenshots take the new
// size, and the next frame refits every screen to it.
StepResult RunResize(const json& value, const json&, ScriptRun& run) {
  constexpr int kMaxSide = 16384;
  // The range is tested on 64 bits, before the values are narrowed to int below.
  auto side = [](const json& v) {
    return v.is_number_integer() && v.get<int64_t>() > 0 && v.get<int64_t>() <= kMaxSide;
  };
  if (!value.is_array() || value.size() != 2 || !side(value[0]) || !side(value[1]))
    return Fail("needs [width, height] in pixels (1 to " + std::to_string(kMaxSide) + "), got " +
                platform::JsonExcerpt(value));
  const int width = value[0].get<int>(), height = value[1].get<int>();
  platform::Screen::SetSize(width, height);
  // A run without a renderer still changes the screen's size.
  if (platform::Renderer* renderer = platform::Renderer::current()) renderer->Resize(width, height);
  run.trace().Emit("window", {{"event", "resized"}, {"width", width}, {"height", height}});
  return {};
}

StepResult RunSetPref(const json& value, const json&, ScriptRun&) {
  constexpr const char* kShape = "needs {\"key\": K, \"int\"|\"float\"|\"string\": V}, got ";
  // Exactly two members leave room for the key and one value, so a step cannot give both "int" and
  // "float". The value is looked up only after `contains`, as a const JSON object must not be
  // indexed by a missing key.
  if (!value.is_object() || value.size() != 2 || !value.contains("key") ||
      !value["key"].is_string() || value["key"].get<std::string>().empty())
    return Fail(kShape + platform::JsonExcerpt(value));
  const std::string key = value["key"].get<std::string>();
  if (auto it = value.find("int"); it != value.end()) {
    // Read as unsigned first: a huge unsigned value would wrap into range as int64.
    const bool fits =
        it->is_number_integer() &&
        (it->is_number_unsigned() ? it->get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                  : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        it->get<int64_t>() <= std::numeric_limits<int32_t>::max());
    // 2147483647 is the largest value accepted; 2147483648 fails and leaves the preference as it
    // was.
    if (!fits) return Fail("\"int\" needs a 32-bit integer, got " + platform::JsonExcerpt(*it));
    platform::PlayerPrefs::SetInt(key, static_cast<int32_t>(it->get<int64_t>()));
  } else if (auto it = value.find("float"); it != value.end()) {
    // Compared as a double before narrowing: 1e39 is a good double but lies outside float, where
    // the conversion would be undefined.
    if (!it->is_number() || std::abs(it->get<double>()) > std::numeric_limits<float>::max())
      return Fail("\"float\" needs a number in float range, got " + platform::JsonExcerpt(*it));
    platform::PlayerPrefs::SetFloat(key, it->get<float>());
  } else if (auto it = value.find("string"); it != value.end()) {
    if (!it->is_string())
      return Fail("\"string\" needs a string, got " + platform::JsonExcerpt(*it));
    platform::PlayerPrefs::SetString(key, it->get<std::string>());
  } else {
    // Reached when the second member is none of the three kinds, as in {"key": "a", "bool": true}.
    return Fail(kShape + platform::JsonExcerpt(value));
  }
  return {};
}

// Runs frames until an event matches the pattern, the timeout passes or the application quits.
// Events from before this step do not count, as the observer is added only now.
StepResult RunUntil(const json& value, const json& step, ScriptRun& run) {
  if (!value.is_object() || value.empty())
    return Fail("needs an object of event fields, got " + platform::JsonExcerpt(value));
  // Seconds of the engine's clock, not of real time.
  double timeout = 10;
  if (auto it = step.find("timeout"); it != step.end()) {
    const auto seconds = Seconds(*it);
    if (!seconds || *seconds == 0)
      return Fail("\"timeout\" needs seconds above 0, got " + platform::JsonExcerpt(*it));
    timeout = *seconds;
  }
  bool matched = false;
  // Only events of the pattern's type need building for it.
  auto type = value.find("type");
  // The observer holds references to `matched` and `value`, so it must be removed before this
  // function returns. That is why the bad-input returns come before it and the loop leaves by
  // `break`.
  const int observer = run.trace().AddObserver(
      [&](const Trace::Event& event) { matched = matched || EventMatches(event, value); },
      type != value.end() && type->is_string() ? type->get<std::string>() : std::string());
  const double start = run.Now();
  StepResult result;
  while (!matched) {
    // The match is tested before the time, so an event in the very last frame still counts.
    if (run.Now() - start + kTimeSlack >= timeout) {
      result = Fail("no event matching " + platform::JsonExcerpt(value) + " within " +
                    platform::JsonExcerpt(json(timeout)) + " s");
      break;
    }
    if (!run.Frame()) {
      // Quitting emits an event of its own, which may be the one awaited; then the step succeeds
      // although the run has ended.
      if (!matched)
        result =
            Fail("the application quit before an event matching " + platform::JsonExcerpt(value));
      break;
    }
  }
  run.trace().RemoveObserver(observer);
  return result;
}

StepResult RunScreenshot(const json& value, const json&, ScriptRun& run) {
  if (!value.is_string() || value.get<std::string>().empty())
    return Fail("needs a file name such as \"shot.png\", got " + platform::JsonExcerpt(value));
  platform::Renderer* renderer = platform::Renderer::current();
  // Unlike a resize, which goes on without a renderer, a screenshot fails.
  if (!renderer) return Fail("has no renderer to draw with");
  // The state after the last frame, drawn now: headless frames themselves draw nothing.
  platform::RenderSystem::Render(*renderer);
  const std::string file = value.get<std::string>();
  if (!renderer->SavePng(file)) return Fail("cannot write " + file);
  run.trace().Emit("screenshot",
                   {{"file", file}, {"width", renderer->width()}, {"height", renderer->height()}});
  return {};
}

// Bytes the program's allocations hold now, as the allocator in use counts them.
uint64_t HeapInUse() {
#ifdef RC_ASAN_HEAP
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The first two fields of statm are the total and the resident size in pages, so 2560 pages of
// 4096 bytes give 10485760. Returns 0 when the file cannot be read, so the heap step still reports
// its other figure.
uint64_t ResidentBytes() {
  unsigned long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  const bool read = std::fscanf(f, "%lu %lu", &pages, &resident) == 2;
  std::fclose(f);
  return read ? static_cast<uint64_t>(resident) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// For long runs: the heap's size at comparable moments shows whether it grows.
StepResult RunHeap(const json& value, const json&, ScriptRun& run) {
  // Only the literal true will do; 1 and "true" are refused.
  if (value != json(true)) return Fail("needs true, got " + platform::JsonExcerpt(value));
  run.trace().Emit("heap", {{"in_use", HeapInUse()}, {"rss", ResidentBytes()}});
  return {};
}

// The tap code runs its frames through this callback, so a quit during a tap is handled as in any
// other step. An empty string means success, anything else is the reason.
StepResult RunTap(const json& value, const json&, ScriptRun& run) {
  std::string why = RunTapStep(value, [&run] { return run.Frame(); });
  return why.empty() ? StepResult{} : Fail(std::move(why));
}

// Also passes the whole step, because "space" stands beside "tap_at" and not inside its value.
StepResult RunTapAt(const json& value, const json& step, ScriptRun& run) {
  std::string why = RunTapAtStep(value, step, [&run] { return run.Frame(); });
  return why.empty() ? StepResult{} : Fail(std::move(why));
}

// As a button would: the loader refuses (and logs) a switch while another one runs.
StepResult RunSwitchScene(const json& value, const json&, ScriptRun&) {
  if (!value.is_string() || value.get<std::string>().empty())
    return Fail("needs a scene name, got " + platform::JsonExcerpt(value));
  // Neither waits for the new scene nor learns whether the switch was refused; the step succeeds
  // either way. A script that depends on the scene should follow with an "until".
  framework::SceneLoaderBase::SwitchToScene(value.get<std::string>());
  return {};
}

StepResult RunQuit(const json& value, const json&, ScriptRun& run) {
  if (value != json(true)) return Fail("needs true, got " + platform::JsonExcerpt(value));
  // RunScript's loop sees that the run has ended and leaves the later steps unrun.
  run.Quit();
  return {};
}

StepResult RunAutoplay(const json& value, const json&, ScriptRun&) {
  if (value == json(false)) {
    Autoplay::Stop();
    return {};
  }
  constexpr const char* kShape =
      "needs false or {\"skill\": S (0 to 1), \"shop\": true|false}, got ";
  if (!value.is_object()) return Fail(kShape + platform::JsonExcerpt(value));
  // Keys left out keep their defaults, so {} starts the bot with skill 0.7 and no shopping.
  AutoplayOptions options;
  for (auto& [key, v] : value.items()) {
    if (key == "skill" && v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1)
      options.skill = v.get<float>();
    else if (key == "shop" && v.is_boolean())
      options.shop = v.get<bool>();
    else
      return Fail(kShape + platform::JsonExcerpt(value));
  }
  // Reached only when all keys are good, so a failed step leaves a running bot as it was.
  Autoplay::Start(options);
  return {};
}

// Every kind of step: the key that names it, the other keys it may carry, and how it runs.
// A new kind of step is one more row here.
struct StepType {
  std::string_view name;
  // Empty text marks an unused slot. The array has room for one extra key; a kind that takes two
  // needs a larger size here.
  std::array<std::string_view, 1> options;
  // `value` is what stands under the step's name, `step` the whole object for handlers that read
  // an extra key.
  StepResult (*run)(const json& value, const json& step, ScriptRun& run);
};
constexpr StepType kStepTypes[] = {
    {"wait", {}, RunWait},
    {"frames", {}, RunFrames},
    {"key", {}, RunKey},
    {"app_pause", {}, RunAppPause},
    {"app_focus", {}, RunAppFocus},
    {"resize", {}, RunResize},
    {"set_pref", {}, RunSetPref},
    {"until", {"timeout"}, RunUntil},
    {"screenshot", {}, RunScreenshot},
    {"heap", {}, RunHeap},
    {"tap", {}, RunTap},
    {"tap_at", {"space"}, RunTapAt},
    {"switch_scene", {}, RunSwitchScene},
    {"quit", {}, RunQuit},
    {"autoplay", {}, RunAutoplay},
};

// The kind of a step, or null with `error` set.
const StepType* KindOf(const json& step, std::string& error) {
  if (!step.is_object()) {
    error = "is not an object: " + platform::JsonExcerpt(step);
    return nullptr;
  }
  const StepType* kind = nullptr;
  // Goes on after the first match, so that {"wait": 1, "quit": true} is refused instead of one
  // step being dropped by table order.
  for (const StepType& t : kStepTypes) {
    if (!step.contains(t.name)) continue;
    if (kind) {
      error = "names two steps (\"" + std::string(kind->name) + "\" and \"" + std::string(t.name) +
              "\"): " + platform::JsonExcerpt(step);
      return nullptr;
    }
    kind = &t;
  }
  if (!kind) {
    error = "is not a known step: " + platform::JsonExcerpt(step);
    return nullptr;
  }
  // Refuses leftover keys; otherwise a misspelt "timeout" would be ignored and the default used.
  for (auto& [key, unused] : step.items()) {
    if (key == kind->name) continue;
    bool allowed = false;
    // Unused slots are skipped, or a member whose key is empty would count as allowed.
    for (std::string_view option : kind->options)
      allowed = allowed || (!option.empty() && key == option);
    if (!allowed) {
      error = "has \"" + key + "\", which a \"" + std::string(kind->name) +
              "\" step does not take: " + platform::JsonExcerpt(step);
      return nullptr;
    }
  }
  return kind;
}

}  // namespace

// Checks each step's name and keys but not its value: {"wait": "x"} passes here and fails when it
// is run. On failure `script` is left untouched and `error` says why.
bool ParseScript(std::string_view text, Script& script, std::string& error) {
  std::string problem;
  json parsed = platform::ParseJsonText<json>(text, &problem);
  if (parsed.is_discarded()) {
    error = "the script is " + problem;
    return false;
  }
  if (!parsed.is_array()) {
    error = "the script must be a JSON array of steps";
    return false;
  }
  for (size_t i = 0; i < parsed.size(); ++i) {
    std::string why;
    if (!KindOf(parsed[i], why)) {
      // Steps are counted from 1 in messages, here and in RunScript.
      error = "script step " + std::to_string(i + 1) + " " + why;
      return false;
    }
  }
  script.steps = std::move(parsed);
  return true;
}

ScriptOutcome RunScript(platform::Engine& engine, Trace& trace, const Script& script,
                        std::function<void()> run_frame) {
  ScriptRun run(engine, trace, std::move(run_frame));
  // The test for the end comes before each step, so nothing runs after a quit, whether a step or
  // the game asked for it.
  for (size_t i = 0; i < script.steps.size() && !run.ended(); ++i) {
    const json& step = script.steps[i];
    std::string error;
    // Looked up again because Script keeps only the JSON; a script that did not come through
    // ParseScript therefore gets the same checks.
    const StepType* kind = KindOf(step, error);
    StepResult result = kind ? kind->run(step.at(kind->name), step, run) : Fail(error);
    if (!result.ok) {
      // The name is left out when the kind is unknown, as the reason then quotes the step itself.
      const std::string name = kind ? " (" + std::string(kind->name) + ")" : "";
      return {false, "script step " + std::to_string(i + 1) + name + " " + result.reason};
    }
  }
  return {};
}

}  // namespace app
