#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// Whether the user asks for less motion: on the desktop GNOME's enable-animations set to false,
// in a browser the page's prefers-reduced-motion (web/reduced_motion_web.cpp). Nothing known
// (no gsettings, no such key, no media query, any failure) is no answer.
std::optional<bool> SystemPrefersReducedMotion();

// Asks SystemPrefersReducedMotion on a thread of its own now, while the caller starts up (a
// process to spawn, 5-10 ms); the probe returned waits for that answer. Without threads it asks
// when called.
std::function<std::optional<bool>()> AskReducedMotionAhead();

// The answer gsettings printed for enable-animations ("true", "false", anything else: none).
// Desktop only.
std::optional<bool> ReducedMotionFromGsettings(std::string_view printed);

}  // namespace platform
