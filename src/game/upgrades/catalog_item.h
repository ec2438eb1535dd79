#pragma once

#include <string>

#include "game/upgrades/catalog_upgrade_type.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace game {

// One purchasable item of a catalog page. The page's full look (icons, wrapped description)
// comes with the catalog screen; this holds what buying needs.
class CatalogItem : public platform::Component {
  RC_COMPONENT(CatalogItem)
 public:
  CatalogUpgradeType upgrade_type = CatalogUpgradeType::TABLE;
  int price = 0;
  std::string text_label;                             // localization key of the description
  platform::Handle<platform::GameObject> button;      // the buy control
  platform::Handle<platform::GameObject> check_icon;  // the bought mark

  bool enabled() const { return enabled_; }
  bool bought() const { return bought_; }

  void Init(bool enable, bool bought);
  // The buy control shows exactly when purchasable; the check mark exactly when bought.
  void SetupObjects(bool enable, bool bought);
  void BuyItem() { SetupObjects(true, true); }
  void UnblockItem() { SetupObjects(true, false); }
  void Fields(platform::FieldVisitor& f) override;

 private:
  bool enabled_ = false;
  bool bought_ = false;
};

}  // namespace game
