#pragma once

#include <string>

#include "game/upgrades/catalog_upgrade_type.h"
#include "platform/core/asset_ref.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/motion/tween.h"
#include "platform/render/sprite.h"

namespace platform {
class SpriteRenderer;
class TextMesh;
}  // namespace platform

namespace game {

// One purchasable item of a catalog page.
class CatalogItem : public platform::Component {
  RC_COMPONENT(CatalogItem)
 public:
  platform::AssetRef<platform::Sprite> tumbo_icon_dark;      // while locked
  platform::AssetRef<platform::Sprite> tumbo_icon_colorful;  // once available or bought
  CatalogUpgradeType upgrade_type = CatalogUpgradeType::TABLE;
  int price = 0;
  std::string text_label;  // localization key of the description
  platform::Handle<platform::SpriteRenderer> icon_render;
  platform::Handle<platform::TextMesh> text_description;
  platform::Handle<platform::TextMesh> text_price;
  platform::Handle<platform::GameObject> button;      // the buy control
  platform::Handle<platform::GameObject> check_icon;  // the bought mark

  bool enabled() const { return enabled_; }
  bool bought() const { return bought_; }

  // Fills the description (localized, wrapped) and the price, then shows the state.
  void Init(bool enable, bool bought);
  // The price and the buy control show exactly when purchasable; the check mark exactly when
  // bought.
  void SetupObjects(bool enable, bool bought);
  // An item the bank cannot pay shows it before the tap: the basket grey, the price red.
  void ShowAffordable(bool affordable);
  // The refused basket shakes (on a muted phone the only sign of the refusal but the label);
  // with calm motion it blinks red in its place instead.
  void ShakeButton();
  void BuyItem() { SetupObjects(true, true); }
  void UnblockItem() { SetupObjects(true, false); }
  void Fields(platform::FieldVisitor& f) override;

 private:
  bool enabled_ = false;
  bool bought_ = false;
  bool looks_read_ = false;  // the scene's price colour and basket place, kept once read
  platform::Color price_color_{};
  float button_x_ = 0.f;
  platform::Tween blink_;  // the calm refusal's blink, while it runs
};

}  // namespace game
