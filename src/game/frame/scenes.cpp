/*
 * Maps Scenes values to scene names and back through one table.
 */
#include "game/frame/scenes.h"

#include "framework/runtime/utils.h"

namespace game {

namespace {
// Keep in step with the enum: SceneName answers "None" for a value that has no row here.
constexpr platform::EnumName kNames[] = {
    {0, "None"},    {1, "StartMenu"},   {2, "Map"},        {3, "PlayGround"},
    {4, "Catalog"}, {5, "RateMeScene"}, {6, "HomeADSBox"}, {7, "game"},
    {8, "DebugMenu"},
};
}  // namespace

std::span<const platform::EnumName> EnumNames(Scenes) {
  return kNames;
}

const char* SceneName(Scenes scene) {
  for (const auto& n : kNames)
    if (n.value == static_cast<int>(scene)) return n.name;
  return "None";
}

Scenes ParseScene(std::string_view name) {
  return framework::Utils::ToEnum(name, Scenes::None);
}

}  // namespace game
