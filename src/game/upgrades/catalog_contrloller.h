#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/frame/base_controller.h"
#include "game/upgrades/catalog_item.h"
#include "game/upgrades/catalog_upgrade_type.h"
#include "platform/core/handle.h"

namespace platform {
class Text;
}

namespace game {

struct CatalogUpgradeGroup {
  std::vector<platform::Handle<CatalogItem>> items;  // in purchase order
  int upgrade_level = 0;
};

// Owner of the six upgrade levels in every scene that needs them; in the "Catalog" scene also
// the catalog screen's controller.
class CatalogContrloller : public BaseController {
  RC_COMPONENT(CatalogContrloller)
 public:
  static CatalogContrloller* Instance();

  // One entry per page, in page order: the page, its heading, its tab.
  std::vector<platform::Handle<platform::GameObject>> catalog_pages, catalog_pages_text, bookmarks;
  std::vector<platform::Handle<CatalogItem>> rollers, tables, chairs, chefs, entertainmnts,
      decorations;
  platform::Handle<platform::Text> bank_money_text;
  platform::Handle<platform::Text> not_enough_money_text;
  std::string music;
  // Said as the label blinks: the label alone means nothing to a child who cannot read.
  std::string not_enough_money_sound;
  bool not_enough_money_animating = false;
  std::map<CatalogUpgradeType, CatalogUpgradeGroup> upgrade_groups;

  void LoadUpgrades();
  void AddUpgradeGroup(CatalogUpgradeType _key,
                       const std::vector<platform::Handle<CatalogItem>>& _group,
                       int default_level = 0);
  static std::string GetSaveKey(CatalogUpgradeType _key);
  // The default level while the levels are not loaded.
  int GetUpgradeGroupLevel(CatalogUpgradeType type) const;
  void SaveUpgrades();
  void Init() override;
  void Release() override;
  void SetBankMoney();
  void ShowNotEnoughMoney();
  void InitCatalogItems(const std::vector<platform::Handle<CatalogItem>>& _items,
                        int current_level);
  void EnablePage(int index, bool immediatly = false);
  // The first active page; 0 when none is.
  int GetEnabledPage() const;
  void UpdateItemGroup(CatalogUpgradeType type);
  bool CheckItemPrice(const CatalogItem& catalog_item);
  void BuyUpgrade(const CatalogItem& catalog_item);

  // Loads the levels now unless this scene's controller already has: the cafe's Init asks
  // for it so that the order of Start calls does not matter.
  static void EnsureUpgradesLoaded();
  // The diagnostics menu's entries: each upgrade's level, stored at once.
  static void RegisterDebugEntries();

  // What the screen did, for the headless trace: a purchase ("buy"), a refusal ("refused"),
  // a page turned ("page") or the tour moving on ("tour").
  struct Event {
    std::string event;
    CatalogUpgradeType type = CatalogUpgradeType::TABLE;
    int level = 0, price = 0, bank = 0, index = 0, step = 0;
  };
  // Emitted on the engine's event channel.
  static void Notify(const Event& event);

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool loaded_ = false;
  bool screen_ = false;  // the catalog screen was built here
};

}  // namespace game
