/*
 * Turns catalog levels into the values the cafe works with. A level getter goes through Level(),
 * which asks the catalog controller and clamps the answer; the chef getters then use that level as
 * an index into their tables through Entry(). Nothing is cached, so an answer follows the catalog
 * at the moment of the call.
 */
#include "game/upgrades/upgrades.h"

#include <algorithm>
#include <string>

#include "framework/runtime/kry_debug.h"
#include "game/frame/scene_instance.h"
#include "game/upgrades/catalog_contrloller.h"
#include "platform/core/scene_file.h"

namespace game {

namespace {

// An entry of a tuning table; a table shorter than the level asks for gives its last entry.
template <class T>
T Entry(const std::vector<T>& table, int index, T fallback, const char* name) {
  // Must come first: with an empty table the last index would be -1 and the lookup below would
  // have no entry to return.
  if (table.empty()) {
    framework::KRYDebugExtensions::Warning(framework::KRYDebug::Game,
                                           std::string("Upgrades: ") + name + " is empty");
    return fallback;
  }
  const int last = static_cast<int>(table.size()) - 1;
  if (index > last) {
    framework::KRYDebugExtensions::Warning(framework::KRYDebug::Game,
                                           std::string("Upgrades: ") + name + " has no entry " +
                                               std::to_string(index) + "; using its last");
  }
  // With 3 entries, index 5 warns and gives entry 2; a negative index gives entry 0 without a
  // warning.
  return table[std::clamp(index, 0, last)];
}

}  // namespace

void WaiterRollers::Fields(platform::FieldVisitor& f) {
  f.Field("rollers", rollers);
  f.Field("movespeed", movespeed);
}

Upgrades* Upgrades::Instance() {
  return LiveInstance<Upgrades>();
}

void Upgrades::Awake() {
  RegisterInstanceUnlessLive(this);
}

void Upgrades::OnDestroy() {
  UnregisterInstance(this);
}

void Upgrades::Fields(platform::FieldVisitor& f) {
  f.Field("tables_sprites", tables_sprites);
  f.Field("tablesclothes_sprites", tablesclothes_sprites);
  f.Field("chairs_sprites", chairs_sprites);
  f.Field("waiter_rollers", waiter_rollers);
  f.Field("chefs_coocking_time", chefs_coocking_time);
  f.Field("chefs_dishes_count", chefs_dishes_count);
}

int Upgrades::Level(CatalogUpgradeType type, int top) const {
  const CatalogContrloller* catalog = CatalogContrloller::Instance();
  // With no catalog controller the levels of a fresh installation apply, so ROLLERS and CHEFS
  // still read 1. A stored level of 9 with top 3 reads as 3.
  const int level = catalog ? catalog->GetUpgradeGroupLevel(type) : DefaultUpgradeLevel(type);
  return std::clamp(level, 0, top);
}

int Upgrades::TableLevel() const {
  return Level(CatalogUpgradeType::TABLE, 3);
}
int Upgrades::ChairLevel() const {
  return Level(CatalogUpgradeType::CHAIR, 3);
}
int Upgrades::WaiterRollersLevel() const {
  return Level(CatalogUpgradeType::ROLLERS, 3);
}
int Upgrades::ChefsLevel() const {
  return Level(CatalogUpgradeType::CHEFS, 3);
}
int Upgrades::EntertainmentLevel() const {
  return Level(CatalogUpgradeType::ENTERTAINMENT, 3);
}
int Upgrades::DecorationsLevel() const {
  return Level(CatalogUpgradeType::DECORATIONS, 6);
}

int Upgrades::ChefsDishesCount() const {
  // Levels 0 and 1 share entry 0, and level 3 reads entry 2, so three entries cover all levels.
  return Entry(chefs_dishes_count, std::max(ChefsLevel() - 1, 0), 1, "chefs_dishes_count");
}

float Upgrades::GetChefCoockingTime() const {
  // Unlike the dishes table this one is indexed by the level itself: level 0 has its own entry,
  // and level 3 needs a fourth.
  return Entry(chefs_coocking_time, ChefsLevel(), 8.f, "chefs_coocking_time");
}

}  // namespace game
