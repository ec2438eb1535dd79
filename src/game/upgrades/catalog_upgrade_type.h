#pragma once

#include <span>

#include "platform/core/scene_file.h"

namespace game {

// The member name is part of the stored key ("TABLE_LEVEL").
enum class CatalogUpgradeType {
  TABLE = 0,
  CHAIR = 1,
  ROLLERS = 2,
  CHEFS = 3,
  ENTERTAINMENT = 4,
  DECORATIONS = 5,
};

std::span<const platform::EnumName> EnumNames(CatalogUpgradeType);
// The level of a fresh installation: the basic skates and the first chef are owned.
int DefaultUpgradeLevel(CatalogUpgradeType type);

}  // namespace game
