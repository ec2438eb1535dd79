/*
 * Checks that the upgrade levels held by the catalog controller reach the cafe as counts, times
 * and switches. The controller reads the levels from PlayerPrefs when it starts and clamps them;
 * Upgrades asks it for them on demand, so a purchase or reload is seen at once. Stored levels must
 * therefore be set before MakeCafe, or be followed by LoadUpgrades. Money passes from the day's
 * takings to the bank and from there into a purchase.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/frame/money_controller.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/catalog_item.h"
#include "game/upgrades/upgrades.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/ui/text.h"

namespace game {
namespace {

using platform::GameObject;
using platform::PlayerPrefs;

class UpgradesTest : public ::testing::Test {
 protected:
  static platform::EngineOptions Options() {
    // Nothing stored carries over from another test, so the default levels can be checked.
    platform::EngineOptions o;
    o.persistent_prefs = false;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }
  // A cafe's pair: the catalog controller holding the levels and the cafe's reading of them.
  void MakeCafe() {
    // This catalog has no pages, tabs or labels, and the controller must start without them.
    catalog = GameObject::Create("Catalog")->AddComponent<CatalogContrloller>();
    upgrades = GameObject::Create("Upgrades")->AddComponent<Upgrades>();
    // Cooking times are indexed by chef level, 0 to 3, hence four entries. Dish counts begin at
    // level 1, and level 0 shares the first of them.
    upgrades->chefs_coocking_time = {8, 6, 4.5f, 3.5f};
    upgrades->chefs_dishes_count = {3, 5, 6};
    engine.RunFrame();  // the controllers start
  }

  platform::Engine engine{Options()};
  CatalogContrloller* catalog = nullptr;
  Upgrades* upgrades = nullptr;
};

TEST_F(UpgradesTest, FreshInstallReadsTheDefaultLevels) {
  MakeCafe();
  EXPECT_EQ(upgrades->TableLevel(), 0);
  EXPECT_EQ(upgrades->ChairLevel(), 0);
  EXPECT_EQ(upgrades->WaiterRollersLevel(), 1);
  EXPECT_EQ(upgrades->ChefsLevel(), 1);
  EXPECT_EQ(upgrades->EntertainmentLevel(), 0);
  EXPECT_EQ(upgrades->DecorationsLevel(), 0);
  // Chef level 1 takes the first dish count, 3, but the second time, 6.
  EXPECT_EQ(upgrades->ChefsDishesCount(), 3);
  EXPECT_FLOAT_EQ(upgrades->GetChefCoockingTime(), 6);
  EXPECT_TRUE(upgrades->IsChefEnabled());
  EXPECT_FALSE(upgrades->IsTableclothesEnabled());
  EXPECT_FALSE(PlayerPrefs::HasKey("TABLE_LEVEL")) << "only the catalog screen writes the keys";
}

TEST_F(UpgradesTest, StoredLevelsAreClampedAndDriveTheSwitches) {
  PlayerPrefs::SetInt("TABLE_LEVEL", 9);
  PlayerPrefs::SetInt("DECORATIONS_LEVEL", 4);
  // A stored 0 is respected and not replaced by the default level of 1.
  PlayerPrefs::SetInt("CHEFS_LEVEL", 0);
  PlayerPrefs::SetInt("ENTERTAINMENT_LEVEL", 2);
  MakeCafe();
  EXPECT_EQ(upgrades->TableLevel(), 3);
  // Decorations level 4 turns on four of the six switches; curtains and carpet need a higher
  // level.
  EXPECT_TRUE(upgrades->IsTableclothesEnabled());
  EXPECT_TRUE(upgrades->IsPlantsEnabled());
  EXPECT_TRUE(upgrades->IsPictureEnabled());
  EXPECT_TRUE(upgrades->IsNewLampsEnabled());
  EXPECT_FALSE(upgrades->IsCurtainsEnabled());
  EXPECT_FALSE(upgrades->IsCarpetEnabled());
  EXPECT_TRUE(upgrades->IsEntertainmentEnabled());
  // No chef: the smallest menu at the slowest time.
  EXPECT_FALSE(upgrades->IsChefEnabled());
  EXPECT_EQ(upgrades->ChefsDishesCount(), 3);
  EXPECT_FLOAT_EQ(upgrades->GetChefCoockingTime(), 8);

  // LoadUpgrades reads the keys again and holds 40 to the maximum of 6. Upgrades needs no reload
  // of its own.
  PlayerPrefs::SetInt("DECORATIONS_LEVEL", 40);
  catalog->LoadUpgrades();
  EXPECT_EQ(upgrades->DecorationsLevel(), 6);
  EXPECT_TRUE(upgrades->IsCarpetEnabled());
}

TEST_F(UpgradesTest, APurchaseIsSeenByTheCafeAndStoredWithTheBank) {
  MakeCafe();
  auto* label = GameObject::Create("Bank")->AddComponent<platform::Text>();
  catalog->bank_money_text = label;
  CatalogItem* item = GameObject::Create("Skates2")->AddComponent<CatalogItem>();
  item->upgrade_type = CatalogUpgradeType::ROLLERS;
  item->price = 120;

  // EndDay puts the day's 119 into the bank, one short of the price. The failed check takes
  // nothing from it.
  MoneyController::AddDayMoney(119);
  MoneyController::EndDay();
  EXPECT_FALSE(catalog->CheckItemPrice(*item));
  EXPECT_EQ(MoneyController::BankMoney(), 119);

  // The day starts from zero again, so the second EndDay adds just 1 and the bank reaches exactly
  // 120.
  MoneyController::ResetDayMoney();
  MoneyController::AddDayMoney(1);
  MoneyController::EndDay();
  // The order matters: the price check must pass before BuyUpgrade, and SetBankMoney comes last so
  // that the label shows what is left.
  ASSERT_TRUE(catalog->CheckItemPrice(*item));
  catalog->BuyUpgrade(*item);
  catalog->SetBankMoney();
  EXPECT_EQ(label->text, "$ 0");
  EXPECT_EQ(upgrades->WaiterRollersLevel(), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("ROLLERS_LEVEL"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("CHEFS_LEVEL"), 1) << "every level is stored";
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt(MoneyController::bank_money_key, -1), 0);
  // The total counts what was earned, 119 + 1 = 120, and spending does not lower it.
  EXPECT_EQ(PlayerPrefs::GetInt(MoneyController::total_money_key), 120);
}

TEST_F(UpgradesTest, ItemsShowTheirStateForTheLevel) {
  MakeCafe();
  // The items have neither price nor icon: button and check mark follow from the position in the
  // list and the level alone.
  std::vector<platform::Handle<CatalogItem>> items;
  std::vector<GameObject*> buttons, checks;
  for (int i = 0; i < 3; ++i) {
    auto* item = GameObject::Create("Item")->AddComponent<CatalogItem>();
    buttons.push_back(GameObject::Create("Buy"));
    checks.push_back(GameObject::Create("Check"));
    item->button = buttons.back();
    item->check_icon = checks.back();
    items.push_back(item);
  }
  catalog->InitCatalogItems(items, 1);
  // Bought, purchasable, locked.
  EXPECT_FALSE(buttons[0]->activeSelf());
  EXPECT_TRUE(checks[0]->activeSelf());
  EXPECT_TRUE(buttons[1]->activeSelf());
  EXPECT_FALSE(checks[1]->activeSelf());
  EXPECT_FALSE(buttons[2]->activeSelf());
  EXPECT_FALSE(checks[2]->activeSelf());
  // Level 3 equals the number of items, so none is for sale. The same items go through again, so
  // the call must also undo what level 1 set, such as the hidden check marks of items 1 and 2.
  catalog->InitCatalogItems(items, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(buttons[i]->activeSelf()) << i;
    EXPECT_TRUE(checks[i]->activeSelf()) << i;
  }
}

}  // namespace
}  // namespace game
