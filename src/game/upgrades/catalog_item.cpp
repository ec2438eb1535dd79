/*
 * Shows one catalog item as locked, purchasable or bought, and answers a tap the bank cannot pay
 * for. Init fills the texts and hands over to SetupObjects, which stores the state, switches the
 * child objects and, for a purchasable item, lets ShowAffordable pick the colours. ShakeButton
 * also goes through ShowAffordable, so the scene's price colour and basket place are captured
 * before anything here changes them. Scene handles are checked for null, so an item lacking one
 * part still shows the others.
 */
#include "game/upgrades/catalog_item.h"

#include "framework/localization/localization_manager.h"
#include "game/frame/money_controller.h"
#include "game/motion/calm_motion.h"
#include "game/motion/text_mesh_controller.h"
#include "platform/core/scene_file.h"
#include "platform/motion/tween.h"
#include "platform/motion/tween_builders.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace game {

namespace {

constexpr platform::Color kShortPrice{0.85f, 0.12f, 0.16f, 1};
constexpr platform::Color kShortBasket{0.55f, 0.55f, 0.55f, 1};
constexpr platform::Color kWhite{1, 1, 1, 1};
// Left, right and back, in a third of a second.
constexpr float kShake[] = {0.22f, -0.22f, 0.16f, -0.1f, 0.f};
constexpr float kShakeStep = 0.065f;
// Calm motion: the basket stays put and blinks red once, in about the shake's time.
constexpr platform::Color kRefusedBlink{1.f, 0.42f, 0.42f, 1};
constexpr float kBlinkIn = 0.1f;
constexpr float kBlinkOut = 0.22f;

}  // namespace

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
    if (auto* wrapper = mesh->gameObject()->GetComponent<TextMeshController>())
      wrapper->WrapText(text);
    else
      mesh->text = text;
  }
  if (auto* mesh = text_price.Get()) mesh->text = "$ " + std::to_string(price);
  SetupObjects(enable, bought);
}

void CatalogItem::SetupObjects(bool enable, bool bought) {
  enabled_ = enable;
  bought_ = bought;
  // Without a dark icon the scene's sprite stays, even if a colourful one is set.
  if (auto* icon = icon_render.Get(); icon && !tumbo_icon_dark.path().empty())
    icon->sprite = enable ? tumbo_icon_colorful : tumbo_icon_dark;
  const bool purchasable = enable && !bought;
  if (auto* mesh = text_price.Get()) mesh->gameObject()->SetActive(purchasable);
  if (auto* b = button.Get()) b->SetActive(purchasable);
  if (auto* c = check_icon.Get()) c->SetActive(bought);
  // A bank exactly equal to the price counts as enough: 120 pays for 120.
  if (purchasable) ShowAffordable(MoneyController::BankMoney() >= price);
}

void CatalogItem::ShowAffordable(bool affordable) {
  platform::TextMesh* mesh = text_price.Get();
  platform::GameObject* b = button.Get();
  // Read on the first call only: later the price may already be red or the basket in mid-shake.
  if (!looks_read_) {
    looks_read_ = true;
    if (mesh) price_color_ = mesh->color;
    if (b) button_x_ = b->transform().localPosition().x;
  }
  if (mesh) mesh->color = affordable ? price_color_ : kShortPrice;
  // A blink still running would put back the colour it started from.
  blink_.Kill();
  if (b)
    if (auto* r = b->GetComponent<platform::SpriteRenderer>())
      r->color = affordable ? kWhite : kShortBasket;
}

void CatalogItem::ShakeButton() {
  platform::GameObject* b = button.Get();
  if (!b) return;
  ShowAffordable(MoneyController::BankMoney() >= price);  // reads the basket's place once
  platform::Transform& t = b->transform();
  // A second tap can land during a shake, so the old tween goes first and x returns to its resting
  // place; y and z are left as they are.
  platform::Tweens::Kill(&t);
  platform::Vec3 p = t.localPosition();
  t.SetLocalPosition({button_x_, p.y, p.z});
  if (CalmMotionOn()) {
    auto* r = b->GetComponent<platform::SpriteRenderer>();
    if (!r) return;
    // Taken after ShowAffordable has set the tint, so the blink ends on the colour that fits the
    // bank.
    const platform::Color rest = r->color;
    platform::Sequence blink = platform::Tweens::CreateSequence();
    blink.Append(platform::DoColor(r, kRefusedBlink, kBlinkIn));
    blink.Append(platform::DoColor(r, rest, kBlinkOut));
    blink.SetTarget(b);
    blink_ = blink;
    return;
  }
  platform::Sequence shake = platform::Tweens::CreateSequence();
  // Offsets count from the resting place, not from the previous step: a basket at 3 visits 3.22,
  // 2.78, 3.16, 2.9 and ends at 3.
  for (float dx : kShake)
    shake.Append(platform::DoLocalMoveX(t, button_x_ + dx, kShakeStep));
  shake.SetTarget(b);
}

}  // namespace game
