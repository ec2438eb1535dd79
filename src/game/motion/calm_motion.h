#pragma once

namespace game {

// The stored key of the calm-motion assist (set in the grown-ups' corner): when on, nothing
// bounces, shakes or pulses; moves run straight and short.
inline constexpr const char* kCalmMotionPref = "AssistCalmMotion";

// Read from the store at every question, so a switch holds from the next motion on.
bool CalmMotionOn();

}  // namespace game
