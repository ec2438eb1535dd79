#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

struct WindowSize {
  int width = 0;
  int height = 0;
};

// Insets in pixels, to simulate a notch or rounded corners on a desktop.
struct SafeArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct CommandLine {
  bool headless = false;
  bool offline = false;      // behave as if no network were reachable
  bool debug_graph = false;  // draw the walkway graphs
  std::string script_path;   // empty: no script
  std::string trace_path;    // empty: no trace; "-": standard output
  uint64_t seed = 0;
  std::string data_dir;
  double frame_time = 1.0 / 60.0;
  std::string settings_path;
  std::string lang;         // a member name of framework::Language, checked while parsing
  std::string first_scene;  // empty: the settings' first scene
  // "android" or "ios": answer as that phone, with local stand-ins for its outside services;
  // empty: the real desktop.
  std::string platform;
  // A bot plays from the first frame, at this skill (0 to 1).
  std::optional<float> autoplay;
  // For the window layer.
  bool fullscreen = false;
  std::optional<WindowSize> size;
  std::optional<SafeArea> safe_area;
  bool help = false;
  bool version = false;
};

struct ParsedCommandLine {
  CommandLine options;
  std::string error;  // empty when the command line is good
  bool ok() const { return error.empty(); }
};

// `args` excludes the program name. Accepts "--flag value" and "--flag=value".
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);
std::string Usage();

}  // namespace app
