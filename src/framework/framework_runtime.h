#pragma once

namespace platform {
class Engine;
}

namespace framework {

// Wires the framework into an engine context: its component types for scene files, and its
// start-up hooks (settings before the first scene; scene loader and pause after it).
void RegisterFrameworkComponents();
void InstallFrameworkHooks(platform::Engine& engine);

}  // namespace framework
