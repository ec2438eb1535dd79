#include "game/upgrades/catalog_item.h"

#include "platform/core/scene_file.h"

namespace game {

void CatalogItem::Fields(platform::FieldVisitor& f) {
  f.Field("upgrade_type", upgrade_type);
  f.Field("price", price);
  f.Field("text_label", text_label);
  f.Field("button", button);
  f.Field("check_icon", check_icon);
}

void CatalogItem::Init(bool enable, bool bought) {
  SetupObjects(enable, bought);
}

void CatalogItem::SetupObjects(bool enable, bool bought) {
  enabled_ = enable;
  bought_ = bought;
  if (auto* b = button.Get()) b->SetActive(enable && !bought);
  if (auto* c = check_icon.Get()) c->SetActive(bought);
}

}  // namespace game
