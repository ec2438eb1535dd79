/*
 * Connects catalog buttons to the shop: a buy press goes from the button's item through the price
 * check to the purchase, and each press may move the tutorial on.
 */
#include "game/upgrades/catalog_buttons.h"

#include "framework/runtime/kry_debug.h"
#include "game/frame/button_controller.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/catalog_item.h"
#include "game/upgrades/catalog_tutorial.h"
#include "platform/core/object.h"

namespace game {

namespace {

void BuyItem(ButtonController& button) {
  CatalogContrloller* catalog = CatalogContrloller::Instance();
  auto* item = dynamic_cast<CatalogItem*>(button.catalog_item.Get());
  if (!catalog || !item) {
    framework::KRYDebugExtensions::Warning(
        framework::KRYDebug::Game,
        "Button '" + button.gameObject()->name() + "' buys nothing: no catalog or no item");
    return;
  }
  // This has to come first, because BuyUpgrade raises the level without looking at the money.
  if (!catalog->CheckItemPrice(*item)) {
    catalog->ShowNotEnoughMoney();
    item->ShakeButton();
    return;
  }
  catalog->BuyUpgrade(*item);
  // Runs after the purchase so that the label and the remaining items' affordability reflect the
  // new bank and levels.
  catalog->SetBankMoney();
  CatalogTutorial::DisableTutorial();
}

// The tour goes on when the control it points at is pressed.
void FollowTour(ButtonController& button) {
  if (CatalogTutorial* tutorial = CatalogTutorial::Instance();
      tutorial && tutorial->IsActive() && tutorial->IsCurrentObject(button.gameObject()))
    tutorial->NextStep();
}

}  // namespace

void RegisterCatalogButtons() {
  ButtonController::SetAction(Button::BuyItem, BuyItem);
  ButtonController::SetPressFollower(FollowTour);
}

}  // namespace game
