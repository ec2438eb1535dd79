#pragma once

#include <optional>
#include <string_view>

namespace platform {

// Whether the desktop asks for less motion: GNOME's enable-animations set to false. Nothing
// known (no gsettings, no such key, any failure) is no answer.
std::optional<bool> SystemPrefersReducedMotion();

// The answer gsettings printed for enable-animations ("true", "false", anything else: none).
std::optional<bool> ReducedMotionFromGsettings(std::string_view printed);

}  // namespace platform
