/*
 * Runs the upgrade shop: it keeps a level for each upgrade type, shows the pages and their items,
 * and carries out purchases. Levels come from the preferences into upgrade_groups, either in Start
 * or earlier through EnsureUpgradesLoaded, while the screen itself is set up only in the scene
 * named "Catalog". A purchase calls CheckItemPrice, then BuyUpgrade, then SetBankMoney. Page
 * turns, refusals and purchases are also sent out as events.
 */
#include "game/upgrades/catalog_contrloller.h"

#include "framework/analytics/analytics_events.h"
#include "framework/analytics/analytics_manager.h"
#include "framework/runtime/debug_menu.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/utils.h"
#include "game/audio/audio_controller.h"
#include "game/frame/money_controller.h"
#include "game/frame/scene_instance.h"
#include "game/frame/stored_int.h"
#include "platform/core/bounded.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_file.h"
#include "platform/motion/tween.h"
#include "platform/motion/tween_builders.h"
#include "platform/ui/text.h"

namespace game {

namespace {
using framework::KRYDebug;
using framework::KRYDebugExtensions;

constexpr float kTabShownX = -0.3f, kTabHiddenX = 0.2f, kTabSeconds = 0.5f;
// One blink lasts 0.3 + 1.0 + 0.3 = 1.6 seconds, and further requests are ignored during that
// time.
constexpr float kBlinkFade = 0.3f, kBlinkHold = 1.0f;

void SetActive(const platform::Handle<platform::GameObject>& h, bool active) {
  if (auto* go = h.Get()) go->SetActive(active);
}

}  // namespace

void CatalogContrloller::Notify(const Event& event) {
  platform::Events().Emit(event);
}

CatalogContrloller* CatalogContrloller::Instance() {
  return LiveInstance<CatalogContrloller>();
}

void CatalogContrloller::Fields(platform::FieldVisitor& f) {
  BaseController::Fields(f);
  f.Field("catalog_pages", catalog_pages);
  f.Field("catalog_pages_text", catalog_pages_text);
  f.Field("bookmarks", bookmarks);
  f.Field("rollers", rollers);
  f.Field("tables", tables);
  f.Field("chairs", chairs);
  f.Field("chefs", chefs);
  f.Field("entertainmnts", entertainmnts);
  f.Field("decorations", decorations);
  f.Field("bank_money_text", bank_money_text);
  f.Field("not_enough_money_text", not_enough_money_text);
  f.Field("music", music);
  f.Field("not_enough_money_sound", not_enough_money_sound);
}

void CatalogContrloller::Awake() {
  RegisterInstance(this);
}

void CatalogContrloller::Start() {
  // EnsureUpgradesLoaded may have run already, in which case the levels in memory are kept.
  if (!loaded_) LoadUpgrades();
  if (platform::SceneManager::GetActiveScene().name() == "Catalog") Init();
}

void CatalogContrloller::OnDestroy() {
  // Only a catalog that went through Init switched on storing when the screen is obscured, so only
  // that one switches it off again.
  if (screen_) {
    MoneyController::StoreWhenScreenObscured(false);
    // Leaving the shop in any way keeps what was spent.
    MoneyController::StoreMoney();
  }
  UnregisterInstance(this);
}

void CatalogContrloller::EnsureUpgradesLoaded() {
  if (auto* c = Instance(); c && !c->loaded_) c->LoadUpgrades();
}

// The last argument is the level used for a fresh start. A default of 1 means the first item of
// that group counts as already passed. Keep these in step with DefaultUpgradeLevel, which answers
// while no group is loaded.
void CatalogContrloller::LoadUpgrades() {
  upgrade_groups.clear();
  AddUpgradeGroup(CatalogUpgradeType::ROLLERS, rollers, 1);
  AddUpgradeGroup(CatalogUpgradeType::TABLE, tables, 0);
  AddUpgradeGroup(CatalogUpgradeType::CHAIR, chairs, 0);
  AddUpgradeGroup(CatalogUpgradeType::CHEFS, chefs, 1);
  AddUpgradeGroup(CatalogUpgradeType::ENTERTAINMENT, entertainmnts, 0);
  AddUpgradeGroup(CatalogUpgradeType::DECORATIONS, decorations, 0);
  loaded_ = true;
}

void CatalogContrloller::AddUpgradeGroup(CatalogUpgradeType _key,
                                         const std::vector<platform::Handle<CatalogItem>>& _group,
                                         int default_level) {
  int level = ReadStoredInt(GetSaveKey(_key), default_level);
  // A negative value falls back to the default instead of being raised to 0: a stored -2 for the
  // rollers becomes 1.
  if (level < 0) {
    KRYDebugExtensions::Warning(
        KRYDebug::Game,
        "Stored '" + GetSaveKey(_key) + "' is negative; using " + std::to_string(default_level));
    level = default_level;
  }
  // A purchase counts the level up from here.
  level = static_cast<int>(
      platform::WithinBounds("Stored '" + GetSaveKey(_key) + "'", level, 0, kMaxUpgradeLevel));
  upgrade_groups[_key] = CatalogUpgradeGroup{_group, level};
}

void CatalogContrloller::RegisterDebugEntries() {
  for (const auto& n : EnumNames(CatalogUpgradeType{})) {
    const auto type = static_cast<CatalogUpgradeType>(n.value);
    // As many levels as the catalog sells of it.
    const int top = type == CatalogUpgradeType::DECORATIONS ? 6 : 3;
    framework::DebugMenu::RegisterNumber(
        "Upgrades", n.name, 0, top, 1,
        [type] {
          // A loaded catalog answers from memory; otherwise the stored value is read.
          if (const CatalogContrloller* c = Instance(); c && c->loaded_)
            return c->GetUpgradeGroupLevel(type);
          return ReadStoredInt(GetSaveKey(type), DefaultUpgradeLevel(type));
        },
        [type](int level) {
          // The preference is written even when no catalog is live, so the next load picks the
          // level up. A loaded catalog needs its own copy changed as well, or its next save would
          // put the old level back.
          platform::PlayerPrefs::SetInt(GetSaveKey(type), level);
          if (CatalogContrloller* c = Instance(); c && c->loaded_) {
            c->upgrade_groups[type].upgrade_level = level;
            if (c->screen_) c->UpdateItemGroup(type);
          }
        });
  }
}

// The key is built from the enum name, so renaming an upgrade type would cut players off from
// their saved level.
std::string CatalogContrloller::GetSaveKey(CatalogUpgradeType _key) {
  return framework::Utils::EnumName(_key) + "_LEVEL";
}

// Uses find rather than the index operator, so asking about a missing type does not create a
// group.
int CatalogContrloller::GetUpgradeGroupLevel(CatalogUpgradeType type) const {
  const auto it = upgrade_groups.find(type);
  return it == upgrade_groups.end() ? DefaultUpgradeLevel(type) : it->second.upgrade_level;
}

void CatalogContrloller::SaveUpgrades() {
  for (const auto& [type, group] : upgrade_groups)
    platform::PlayerPrefs::SetInt(GetSaveKey(type), group.upgrade_level);
}

void CatalogContrloller::Init() {
  screen_ = true;
  // All pages are on while the items are set up; EnablePage(0, true) further down leaves just the
  // first one showing.
  for (const auto& page : catalog_pages)
    SetActive(page, true);
  for (const auto& heading : catalog_pages_text)
    SetActive(heading, true);
  not_enough_money_animating = false;
  if (auto* label = not_enough_money_text.Get()) label->color.a = 0;
  SetBankMoney();
  for (const auto& [type, group] : upgrade_groups) {
    // Writes back the level as loaded, so a stored value that was out of range is replaced by the
    // corrected one.
    platform::PlayerPrefs::SetInt(GetSaveKey(type), group.upgrade_level);
    InitCatalogItems(group.items, group.upgrade_level);
  }
  // The immediate form puts the tabs in place without a slide and sends no page event.
  EnablePage(0, true);
  MoneyController::StoreWhenScreenObscured(true);
  if (!music.empty()) AudioController::PlayMusic(music, 0.4f, true);
}

void CatalogContrloller::Release() {
  if (auto* label = not_enough_money_text.Get()) platform::Tweens::Kill(label);
  // A killed blink may not reach its OnComplete, and a flag left set would make ShowNotEnoughMoney
  // return early from then on.
  not_enough_money_animating = false;
  MoneyController::SaveMoney();
  framework::AudioControllerBase::Release();
}

// An item whose price equals the bank counts as affordable: 500 in the bank covers a price of 500.
// Disabled and bought items are left as they are.
void CatalogContrloller::SetBankMoney() {
  if (auto* label = bank_money_text.Get())
    label->text = "$ " + std::to_string(MoneyController::BankMoney());
  // What the bank can pay changes with it.
  for (const auto& [type, group] : upgrade_groups)
    for (const auto& handle : group.items)
      if (auto* item = handle.Get(); item && item->enabled() && !item->bought())
        item->ShowAffordable(MoneyController::BankMoney() >= item->price);
}

void CatalogContrloller::ShowNotEnoughMoney() {
  if (not_enough_money_animating) return;
  platform::Text* label = not_enough_money_text.Get();
  // Returns before the flag is set; with no label there would be no blink to clear it.
  if (!label) return;
  not_enough_money_animating = true;
  if (!not_enough_money_sound.empty())
    AudioController::PlaySound(not_enough_money_sound, StreamGroup::VOICE);
  platform::Tweens::Kill(label);
  platform::Handle<CatalogContrloller> self(this);
  platform::Sequence blink = platform::Tweens::CreateSequence();
  blink.Append(platform::DoFade(label, 1, kBlinkFade))
      .AppendInterval(kBlinkHold)
      .Append(platform::DoFade(label, 0, kBlinkFade));
  // The label as target lets Tweens::Kill(label) find the whole sequence. The callback holds a
  // handle and checks it, since the controller may be gone when the blink ends.
  blink.SetTarget(label).OnComplete([self] {
    if (auto* c = self.Get()) c->not_enough_money_animating = false;
  });
}

void CatalogContrloller::EnablePage(int index, bool immediatly) {
  // Has to be read before the loop, which changes the active flags that GetEnabledPage looks at.
  const bool turned = GetEnabledPage() != index;
  for (size_t i = 0; i < catalog_pages.size(); ++i) {
    // An index outside the list matches no page, so all of them are hidden.
    const bool shown = static_cast<int>(i) == index;
    SetActive(catalog_pages[i], shown);
    if (i < catalog_pages_text.size()) SetActive(catalog_pages_text[i], shown);
    if (i >= bookmarks.size()) continue;
    platform::GameObject* tab = bookmarks[i].Get();
    if (!tab) continue;
    platform::Transform& t = tab->transform();
    const float x = shown ? kTabShownX : kTabHiddenX;
    // Stops a slide still under way, which would otherwise keep pulling the tab towards its old
    // place.
    platform::Tweens::Kill(&t);
    if (immediatly) {
      platform::Vec3 p = t.localPosition();
      p.x = x;
      t.SetLocalPosition(p);
    } else {
      platform::DoLocalMoveX(t, x, kTabSeconds);
    }
  }
  if (turned && !immediatly) Notify({.event = "page", .index = index});
}

// Returns the first active page, and also 0 when none is active, so 0 alone does not prove that
// page 0 is showing.
int CatalogContrloller::GetEnabledPage() const {
  for (size_t i = 0; i < catalog_pages.size(); ++i)
    if (const auto* page = catalog_pages[i].Get(); page && page->activeSelf())
      return static_cast<int>(i);
  return 0;
}

void CatalogContrloller::InitCatalogItems(const std::vector<platform::Handle<CatalogItem>>& _items,
                                          int current_level) {
  for (size_t i = 0; i < _items.size(); ++i) {
    const int index = static_cast<int>(i);
    // The first flag is true for items up to and including the current level, the second for items
    // below it. At level 1, items 0, 1 and 2 get (true, true), (true, false) and (false, false),
    // so item 1 is the next to buy.
    if (auto* item = _items[i].Get()) item->Init(current_level >= index, index < current_level);
  }
}

void CatalogContrloller::UpdateItemGroup(CatalogUpgradeType type) {
  const auto it = upgrade_groups.find(type);
  if (it != upgrade_groups.end()) InitCatalogItems(it->second.items, it->second.upgrade_level);
}

// The decision is left to MoneyController::BuyUpgrade. On refusal, the event carries the level the
// player has now, not the one the item would give.
bool CatalogContrloller::CheckItemPrice(const CatalogItem& catalog_item) {
  if (MoneyController::BuyUpgrade(catalog_item.price)) return true;
  Notify({.event = "refused",
          .type = catalog_item.upgrade_type,
          .level = GetUpgradeGroupLevel(catalog_item.upgrade_type),
          .price = catalog_item.price,
          .bank = MoneyController::BankMoney()});
  return false;
}

void CatalogContrloller::BuyUpgrade(const CatalogItem& catalog_item) {
  const CatalogUpgradeType type = catalog_item.upgrade_type;
  // Read the level before indexing upgrade_groups: for a missing type, the index operator would
  // insert an empty group and hide the default level.
  const int level = GetUpgradeGroupLevel(type) + 1;
  CatalogUpgradeGroup& group = upgrade_groups[type];
  InitCatalogItems(group.items, level);
  group.upgrade_level = level;
  AudioController::PlaySound("hp-" + std::to_string(25 + platform::Random::Range(0, 4)),
                             StreamGroup::FX, 1.f);
  framework::AnalyticsManager::LogEvent(
      framework::AnalyticsEvents::Custom,
      "Buy upgrade " + framework::Utils::EnumName(type) + ", level " + std::to_string(level));
  // SaveUpgrades writes what the groups hold, so the new level must be in the group by now.
  SaveUpgrades();
  // A purchase is paid for at once: the bank is stored with the levels.
  MoneyController::StoreMoney();
  // Sent last, so listeners run after the level and the bank have been stored.
  Notify({.event = "buy",
          .type = type,
          .level = level,
          .price = catalog_item.price,
          .bank = MoneyController::BankMoney()});
}

}  // namespace game
