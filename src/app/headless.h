#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/trace.h"

namespace platform {
class Engine;
}

namespace app {

// A headless script: a JSON array of steps, each an object naming one kind of step.
struct Script {
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();  // keeps the author's key order
};

// Reads a script and checks that every step is of a known kind with only the keys that kind
// takes. The values are checked when the step runs. On failure `error` says what is wrong.
bool ParseScript(std::string_view text, Script& script, std::string& error);

struct ScriptOutcome {
  bool ok = true;
  std::string reason;  // why the run stopped early
};

// Runs the steps against a booted engine, frame by frame. The run ends early, without
// failing, when the application quits.
// `run_frame` runs one frame when given (a window's run paces and draws it); by default the
// engine's frame.
ScriptOutcome RunScript(platform::Engine& engine, Trace& trace, const Script& script,
                        std::function<void()> run_frame = {});

}  // namespace app
