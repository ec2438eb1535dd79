#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace platform {
class Engine;
}

namespace app {

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;     // something broke that the input did not cause
inline constexpr int kExitBadInput = 2;    // command line, script or a file it names
inline constexpr int kExitStepFailed = 3;  // a script step could not be carried out

// The whole program: reads the command line, boots the engine and runs the real-time loop or
// the headless script. Returns the exit status.
int RunApp(int argc, char** argv);
// `args` without the program name; usage, version and a "-" trace go to `out`, problems to
// `err` (the engine's own log echo still goes to the process's stderr).
int RunApp(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// The game's component types and start-up hooks, installed on `engine` as the program does
// before booting it (benchmarks boot the real game the same way).
void InstallGame(platform::Engine& engine);

}  // namespace app
