/*
 * Takes the upgrade catalog through whole visits on a running engine: OpenCatalog builds the scene
 * in code, the tests tap tabs and baskets, and the checks read back labels, colours, preferences
 * and positions. The catalog and its tour report what happens as named events, which the fixture
 * collects in order, so a test can check the sequence as well as the outcome. Bank, levels and the
 * tour's flag live in PlayerPrefs, so a test that needs a special start writes them before it
 * opens the catalog. Blinks, shakes and slides advance by engine frames of 1/60 s, which lets the
 * tests sample them at known moments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_fixture.h"
#include "framework/localization/localization_manager.h"
#include "game/frame/button_controller.h"
#include "game/frame/input_manager.h"
#include "game/frame/money_controller.h"
#include "game/motion/calm_motion.h"
#include "game/upgrades/bookmark.h"
#include "game/upgrades/catalog_buttons.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/catalog_item.h"
#include "game/upgrades/catalog_tutorial.h"
#include "game/upgrades/finger_tip.h"
#include "platform/audio/audio_test_support.h"
#include "platform/core/engine.h"
#include "platform/core/event_channel.h"
#include "platform/core/prefs.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Handle;
using platform::PlayerPrefs;

constexpr platform::Color kInk{0.42f, 0.24f, 0.16f, 1};

// A small catalog: three pages with their tabs, three tables and three skates, the two labels,
// and a tour over the tables tab, the first table's buy button and a last control.
class CatalogTest : public ::testing::Test {
 protected:
  // Preferences are not persistent, so money and levels written by one test do not reach the next,
  // and each frame moves the clock by 1/60 s, so Seconds can count frames instead of waiting.
  static platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.persistent_prefs = false;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }

  // The engine member is already built when this body runs, and no basket has been made yet.
  CatalogTest() { RegisterCatalogButtons(); }

  // The order matters: the preference is written first, then LoadMoney reads it, so the stored and
  // the loaded amounts agree.
  void SetBank(int money) {
    PlayerPrefs::SetInt(MoneyController::bank_money_key, money);
    MoneyController::LoadMoney();
  }

  // Here n only picks the icon names, so the skates carry table pictures too. That is enough for
  // ExpectItems, which compares paths: the dark and the colourful one differ by the "_dark"
  // ending.
  CatalogItem* MakeItem(CatalogUpgradeType type, int price, int n) {
    auto* item = GameObject::Create("Item")->AddComponent<CatalogItem>();
    item->upgrade_type = type;
    item->price = price;
    item->tumbo_icon_dark = "art/catalog/items/table_" + std::to_string(n) + "_dark";
    item->tumbo_icon_colorful = "art/catalog/items/table_" + std::to_string(n);
    item->icon_render = GameObject::Create("Icon")->AddComponent<platform::SpriteRenderer>();
    auto* price_tag = GameObject::Create("Price")->AddComponent<platform::TextMesh>();
    // This colour is the reference for a price that can be paid; look() in the shake test compares
    // against it.
    price_tag->color = kInk;
    item->text_price = price_tag;
    GameObject* basket = GameObject::Create("Buy");
    basket->AddComponent<platform::SpriteRenderer>();
    // The basket's own place. The shake and blink tests measure movement as the distance from x =
    // 6, so a change here must be made there too.
    basket->transform().SetLocalPosition({6, -0.8f, 0});
    auto* buy = basket->AddComponent<ButtonController>();
    buy->type = Button::BuyItem;
    buy->catalog_item = item;
    item->button = buy->gameObject();
    item->check_icon = GameObject::Create("Check");
    return item;
  }

  // `bank` is what the player holds when the screen starts.
  void OpenCatalog(int bank) {
    // The money goes in before anything is created, because whether the tour runs depends on the
    // bank at the time the screen starts.
    SetBank(bank);
    GameObject::Create("Input")->AddComponent<InputManager>();
    catalog = GameObject::Create("Catalog")->AddComponent<CatalogContrloller>();
    bank_label = GameObject::Create("Bank")->AddComponent<platform::Text>();
    no_money = GameObject::Create("NoMoney")->AddComponent<platform::Text>();
    catalog->bank_money_text = bank_label;
    catalog->not_enough_money_text = no_money;
    // Pages, headings and tabs are parallel lists: index i means the same page in each, and
    // bookmark_index tells the tab which one it opens.
    for (int i = 0; i < 3; ++i) {
      catalog->catalog_pages.push_back(GameObject::Create("Page"));
      catalog->catalog_pages_text.push_back(GameObject::Create("Heading"));
      auto* tab = GameObject::Create("Tab")->AddComponent<Bookmark>();
      tab->bookmark_index = i;
      tab->page_sound = "Page - Turn";
      tabs.push_back(tab);
      catalog->bookmarks.push_back(tab->gameObject());
    }
    for (int i = 0; i < 3; ++i) {
      // Tables cost 80, 180 and 280, skates 0, 100 and 200. The banks used below are chosen around
      // these: 80 just pays the first table, 79 does not, and 90 pays that table but not the
      // second skates.
      tables.push_back(MakeItem(CatalogUpgradeType::TABLE, 80 + 100 * i, i + 1));
      skates.push_back(MakeItem(CatalogUpgradeType::ROLLERS, 100 * i, i + 1));
    }
    catalog->tables = tables;
    catalog->rollers = skates;

    auto* finger_owner = GameObject::Create("Finger")->AddComponent<FingerTip>();
    finger_owner->finger = GameObject::Create("Hand");
    tour = GameObject::Create("Tour")->AddComponent<CatalogTutorial>();
    tour->tutorial_group = GameObject::Create("Overlay");
    tour->hint_window = GameObject::Create("Hint")->AddComponent<platform::CanvasGroup>();
    last_control = GameObject::Create("Last");
    // The tour's current_step indexes this list: 0 is the second tab, 1 the first table's basket,
    // 2 the last control.
    tour->step_click_objects = {tabs[1]->gameObject(), tables[0]->button, last_control};

    // Subscribed before the first frame, so that the "tour" event of a tour starting with the
    // screen is collected too.
    platform::Events().Subscribe<CatalogContrloller::Event>(
        [this](const CatalogContrloller::Event& e) { events.push_back(e.event); });
    engine.RunFrame();  // everything starts
    catalog->Init();    // the test scene is not called "Catalog"
  }

  // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands a hair below a
  // whole number loses nothing: 0.3 s gives 18 frames, 0.05 s gives 3, and 0.72 s (43.2) gives 43.
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
      engine.RunFrame();
  }

  // Needs OpenCatalog first, which creates the InputManager read here.
  bool Locked() const { return InputManager::Instance()->IsListenerLocked(); }
  ButtonController* BuyButton(CatalogItem* item) {
    return item->button->GetComponent<ButtonController>();
  }

  // Declared ahead of the other members, so it is built before them and destroyed after them; the
  // pointers and handles below refer to objects of its scene.
  platform::Engine engine{Options()};
  CatalogContrloller* catalog = nullptr;
  CatalogTutorial* tour = nullptr;
  platform::Text* bank_label = nullptr;
  platform::Text* no_money = nullptr;
  GameObject* last_control = nullptr;
  std::vector<Bookmark*> tabs;
  std::vector<Handle<CatalogItem>> tables, skates;
  std::vector<std::string> events;
};

// Purchasable, bought, and whether the colourful icon shows, item by item.
struct ItemState {
  // Three combinations are expected below: {false, true, true} is bought, {true, false, true} is
  // for sale, and {false, false, false} is an item whose turn has not come.
  bool buy, check, colourful;
};

// The loop runs over items, so want needs at least as many entries. The trace adds the item's
// index to a failure, since the checks are the same for each one.
void ExpectItems(const std::vector<Handle<CatalogItem>>& items, std::vector<ItemState> want) {
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    const CatalogItem* item = items[i].Get();
    EXPECT_EQ(item->button->activeSelf(), want[i].buy);
    EXPECT_EQ(item->check_icon->activeSelf(), want[i].check);
    EXPECT_EQ(item->icon_render->sprite.path() == item->tumbo_icon_colorful.path(),
              want[i].colourful);
  }
}

TEST_F(CatalogTest, OpeningOnAFreshInstallWritesEveryLevelAndShowsTheFirstPage) {
  OpenCatalog(0);
  // A level is stored for each group, even for the four that have no items in this scene.
  for (const char* key : {"TABLE_LEVEL", "CHAIR_LEVEL", "ROLLERS_LEVEL", "CHEFS_LEVEL",
                          "ENTERTAINMENT_LEVEL", "DECORATIONS_LEVEL"})
    EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
  // A level counts the items owned, so it is also the index of the one for sale: at 1, skates[0]
  // is checked, skates[1] has a basket and skates[2] is still dark.
  EXPECT_EQ(PlayerPrefs::GetInt("ROLLERS_LEVEL"), 1);
  // The first skates are owned; the first table is for sale.
  ExpectItems(skates, {{false, true, true}, {true, false, true}, {false, false, false}});
  // For sale does not mean affordable: the basket shows even with an empty bank, which is what
  // makes a refused tap possible.
  ExpectItems(tables, {{true, false, true}, {false, false, false}, {false, false, false}});
  EXPECT_EQ(bank_label->text, "$ 0");
  // The refusal label is hidden by its alpha; the blink raises it to 1 and brings it back to 0.
  EXPECT_EQ(no_money->color.a, 0);

  EXPECT_EQ(catalog->GetEnabledPage(), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(catalog->catalog_pages[i]->activeSelf(), i == 0);
    EXPECT_EQ(catalog->catalog_pages_text[i]->activeSelf(), i == 0);
    // The shown page's tab stands at -0.3 and the others at 0.2, the same two places between which
    // the tabs slide when a page is turned.
    EXPECT_FLOAT_EQ(tabs[i]->transform().localPosition().x, i == 0 ? -0.3f : 0.2f);
  }
  EXPECT_FALSE(tour->IsActive()) << "no tour with an empty bank";
}

TEST_F(CatalogTest, BuyingWithTheExactPriceEmptiesTheBankAndUnlocksTheNextItem) {
  OpenCatalog(80);
  // Bank and price are both 80, the edge at which a purchase still goes through.
  BuyButton(tables[0].Get())->RunAction();
  EXPECT_EQ(bank_label->text, "$ 0");
  EXPECT_EQ(catalog->GetUpgradeGroupLevel(CatalogUpgradeType::TABLE), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("TABLE_LEVEL"), 1);
  // The default of 1 makes this strict: a missing key would read as 1 and fail, so the purchase
  // itself must have written the 0.
  EXPECT_EQ(PlayerPrefs::GetInt("catalog_tutorial", 1), 0);
  ExpectItems(tables, {{false, true, true}, {true, false, true}, {false, false, false}});
  EXPECT_EQ(events, std::vector<std::string>{"buy"});
}

TEST_F(CatalogTest, BuyingTheLastItemLeavesThePageAllChecked) {
  // Written before the screen opens, so it starts with two pairs owned and the third, at 200, for
  // sale. From 500 that leaves the 300 checked at the end.
  PlayerPrefs::SetInt("ROLLERS_LEVEL", 2);
  OpenCatalog(500);
  BuyButton(skates[2].Get())->RunAction();
  EXPECT_EQ(catalog->GetUpgradeGroupLevel(CatalogUpgradeType::ROLLERS), 3);
  // The level now equals the number of items, so there is no next one to put on sale and no basket
  // is left on the page.
  ExpectItems(skates, {{false, true, true}, {false, true, true}, {false, true, true}});
  EXPECT_EQ(bank_label->text, "$ 300");
}

TEST_F(CatalogTest, OneBelowThePriceBlinksOnceAndChangesNothing) {
  OpenCatalog(79);
  CatalogItem* table = tables[0].Get();
  BuyButton(table)->RunAction();
  EXPECT_EQ(MoneyController::BankMoney(), 79);
  EXPECT_EQ(catalog->GetUpgradeGroupLevel(CatalogUpgradeType::TABLE), 0);
  // Neither opening the screen nor a refused tap writes the tour's flag; a purchase does.
  EXPECT_FALSE(PlayerPrefs::HasKey("catalog_tutorial"));
  EXPECT_EQ(events, std::vector<std::string>{"refused"});
  ExpectItems(tables, {{true, false, true}, {false, false, false}, {false, false, false}});

  // In frames from the first tap: 18 here, 36 more up to the second tap, then 43, which makes 97
  // where 1.6 s is 96. Had the second tap restarted the blink, it would be only 43 frames old at
  // the end and still running.
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(no_money->color.a, 1);
  Seconds(0.6f);
  BuyButton(table)->RunAction();  // a second tap during the blink does not restart it
  EXPECT_FLOAT_EQ(no_money->color.a, 1);
  Seconds(0.72f);  // 1.6 s from the first tap, and a frame
  EXPECT_FLOAT_EQ(no_money->color.a, 0);
  EXPECT_FALSE(catalog->not_enough_money_animating);

  // The blink can start again once it is over, and leaving the screen stops it.
  BuyButton(table)->RunAction();
  Seconds(0.2f);
  catalog->Release();
  EXPECT_FALSE(catalog->not_enough_money_animating);
  // Whatever alpha Release leaves is the reference. Half a second later it must be the same, which
  // shows that no blink is still changing it.
  const float alpha = no_money->color.a;
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(no_money->color.a, alpha);
}

// Before any tap, a basket the bank cannot pay is grey and its price red; tapped, it shakes and
// comes back to its place; every change of the bank shows again on every page.
TEST_F(CatalogTest, WhatTheBankCannotPayShowsBeforeTheTapAndShakesWhenTapped) {
  // A bank of 90 lies between the two prices, so both looks can be checked on one screen.
  OpenCatalog(90);
  CatalogItem* table = tables[0].Get();  // 80
  CatalogItem* fast = skates[1].Get();   // 100
  // Sums an item up in two words, basket then price. A basket with less than full red counts as
  // grey. A price is "ink" when its red and green equal kInk's, and "red" when its red channel is
  // above 0.7, well over kInk's 0.42; anything else gives "?", which shows in the failed
  // comparison.
  auto look = [](const CatalogItem* item) {
    const auto* basket = item->button->GetComponent<platform::SpriteRenderer>();
    const platform::Color price = item->text_price->color;
    return std::string(basket->color.r < 1 ? "grey" : "white") + " " +
           (price.r == kInk.r && price.g == kInk.g ? "ink"
            : price.r > 0.7f                       ? "red"
                                                   : "?");
  };
  EXPECT_EQ(table->text_price->text, "$ 80");
  EXPECT_EQ(fast->text_price->text, "$ 100");
  EXPECT_EQ(look(table), "white ink");
  EXPECT_EQ(look(fast), "grey red");

  ButtonController* basket = BuyButton(fast);
  EXPECT_TRUE(basket->is_active) << "a grey basket still answers, to say why not";
  basket->RunAction();
  EXPECT_EQ(events, std::vector<std::string>{"refused"});
  // The widest distance over 30 frames is kept, because a shake also passes through the basket's
  // own place and a single sample could fall just there.
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    engine.RunFrame();
    widest = std::max(widest, std::abs(fast->button->transform().localPosition().x - 6));
  }
  EXPECT_GT(widest, 0.15f) << "the refused basket shakes";
  EXPECT_FLOAT_EQ(fast->button->transform().localPosition().x, 6) << "and comes back";
  // Taps during the shake start it again from the basket's own place, never drifting.
  basket->RunAction();
  Seconds(0.1f);
  basket->RunAction();
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(fast->button->transform().localPosition().x, 6);

  BuyButton(table)->RunAction();  // 10 left: the next table (180) is for sale, and too dear
  EXPECT_EQ(look(tables[1].Get()), "grey red");
  EXPECT_EQ(look(fast), "grey red");
}

// With calm motion the refused basket stays in its place and blinks red once, back to its grey;
// the refusal itself is the same, and taps during the blink never leave it red.
TEST_F(CatalogTest, WithCalmMotionTheRefusedBasketBlinksInItsPlace) {
  // The preference is set before the screen is built. Bank, item and tap are those of the shake
  // test, so the difference in movement comes from this setting.
  PlayerPrefs::SetInt(kCalmMotionPref, 1);
  OpenCatalog(90);
  CatalogItem* fast = skates[1].Get();  // 100
  const auto* r = fast->button->GetComponent<platform::SpriteRenderer>();
  // Taken before the tap, when the basket is already grey because 90 does not pay 100. The blink
  // has to end on this very colour, not on white.
  const platform::Color grey = r->color;
  ButtonController* basket = BuyButton(fast);
  basket->RunAction();
  EXPECT_EQ(events, std::vector<std::string>{"refused"});
  float moved = 0, reddest = 0;
  for (int i = 0; i < 30; ++i) {
    engine.RunFrame();
    moved = std::max(moved, std::abs(fast->button->transform().localPosition().x - 6));
    // Red minus green measures the tint: it is 0 for white and for any neutral grey, so a basket
    // that merely got brighter would not pass for a red one.
    reddest = std::max(reddest, r->color.r - r->color.g);
  }
  EXPECT_EQ(moved, 0.f) << "no shake";
  EXPECT_GT(reddest, 0.3f) << "a blink";
  EXPECT_EQ(r->color, grey);
  basket->RunAction();
  // Three frames, so the second tap comes while the blink is running. If the tint of that moment
  // were taken as the colour to return to, the basket would end up reddish.
  Seconds(0.05f);
  basket->RunAction();
  Seconds(0.5f);
  EXPECT_EQ(r->color, grey);
  EXPECT_EQ(fast->button->transform().localPosition().x, 6);
}

TEST_F(CatalogTest, TheBlinkSaysOnceWhyNothingWasBought) {
  framework::LocalizationManager::Initialize(std::make_shared<framework::TestSoundStorage>(),
                                             framework::Language::English);
  framework::LocalizationManager::AddSound(platform::test::Tone(1.0, 8000, 1, "no-money"), false);
  std::vector<std::string> said;
  // Only the start of a sound is noted, with its group, so the list tells how many times the line
  // was begun.
  const auto heard =
      platform::Events().Subscribe<framework::SoundEvent>([&said](const framework::SoundEvent& e) {
        if (e.event == "start") said.push_back(e.name + " " + e.group);
      });
  OpenCatalog(79);
  // The catalog exists only after OpenCatalog, so the name is set here; it has to match the tone
  // added above.
  catalog->not_enough_money_sound = "no-money";
  BuyButton(tables[0].Get())->RunAction();
  Seconds(0.5f);
  BuyButton(tables[0].Get())->RunAction();  // during the blink: nothing more is said
  Seconds(0.5f);
  // The handler holds a reference to the local list, so it is removed before the list goes out of
  // scope.
  platform::Events().Unsubscribe(heard);
  EXPECT_EQ(said, std::vector<std::string>{"no-money VOICE"});
}

TEST_F(CatalogTest, TurningPagesMovesTheTabsAndTheSamePageDoesNothing) {
  OpenCatalog(0);
  // True means that the tab took the touch, not that a page was turned: no event follows.
  EXPECT_TRUE(tabs[0]->OnTouchDown({}));
  EXPECT_TRUE(events.empty()) << "the page already shown";
  EXPECT_TRUE(tabs[2]->OnTouchDown({}));
  EXPECT_EQ(events, std::vector<std::string>{"page"});
  EXPECT_EQ(catalog->GetEnabledPage(), 2);
  // After 0.25 s the tab is still between its two places; after 0.55 s both the new tab and the
  // old one have arrived.
  Seconds(0.25f);
  const float halfway = tabs[2]->transform().localPosition().x;
  EXPECT_GT(halfway, -0.3f);
  EXPECT_LT(halfway, 0.2f);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(tabs[2]->transform().localPosition().x, -0.3f);
  EXPECT_FLOAT_EQ(tabs[0]->transform().localPosition().x, 0.2f);
}

TEST_F(CatalogTest, TheTourNeedsAHundredAndTwentyInTheBank) {
  struct Case {
    int bank, flag;
    bool tour;
  };
  // The banks of 119 and 120 stand on either side of the limit, and the first case shows that a
  // flag of 0 rules the tour out even with plenty of money.
  for (const Case& c : {Case{500, 0, false}, Case{119, 1, false}, Case{120, 1, true}}) {
    SCOPED_TRACE(c.bank);
    PlayerPrefs::SetInt("catalog_tutorial", c.flag);
    SetBank(c.bank);
    EXPECT_EQ(CatalogTutorial::NeedEnableTutorial(), c.tour);
  }
  // The last case left the flag at 1, so opening with 120 starts the tour.
  OpenCatalog(120);
  EXPECT_TRUE(tour->IsActive());
  EXPECT_TRUE(tour->tutorial_group->activeSelf());
  EXPECT_TRUE(FingerTip::Instance()->FingerActive());
  EXPECT_TRUE(Locked()) << "taps wait for the hint window";
  Seconds(0.5f);
  EXPECT_FALSE(Locked());
  EXPECT_FLOAT_EQ(tour->hint_window->alpha, 1);
}

TEST_F(CatalogTest, TheTourGoesOnThroughAPurchaseAndGivesTheScreenBackAtItsEnd) {
  // No flag is stored in this test, so a missing one has to count as a tour still to be given.
  OpenCatalog(120);
  Seconds(0.5f);
  EXPECT_FALSE(tabs[2]->OnTouchDown({})) << "only the tab the tour points at";
  EXPECT_EQ(catalog->GetEnabledPage(), 0);

  EXPECT_TRUE(tabs[1]->OnTouchDown({}));
  EXPECT_EQ(catalog->GetEnabledPage(), 1);
  EXPECT_TRUE(Locked()) << "locked while the hint hides";
  EXPECT_FALSE(FingerTip::Instance()->FingerActive());
  // Timed from the tap on the tab: by 0.5 s the hint has hidden and step 1 has begun, at 1.4 s
  // taps are still locked, and at 1.5 s they are free and the finger is back. The short last wait
  // pins the unlocking to within six frames.
  Seconds(0.5f);
  EXPECT_EQ(tour->current_step, 1);
  EXPECT_TRUE(Locked()) << "and while the next one waits and shows";
  Seconds(0.9f);
  EXPECT_TRUE(Locked());
  Seconds(0.1f);
  EXPECT_FALSE(Locked());
  EXPECT_TRUE(FingerTip::Instance()->FingerActive());
  const platform::Vec3 button = tables[0]->button->transform().position();
  EXPECT_FLOAT_EQ(FingerTip::Instance()->Position().y, button.y - 0.3f);

  // One press does two things: it buys the table, which sets the flag to 0 for later visits, and
  // it moves the tour on to step 2.
  BuyButton(tables[0].Get())->OnButtonPress();
  EXPECT_EQ(PlayerPrefs::GetInt("catalog_tutorial", 1), 0);
  Seconds(1.5f);
  EXPECT_TRUE(tour->IsActive()) << "a purchase does not end this visit's tour";
  EXPECT_EQ(tour->current_step, 2);

  // The last control is a bare object with no button to press, so the test moves the tour on
  // itself. Going past the third step ends it, hides the overlay and leaves the input unlocked.
  tour->NextStep();  // the last control, which stays on this screen
  Seconds(0.5f);
  EXPECT_FALSE(tour->IsActive());
  EXPECT_FALSE(tour->tutorial_group->activeSelf());
  EXPECT_FALSE(Locked());
  // One "tour" for each of the three steps and one for the end; the page turn and the purchase
  // each come before the step they lead to.
  EXPECT_EQ(events, (std::vector<std::string>{"tour", "page", "tour", "buy", "tour", "tour"}));
}

// A step on a UI control points by the control's place in its canvas (its anchored position),
// a little below it; a step in the world points by the world position.
TEST_F(CatalogTest, TheFingerPointsAtAUiStepByItsAnchoredPlace) {
  OpenCatalog(120);
  GameObject* holder = GameObject::Create("Panel");
  // Moves the parent away from the origin so that the control's world place and its anchored place
  // cannot agree by chance; the assertion below guards that premise.
  holder->transform().SetLocalPosition({50, 70, 0});
  last_control->SetParent(holder, false);
  platform::RectTransform* rect = platform::RectTransform::Of(last_control);
  rect->SetAnchoredPosition({300, 200});
  ASSERT_NE(last_control->transform().position().x, 300.f) << "world and canvas places differ";
  Seconds(0.5f);
  tabs[1]->OnTouchDown({});
  // Time for the old hint to hide and the next to show, after which taps are taken again.
  Seconds(1.5f);
  BuyButton(tables[0].Get())->OnButtonPress();
  Seconds(1.5f);
  ASSERT_EQ(tour->current_step, 2);
  // The anchored y of 200 less the finger's offset of 0.3 gives 199.7, while x is taken over
  // unchanged.
  const platform::Vec3 at = FingerTip::Instance()->Position();
  EXPECT_FLOAT_EQ(at.x, 300);
  EXPECT_FLOAT_EQ(at.y, 199.7f);
  EXPECT_FLOAT_EQ(at.z, 0);
}

// The catalog's music plays at 0.4 of its level, looping, in a group at 0.3.
TEST_F(CatalogTest, TheCatalogsMusicPlaysAtFourTenths) {
  framework::LocalizationManager::Initialize(std::make_shared<framework::TestSoundStorage>(),
                                             framework::Language::English);
  framework::LocalizationManager::AddSound(platform::test::Tone(0.5, 8000, 1, "Music - Catalog"),
                                           false);
  std::vector<std::string> music;
  const platform::EventChannel::Id sound_watch =
      platform::Events().Subscribe<framework::SoundEvent>([&music](const framework::SoundEvent& s) {
        const std::string_view e = s.event;
        const std::string& name = s.name;
        const std::string& group = s.group;
        const float v = s.volume;
        if (group == "MUSIC")
          music.push_back(std::string(e) + " " + name + " " + std::to_string(v));
      });
  OpenCatalog(0);
  catalog->music = "Music - Catalog";
  // The call inside OpenCatalog came before the music had this name, so Init runs again to start
  // it.
  catalog->Init();
  Seconds(1.2f);  // longer than the clip: it loops on
  platform::Events().Unsubscribe(sound_watch);
  // 0.4 times 0.3 is 0.12, which to_string writes with six decimals. A single entry after 1.2 s of
  // a 0.5 s clip shows that it loops instead of being started again.
  EXPECT_EQ(music, std::vector<std::string>{"start Music - Catalog 0.120000"});
}

// Each purchase says one of four happy lines, drawn at random: all four come up, and no other.
TEST_F(CatalogTest, APurchaseSaysOneOfFourLinesAtRandom) {
  framework::LocalizationManager::Initialize(std::make_shared<framework::TestSoundStorage>(),
                                             framework::Language::English);
  for (int n = 24; n <= 29; ++n)
    framework::LocalizationManager::AddSound(
        platform::test::Tone(0.1, 8000, 1, "hp-" + std::to_string(n)), false);
  std::map<std::string, int> said;
  const platform::EventChannel::Id sound_watch =
      platform::Events().Subscribe<framework::SoundEvent>([&said](const framework::SoundEvent& s) {
        const std::string_view e = s.event;
        const std::string& name = s.name;
        const std::string& group = s.group;
        if (e == "start") ++said[name + " " + group];
      });
  OpenCatalog(0);
  // With four equally likely lines, the chance that 60 draws miss one of them is about one in
  // eight million. The bank is 0 and the same table is bought each time, so BuyUpgrade itself
  // speaks without asking for the price.
  for (int i = 0; i < 60; ++i) {
    catalog->BuyUpgrade(*tables[0].Get());
    engine.RunFrame();
  }
  platform::Events().Unsubscribe(sound_watch);
  std::vector<std::string> lines;
  int total = 0;
  // A std::map is walked in key order, so the lines come out sorted and can be compared with a
  // fixed list although the draw is random.
  for (const auto& [line, times] : said) {
    lines.push_back(line);
    total += times;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"hp-25 FX", "hp-26 FX", "hp-27 FX", "hp-28 FX"}));
  EXPECT_EQ(total, 60);
}

}  // namespace
}  // namespace game
