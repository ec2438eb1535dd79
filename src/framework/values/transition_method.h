/*
 * Numbers the transition methods and names them; zero is Default, so a zeroed value does not mean
 * None.
 */
#pragma once

#include <span>

#include "platform/core/scene_file.h"

namespace framework {

enum class TransitionMethod { Default = 0, Tween = 1, None = 2 };

inline std::span<const platform::EnumName> EnumNames(TransitionMethod) {
  static constexpr platform::EnumName kNames[] = {{0, "Default"}, {1, "Tween"}, {2, "None"}};
  return kNames;
}

}  // namespace framework
