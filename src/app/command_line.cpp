#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "framework/values/language.h"

namespace app {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Comma- or x-separated positive (or non-negative) integers, exactly `count` of them.
bool ParseIntList(std::string_view text, char separator, size_t count, bool allow_zero,
                  std::vector<int>& out) {
  out.clear();
  while (true) {
    const size_t cut = text.find(separator);
    int value = 0;
    if (!ParseNumber(text.substr(0, cut), value) || value < 0 || (!allow_zero && value == 0))
      return false;
    out.push_back(value);
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return out.size() == count;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
  ParsedCommandLine result;
  CommandLine& o = result.options;
  bool frame_time_given = false;
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view flag = args[i];
    std::optional<std::string_view> inline_value;
    if (flag.starts_with("--")) {
      if (const size_t eq = flag.find('='); eq != std::string_view::npos) {
        inline_value = flag.substr(eq + 1);
        flag = flag.substr(0, eq);
      }
    }
    auto is_switch = [&](std::string_view name) { return flag == name; };
    std::string_view value;
    auto take_value = [&]() -> bool {
      if (inline_value) {
        value = *inline_value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    const std::string name(flag);

    if (is_switch("--headless") || is_switch("--fullscreen") || is_switch("--help") ||
        is_switch("-h") || is_switch("--version") || is_switch("--offline") ||
        is_switch("--debug-graph")) {
      if (inline_value) return fail(name + " takes no value");
      if (flag == "--headless") o.headless = true;
      if (flag == "--offline") o.offline = true;
      if (flag == "--debug-graph") o.debug_graph = true;
      if (flag == "--fullscreen") o.fullscreen = true;
      if (flag == "--help" || flag == "-h") o.help = true;
      if (flag == "--version") o.version = true;
      continue;
    }

    // Its value is optional, so only in the "--autoplay=S" form.
    if (flag == "--autoplay") {
      float skill = 0.7f;
      if (inline_value &&
          (!ParseNumber(*inline_value, skill) || !std::isfinite(skill) || skill < 0 || skill > 1))
        return fail("--autoplay needs a skill from 0 to 1, not \"" + std::string(*inline_value) +
                    "\"");
      o.autoplay = skill;
      continue;
    }

    const bool takes_value =
        flag == "--script" || flag == "--trace" || flag == "--seed" || flag == "--data-dir" ||
        flag == "--frame-time" || flag == "--settings" || flag == "--lang" || flag == "--size" ||
        flag == "--safe-area" || flag == "--first-scene" || flag == "--platform";
    if (!takes_value) return fail("unknown option " + std::string(args[i]));
    if (!take_value()) return fail(name + " needs a value");
    const std::string text(value);

    if (flag == "--script" || flag == "--trace" || flag == "--data-dir" || flag == "--settings" ||
        flag == "--first-scene") {
      if (text.empty()) return fail(name + " needs a value");
      if (flag == "--first-scene") o.first_scene = text;
      if (flag == "--script") o.script_path = text;
      if (flag == "--trace") o.trace_path = text;
      if (flag == "--data-dir") o.data_dir = text;
      if (flag == "--settings") o.settings_path = text;
    } else if (flag == "--platform") {
      if (text != "android" && text != "ios")
        return fail("--platform needs android or ios, not \"" + text + "\"");
      o.platform = text;
    } else if (flag == "--seed") {
      if (!ParseNumber(value, o.seed))
        return fail("--seed needs a non-negative integer, not \"" + text + "\"");
    } else if (flag == "--frame-time") {
      double seconds = 0;
      // A frame longer than a second would only test the engine's per-frame cap.
      if (!ParseNumber(value, seconds) || !std::isfinite(seconds) || seconds <= 0 || seconds > 1)
        return fail("--frame-time needs seconds above 0 and at most 1, not \"" + text + "\"");
      o.frame_time = seconds;
      frame_time_given = true;
    } else if (flag == "--lang") {
      const framework::Language lang = framework::LanguageFromName(value);
      if (lang == framework::Language::None)
        return fail("--lang needs a language name such as English, not \"" + text + "\"");
      o.lang = text;
    } else if (flag == "--size") {
      std::vector<int> v;
      if (!ParseIntList(value, 'x', 2, false, v))
        return fail("--size needs WIDTHxHEIGHT in pixels, not \"" + text + "\"");
      o.size = WindowSize{v[0], v[1]};
    } else if (flag == "--safe-area") {
      std::vector<int> v;
      if (!ParseIntList(value, ',', 4, true, v))
        return fail("--safe-area needs LEFT,TOP,RIGHT,BOTTOM in pixels, not \"" + text + "\"");
      o.safe_area = SafeArea{v[0], v[1], v[2], v[3]};
    }
  }

  if (o.help || o.version) return result;
  if (!o.headless) {
    if (frame_time_given) return fail("--frame-time needs --headless");
  }
  return result;
}

std::string Usage() {
  return "usage: rollercafe [options]\n"
         "\n"
         "  --fullscreen          open the window full screen\n"
         "  --size WxH            window size in pixels\n"
         "  --safe-area L,T,R,B   insets in pixels, to simulate a notch\n"
         "  --lang NAME           play in this language (English, Russian, ...)\n"
         "  --data-dir DIR        keep preferences and caches in DIR\n"
         "  --seed N              seed of the random source\n"
         "  --settings FILE       project settings from FILE instead of the built-in ones\n"
         "  --first-scene NAME    start at scene NAME instead of the settings' first scene\n"
         "  --offline             behave as if no network were reachable\n"
         "  --platform NAME       run as an android or ios phone, its services stood in\n"
         "                        by local files in the data folder\n"
         "  --debug-graph         draw the walkway graphs over the cafe\n"
         "  --autoplay[=S]        a bot plays by taps, skill S from 0 to 1 (default 0.7)\n"
         "  --headless            no window, no sound, fixed frame time, as fast as possible\n"
         "  --script FILE         the JSON array of steps to run (in a window: in real time)\n"
         "  --trace FILE          write events as JSON Lines; \"-\" for stdout\n"
         "  --frame-time S        (headless) seconds per frame, default 1/60\n"
         "  --help                show this text\n"
         "  --version             show the version\n";
}

}  // namespace app
