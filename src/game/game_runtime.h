#pragma once

namespace platform {
class Engine;
}

namespace game {

// The game's component types for scene files with the actions of its button kinds, and its
// start-up hooks.
void RegisterGameComponents();
void InstallGameHooks(platform::Engine& engine);

}  // namespace game
