#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// Whether the desktop asks for less motion: GNOME's enable-animations set to false. Nothing
// known (no gsettings, no such key, any failure) is no answer.
std::optional<bool> SystemPrefersReducedMotion();

// Asks SystemPrefersReducedMotion on a thread of its own now, while the caller starts up (a
// process to spawn, 5-10 ms); the probe returned waits for that answer. Without threads it asks
// when called.
std::function<std::optional<bool>()> AskReducedMotionAhead();

// The answer gsettings printed for enable-animations ("true", "false", anything else: none).
std::optional<bool> ReducedMotionFromGsettings(std::string_view printed);

}  // namespace platform
