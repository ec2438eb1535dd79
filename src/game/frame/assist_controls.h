#pragma once

namespace game {

// Adds the assists' controls to the grown-ups' corner (each a big key that steps through its
// values) and starts the day's play time again whenever a grown-up opens the corner.
void RegisterAssistControls();

}  // namespace game
