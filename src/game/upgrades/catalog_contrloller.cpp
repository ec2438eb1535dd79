#include "game/upgrades/catalog_contrloller.h"

#include "framework/runtime/kry_debug.h"
#include "framework/runtime/utils.h"
#include "game/audio/audio_controller.h"
#include "game/frame/money_controller.h"
#include "game/frame/scene_instance.h"
#include "game/frame/stored_int.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/scene_file.h"
#include "platform/ui/text.h"

namespace game {

namespace {
using framework::KRYDebug;
using framework::KRYDebugExtensions;
}  // namespace

CatalogContrloller* CatalogContrloller::Instance() {
  return LiveInstance<CatalogContrloller>();
}

void CatalogContrloller::Fields(platform::FieldVisitor& f) {
  BaseController::Fields(f);
  f.Field("rollers", rollers);
  f.Field("tables", tables);
  f.Field("chairs", chairs);
  f.Field("chefs", chefs);
  f.Field("entertainmnts", entertainmnts);
  f.Field("decorations", decorations);
  f.Field("bank_money_text", bank_money_text);
  f.Field("not_enough_money_text", not_enough_money_text);
  f.Field("music", music);
}

void CatalogContrloller::Awake() {
  RegisterInstance(this);
}

void CatalogContrloller::Start() {
  if (!loaded_) LoadUpgrades();
  if (platform::SceneManager::GetActiveScene().name() == "Catalog") Init();
}

void CatalogContrloller::OnDestroy() {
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
  if (level < 0) {
    KRYDebugExtensions::Warning(
        KRYDebug::Game,
        "Stored '" + GetSaveKey(_key) + "' is negative; using " + std::to_string(default_level));
    level = default_level;
  }
  upgrade_groups[_key] = CatalogUpgradeGroup{_group, level};
}

std::string CatalogContrloller::GetSaveKey(CatalogUpgradeType _key) {
  return framework::Utils::EnumName(_key) + "_LEVEL";
}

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
  not_enough_money_animating = false;
  if (auto* label = not_enough_money_text.Get()) label->color.a = 0;
  SetBankMoney();
  for (const auto& [type, group] : upgrade_groups) {
    platform::PlayerPrefs::SetInt(GetSaveKey(type), group.upgrade_level);
    InitCatalogItems(group.items, group.upgrade_level);
  }
  MoneyController::StoreWhenScreenObscured(true);
  if (!music.empty()) AudioController::PlayMusic(music, 0.4f, true);
}

void CatalogContrloller::Release() {
  not_enough_money_animating = false;
  MoneyController::SaveMoney();
  framework::AudioControllerBase::Release();
}

void CatalogContrloller::SetBankMoney() {
  if (auto* label = bank_money_text.Get())
    label->text = "$ " + std::to_string(MoneyController::BankMoney());
}

void CatalogContrloller::ShowNotEnoughMoney() {
  // The label's blink comes with the catalog screen; until then the refusal is logged.
  if (not_enough_money_animating) return;
  KRYDebugExtensions::Log(KRYDebug::Game, "Not enough money: the bank holds " +
                                              std::to_string(MoneyController::BankMoney()));
}

void CatalogContrloller::InitCatalogItems(const std::vector<platform::Handle<CatalogItem>>& _items,
                                          int current_level) {
  for (size_t i = 0; i < _items.size(); ++i) {
    const int index = static_cast<int>(i);
    if (auto* item = _items[i].Get()) item->Init(current_level >= index, index < current_level);
  }
}

void CatalogContrloller::UpdateItemGroup(CatalogUpgradeType type) {
  const auto it = upgrade_groups.find(type);
  if (it != upgrade_groups.end()) InitCatalogItems(it->second.items, it->second.upgrade_level);
}

bool CatalogContrloller::CheckItemPrice(const CatalogItem& catalog_item) {
  return MoneyController::BuyUpgrade(catalog_item.price);
}

void CatalogContrloller::BuyUpgrade(const CatalogItem& catalog_item) {
  const CatalogUpgradeType type = catalog_item.upgrade_type;
  const int level = GetUpgradeGroupLevel(type) + 1;
  CatalogUpgradeGroup& group = upgrade_groups[type];
  InitCatalogItems(group.items, level);
  group.upgrade_level = level;
  AudioController::PlaySound("hp-" + std::to_string(25 + platform::Random::Range(0, 4)),
                             StreamGroup::FX, 1.f);
  KRYDebugExtensions::Log(KRYDebug::Game, "Buy upgrade " + framework::Utils::EnumName(type) +
                                              ", level " + std::to_string(level));
  SaveUpgrades();
  // A purchase is paid for at once: the bank is stored with the levels.
  MoneyController::StoreMoney();
}

}  // namespace game
