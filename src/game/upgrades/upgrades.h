#pragma once

#include <vector>

#include "game/upgrades/catalog_upgrade_type.h"
#include "platform/core/asset_ref.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

namespace game {

struct WaiterRollers {
  platform::AssetRef<platform::Sprite> rollers;
  int movespeed = 200;
  void Fields(platform::FieldVisitor& f);
};

// The cafe's reading of the upgrade levels: each level clamped to what the cafe supports, the
// decoration switches derived from it, and the per-level tables (scene data).
class Upgrades : public platform::Component {
  RC_COMPONENT(Upgrades)
 public:
  static Upgrades* Instance();

  std::vector<platform::AssetRef<platform::Sprite>> tables_sprites;
  std::vector<platform::AssetRef<platform::Sprite>> tablesclothes_sprites;
  std::vector<platform::AssetRef<platform::Sprite>> chairs_sprites;
  std::vector<WaiterRollers> waiter_rollers;  // index: skates level - 1
  std::vector<float> chefs_coocking_time;     // index: chef level (0 ... 3)
  std::vector<int> chefs_dishes_count;        // index: chef level - 1

  // Each asks the catalog controller again, so a purchase is seen by the next day.
  int TableLevel() const;
  int ChairLevel() const;
  int WaiterRollersLevel() const;
  int ChefsLevel() const;
  int EntertainmentLevel() const;
  int DecorationsLevel() const;

  bool IsTableclothesEnabled() const { return DecorationsLevel() > 0; }
  bool IsPlantsEnabled() const { return DecorationsLevel() > 1; }
  bool IsPictureEnabled() const { return DecorationsLevel() > 2; }
  bool IsNewLampsEnabled() const { return DecorationsLevel() > 3; }
  bool IsCurtainsEnabled() const { return DecorationsLevel() > 4; }
  bool IsCarpetEnabled() const { return DecorationsLevel() > 5; }
  bool IsEntertainmentEnabled() const { return EntertainmentLevel() > 0; }
  bool IsChefEnabled() const { return ChefsLevel() > 0; }
  // With no chef (level 0) the cafe still serves the smallest menu at the slowest time.
  int ChefsDishesCount() const;
  float GetChefCoockingTime() const;
  void Init() {}

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int Level(CatalogUpgradeType type, int top) const;
};

}  // namespace game
