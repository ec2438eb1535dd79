/*
 * Turns the program's arguments into a filled CommandLine or one error message, and builds the
 * help text. A single table, kOptions, drives both: the parser splits an argument into flag and
 * value, finds the flag's row, and the row's read function checks the value and stores it through
 * Reading. The first bad argument ends the parse. Rules that span several options are checked
 * after the loop, so the order of flags does not matter to them.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "framework/values/language.h"

namespace app {

namespace {

// The number must fill the whole text: "12px" stops short of the end and fails, as does a leading
// space or plus sign. An unsigned type also refuses "-1". For floating types "nan" and "inf" do
// parse, so callers that need a finite value check for it themselves.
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
  // "1280x720" is cut at 4: 1280 is stored, the text becomes "720", no further separator is found,
  // and that last piece ends the loop. A trailing separator leaves an empty piece, which
  // ParseNumber refuses.
  while (true) {
    const size_t cut = text.find(separator);
    int value = 0;
    if (!ParseNumber(text.substr(0, cut), value) || value < 0 || (!allow_zero && value == 0))
      return false;
    out.push_back(value);
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  // The count is checked last, so on failure `out` may hold some numbers; callers must not use it
  // then.
  return out.size() == count;
}

// What one command line's reading carries besides the options.
struct Reading {
  CommandLine& o;
  // The frame time has a default, so its value cannot tell whether the flag was given; the check
  // after the loop needs to know.
  bool frame_time_given = false;
};

enum class Takes {
  Nothing,
  InlineOnly,  // only as "--flag=value", and optional
  Value,       // "--flag value" or "--flag=value"
};

// Most rows fill the fields by position, so reordering or inserting fields here means changing the
// table too.
struct Option {
  std::string_view flag;
  Takes takes;
  std::string_view value_name = {};  // as --help shows the value: "--flag NAME", "--flag[=NAME]"
  std::string_view help;             // a '\n' starts an indented second line
  // Stores a good value in the options; false for a bad one (a switch gets an empty value).
  bool (*read)(std::string_view value, Reading& r);
  // What a bad value is told it needs; empty: "a value".
  std::string_view needs = {};
  // Compared whole and never split at '=', since only flags starting with "--" are.
  std::string_view alias = {};
  std::string_view absent = {};  // InlineOnly: the value when none is given
};

// The member is a template argument, not a capture, so that each use is a plain function that fits
// the `read` pointer. Empty text is refused, so "--data-dir=" is an error.
template <std::string CommandLine::*kText>
bool SetText(std::string_view value, Reading& r) {
  if (value.empty()) return false;
  r.o.*kText = value;
  return true;
}

template <bool CommandLine::*kSwitch>
bool SetTrue(std::string_view, Reading& r) {
  r.o.*kSwitch = true;
  return true;
}

// Every option, in the order --help lists them.
constexpr Option kOptions[] = {
    {"--fullscreen", Takes::Nothing, "", "open the window full screen",
     SetTrue<&CommandLine::fullscreen>},
    {"--size", Takes::Value, "WxH", "window size in pixels",
     [](std::string_view v, Reading& r) {
       // Zero is not allowed here, so "0x720" fails, while the safe area below accepts zero for an
       // edge without an inset.
       std::vector<int> n;
       if (!ParseIntList(v, 'x', 2, false, n)) return false;
       r.o.size = WindowSize{n[0], n[1]};
       return true;
     },
     "WIDTHxHEIGHT in pixels"},
    {"--safe-area", Takes::Value, "L,T,R,B", "insets in pixels, to simulate a notch",
     [](std::string_view v, Reading& r) {
       std::vector<int> n;
       if (!ParseIntList(v, ',', 4, true, n)) return false;
       r.o.safe_area = SafeArea{n[0], n[1], n[2], n[3]};
       return true;
     },
     "LEFT,TOP,RIGHT,BOTTOM in pixels"},
    {"--lang", Takes::Value, "NAME", "play in this language (English, Russian, ...)",
     [](std::string_view v, Reading& r) {
       // The name is only checked here and is kept as text; the language itself is not stored.
       if (framework::LanguageFromName(v) == framework::Language::None) return false;
       r.o.lang = v;
       return true;
     },
     "a language name such as English"},
    {"--data-dir", Takes::Value, "DIR", "keep preferences and caches in DIR",
     SetText<&CommandLine::data_dir>},
    {"--seed", Takes::Value, "N", "seed of the random source",
     [](std::string_view v, Reading& r) { return ParseNumber(v, r.o.seed); },
     "a non-negative integer"},
    {"--settings", Takes::Value, "FILE", "project settings from FILE instead of the built-in ones",
     SetText<&CommandLine::settings_path>},
    {"--first-scene", Takes::Value, "NAME",
     "start at scene NAME instead of the settings' first scene",
     SetText<&CommandLine::first_scene>},
    {"--offline", Takes::Nothing, "", "behave as if no network were reachable",
     SetTrue<&CommandLine::offline>},
    {"--platform", Takes::Value, "NAME",
     "run as an android or ios phone, its services stood in\nby local files in the data folder",
     [](std::string_view v, Reading& r) {
       if (v != "android" && v != "ios") return false;
       r.o.platform = v;
       return true;
     },
     "android or ios"},
    {"--debug-graph", Takes::Nothing, "", "draw the walkway graphs over the cafe",
     SetTrue<&CommandLine::debug_graph>},
    {.flag = "--autoplay",
     .takes = Takes::InlineOnly,
     .value_name = "S",
     .help = "a bot plays by taps, skill S from 0 to 1 (default 0.7)",
     .read =
         [](std::string_view v, Reading& r) {
           float skill = 0;
           // The finite check matters for "nan", which would pass both range comparisons because
           // each of them is false for it.
           if (!ParseNumber(v, skill) || !std::isfinite(skill) || skill < 0 || skill > 1)
             return false;
           r.o.autoplay = skill;
           return true;
         },
     .needs = "a skill from 0 to 1",
     .absent = "0.7"},
    {"--headless", Takes::Nothing, "", "no window, no sound, fixed frame time, as fast as possible",
     SetTrue<&CommandLine::headless>},
    {"--script", Takes::Value, "FILE", "the JSON array of steps to run (in a window: in real time)",
     SetText<&CommandLine::script_path>},
    {"--trace", Takes::Value, "FILE", "write events as JSON Lines; \"-\" for stdout",
     SetText<&CommandLine::trace_path>},
    {"--frame-time", Takes::Value, "S", "(headless) seconds per frame, default 1/60",
     [](std::string_view v, Reading& r) {
       double seconds = 0;
       // A frame longer than a second would only test the engine's per-frame cap.
       if (!ParseNumber(v, seconds) || !std::isfinite(seconds) || seconds <= 0 || seconds > 1)
         return false;
       r.o.frame_time = seconds;
       // Set even when the value equals the default, so that the flag without --headless is still
       // refused.
       r.frame_time_given = true;
       return true;
     },
     "seconds above 0 and at most 1"},
    {.flag = "--help",
     .takes = Takes::Nothing,
     .help = "show this text",
     .read = SetTrue<&CommandLine::help>,
     .alias = "-h"},
    {"--version", Takes::Nothing, "", "show the version", SetTrue<&CommandLine::version>},
};

// Returns null for an unknown flag. The test for an empty alias keeps an empty argument from
// matching the first row that has none.
const Option* FindOption(std::string_view flag) {
  const auto* it = std::find_if(std::begin(kOptions), std::end(kOptions), [flag](const Option& o) {
    return o.flag == flag || (!o.alias.empty() && o.alias == flag);
  });
  return it == std::end(kOptions) ? nullptr : it;
}

}  // namespace

// A repeated flag is read again, and the later value replaces the earlier one. When a parse fails,
// the options read before the error stay in the result.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
  ParsedCommandLine result;
  // Refers to result.options, so the read functions write straight into what is returned.
  Reading reading{result.options};
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view flag = args[i];
    std::optional<std::string_view> inline_value;
    if (flag.starts_with("--")) {
      // Only the first '=' splits, so "--script=a=b.json" gives the value "a=b.json".
      if (const size_t eq = flag.find('='); eq != std::string_view::npos) {
        inline_value = flag.substr(eq + 1);
        flag = flag.substr(0, eq);
      }
    }
    const Option* option = FindOption(flag);
    if (!option) return fail("unknown option " + std::string(args[i]));
    const std::string name(flag);

    std::string_view value;
    switch (option->takes) {
      case Takes::Nothing:
        // "--offline=" is refused too: the inline value is present, though empty.
        if (inline_value) return fail(name + " takes no value");
        break;
      case Takes::InlineOnly:
        // The next argument is never taken here: in "--autoplay 0.5" the skill is 0.7, and "0.5"
        // is then read as an option of its own and fails. "--autoplay=" passes an empty value,
        // which fails as a number.
        value = inline_value.value_or(option->absent);
        break;
      case Takes::Value:
        // Without '=', the next argument is consumed whatever it looks like, which lets "--trace
        // -" work.
        if (inline_value)
          value = *inline_value;
        else if (i + 1 < args.size())
          value = args[++i];
        else
          return fail(name + " needs a value");
        break;
    }
    if (!option->read(value, reading)) {
      // Rows without `needs` refuse only empty text, so there is nothing worth quoting back.
      if (option->needs.empty()) return fail(name + " needs a value");
      return fail(name + " needs " + std::string(option->needs) + ", not \"" + std::string(value) +
                  "\"");
    }
  }

  const CommandLine& o = result.options;
  // A request for help or the version skips the rule below, but a bad argument anywhere has
  // already failed.
  if (o.help || o.version) return result;
  if (!o.headless) {
    if (reading.frame_time_given) return fail("--frame-time needs --headless");
  }
  return result;
}

std::string Usage() {
  constexpr size_t kHelpColumn = 24;
  std::string text = "usage: rollercafe [options]\n\n";
  for (const Option& option : kOptions) {
    std::string usage(option.flag);
    if (option.takes == Takes::Value) usage.append(" ").append(option.value_name);
    if (option.takes == Takes::InlineOnly) usage.append("[=").append(option.value_name).append("]");
    text.append("  ").append(usage);
    // Pads the help to column 24: "--size WxH" has 10 characters, so 24 - 2 - 10 gives 12 spaces
    // after the indent of two. The cap of 21 leaves at least one space after a longer usage and
    // keeps the unsigned subtraction from wrapping.
    text.append(kHelpColumn - 2 - std::min(kHelpColumn - 3, usage.size()), ' ');
    for (const char c : option.help) {
      if (c == '\n')
        text.append("\n").append(kHelpColumn, ' ');
      else
        text += c;
    }
    text += '\n';
  }
  return text;
}

}  // namespace app
