#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/core/scene_file.h"

namespace game {

// The game's scenes; a member's name is its scene's name.
enum class Scenes {
  None = 0,
  StartMenu = 1,
  Map = 2,
  PlayGround = 3,
  Catalog = 4,
  RateMeScene = 5,
  HomeADSBox = 6,
  game = 7,
  DebugMenu = 8,  // the hidden diagnostics menu
};

std::span<const platform::EnumName> EnumNames(Scenes);
const char* SceneName(Scenes scene);
// Ignoring case; None for a name that is not a member.
Scenes ParseScene(std::string_view name);

}  // namespace game
