#pragma once

namespace game {

// The diagnostics menu's entries of the frame: the day and the bank.
void RegisterFrameDebugEntries();

}  // namespace game
