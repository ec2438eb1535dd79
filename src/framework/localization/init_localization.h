#pragma once

namespace platform {
class Engine;
}

namespace framework {

// The localized text store's start-up.
class InitLocalization {
 public:
  // Gated by AwakeStatic: creates the resource-backed storage and makes the detected language
  // ready.
  static void Init();
};

// Adds InitLocalization::Init to the engine's hooks run before the first scene loads (once per
// engine; later calls do nothing). Call it after InstallFrameworkHooks, whose hook loads the
// settings first.
void InstallLocalizationHooks(platform::Engine& engine);

}  // namespace framework
