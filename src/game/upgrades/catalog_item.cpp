/*
 * Shows a catalog item in one of three states: locked, purchasable or bought. Init fills the texts
 * and passes the state to SetupObjects, which can also be called alone when only the state
 * changes.
 */
#include "game/upgrades/catalog_item.h"

#include "framework/localization/localization_manager.h"
#include "game/motion/text_mesh_controller.h"
#include "platform/core/scene_file.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace game {

void CatalogItem::Fields(platform::FieldVisitor& f) {
  f.Field("tumbo_icon_dark", tumbo_icon_dark);
  f.Field("tumbo_icon_colorful", tumbo_icon_colorful);
  f.Field("upgrade_type", upgrade_type);
  f.Field("price", price);
  f.Field("text_label", text_label);
  f.Field("icon_render", icon_render);
  f.Field("text_description", text_description);
  f.Field("text_price", text_price);
  f.Field("button", button);
  f.Field("check_icon", check_icon);
}

void CatalogItem::Init(bool enable, bool bought) {
  if (auto* mesh = text_description.Get()) {
    const std::string text = framework::LocalizationManager::GetString(text_label);
    // An object with a TextMeshController gets its text through the wrapper; others take the
    // string as it is.
    if (auto* wrapper = mesh->gameObject()->GetComponent<TextMeshController>())
      wrapper->WrapText(text);
    else
      mesh->text = text;
  }
  if (auto* mesh = text_price.Get()) mesh->text = "$ " + std::to_string(price);
  SetupObjects(enable, bought);
}

// Neither flag set means locked: dark icon, no price, button or check mark. Enabled alone shows
// the price and button; enabled and bought shows the check mark instead.
void CatalogItem::SetupObjects(bool enable, bool bought) {
  enabled_ = enable;
  bought_ = bought;
  // An item without a dark icon keeps its current sprite in every state.
  if (auto* icon = icon_render.Get(); icon && !tumbo_icon_dark.path().empty())
    icon->sprite = enable ? tumbo_icon_colorful : tumbo_icon_dark;
  const bool purchasable = enable && !bought;
  if (auto* mesh = text_price.Get()) mesh->gameObject()->SetActive(purchasable);
  if (auto* b = button.Get()) b->SetActive(purchasable);
  if (auto* c = check_icon.Get()) c->SetActive(bought);
}

}  // namespace game
