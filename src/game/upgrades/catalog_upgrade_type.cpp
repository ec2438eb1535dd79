/*
 * Names the upgrade groups by number and gives each its starting level: 1 for ROLLERS and CHEFS, 0
 * for the others.
 */
#include "game/upgrades/catalog_upgrade_type.h"

namespace game {

namespace {
constexpr platform::EnumName kNames[] = {{0, "TABLE"}, {1, "CHAIR"},         {2, "ROLLERS"},
                                         {3, "CHEFS"}, {4, "ENTERTAINMENT"}, {5, "DECORATIONS"}};
}  // namespace

// The argument only picks the overload; its value is not read.
std::span<const platform::EnumName> EnumNames(CatalogUpgradeType) {
  return kNames;
}

int DefaultUpgradeLevel(CatalogUpgradeType type) {
  return type == CatalogUpgradeType::ROLLERS || type == CatalogUpgradeType::CHEFS ? 1 : 0;
}

}  // namespace game
