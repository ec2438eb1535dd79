#pragma once

namespace game {

// Puts the start menu's button kinds (Play) into the sprite buttons' action table.
void RegisterMenuButtons();

}  // namespace game
