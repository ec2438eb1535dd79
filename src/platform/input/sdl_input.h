#pragma once

#include <SDL_events.h>

#include "platform/core/input.h"

namespace platform {

// Hands one SDL event to the input layer: mouse (left button as touch 0), fingers (touches 1,
// 2, ...), key presses, and focus loss (which cancels every touch). Other events are ignored.
void FeedSdlEvent(const SDL_Event& e);

// The engine's key for an SDL key, or KeyCode::None for keys the game does not use.
KeyCode KeyCodeFromSdl(SDL_Keycode key);

}  // namespace platform
