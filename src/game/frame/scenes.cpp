#include "game/frame/scenes.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {
constexpr platform::EnumName kNames[] = {
    {0, "None"},    {1, "StartMenu"},   {2, "Map"},        {3, "PlayGround"},
    {4, "Catalog"}, {5, "RateMeScene"}, {6, "HomeADSBox"}, {7, "game"},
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
  for (const auto& n : kNames) {
    std::string_view member = n.name;
    if (member.size() == name.size() &&
        std::equal(member.begin(), member.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        }))
      return static_cast<Scenes>(n.value);
  }
  return Scenes::None;
}

}  // namespace game
