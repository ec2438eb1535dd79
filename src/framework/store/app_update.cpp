/*
 * Compares the running version with two remotely configured ones and puts up a card on the start
 * menu when the game is out of date. The menu's component remembers itself and asks for the check;
 * when the remote values arrive, the callback works out the need, weighs it against the day stored
 * in the preferences and shows the card. The stored day changes only after a card is really up.
 * One shared state holds the once-per-run flag, the menu and the open card, so there is one card
 * at a time.
 */
#include "framework/store/app_update.h"

#include <charconv>
#include <chrono>

#include "framework/analytics/remote_config.h"
#include "framework/localization/localization_manager.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/runtime/service_container.h"
#include "framework/store/store_links.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/resources.h"

namespace framework {

namespace {
struct UpdateState {
  bool checked = false;  // this run
  std::optional<int64_t> today;
  platform::Handle<AppUpdateCheck> menu;
  platform::Handle<UpdateCard> card;
};
UpdateState& U() {
  return platform::Statics<UpdateState>();
}

// Nine digits at most per number, so every part fits and "1.0000000001" is no trick.
constexpr size_t kMaxDigits = 9;

// None when `value` is empty; else the comparison, or none with the warning.
std::optional<int> CompareNamed(const std::string& running, const std::string& value,
                                const char* key) {
  // An unset value is normal and stays silent; only a malformed one earns the warning below.
  if (value.empty()) return std::nullopt;
  // Need() has already parsed `running`, so a missing order here can only be the fault of `value`,
  // which is what the warning blames.
  auto order = CompareDottedVersions(running, value);
  if (!order)
    platform::Log::Warning(std::string("App update: ") + key + " \"" + value +
                           "\" is not a dotted version number; it is ignored");
  return order;
}
}  // namespace

std::optional<std::vector<uint32_t>> ParseDottedVersion(std::string_view text) {
  std::vector<uint32_t> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string_view part =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // An empty part rejects "", ".1", "1..2" and "1.": in the last, `start` ends up at the text's
    // length and the remaining part is empty.
    if (part.empty() || part.size() > kMaxDigits) return std::nullopt;
    uint32_t n = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    // from_chars stops at the first non-digit without an error, so "12a" would pass as 12 if `end`
    // were not compared with the part's end.
    if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    parts.push_back(n);
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

std::optional<int> CompareDottedVersions(std::string_view a, std::string_view b) {
  const auto x = ParseDottedVersion(a), y = ParseDottedVersion(b);
  if (!x || !y) return std::nullopt;
  // Missing parts count as 0 and the first difference decides. "1.2" against "1.10": 1 equals 1,
  // then 2 < 10 gives -1. "1.2" against "1.2.0": the third part is 0 on both sides, so the result
  // is 0.
  for (size_t i = 0; i < std::max(x->size(), y->size()); ++i) {
    const uint32_t p = i < x->size() ? (*x)[i] : 0, q = i < y->size() ? (*y)[i] : 0;
    if (p != q) return p < q ? -1 : 1;
  }
  return 0;
}

UpdateNeed AppUpdate::Need(const std::string& running, const std::string& newest,
                           const std::string& lowest) {
  if (!ParseDottedVersion(running)) {
    platform::Log::Warning("App update: the running version \"" + running +
                           "\" is not a dotted version number; no update card");
    return UpdateNeed::None;
  }
  // The lowest version goes first because a version below both must come out as Required: running
  // 1.2 with lowest 1.3 and newest 1.5. An empty or malformed lowest falls through to the newest.
  if (auto order = CompareNamed(running, lowest, kLowestKey); order && *order < 0)
    return UpdateNeed::Required;
  if (auto order = CompareNamed(running, newest, kNewestKey); order && *order < 0)
    return UpdateNeed::Newer;
  return UpdateNeed::None;
}

bool AppUpdate::CardDue(UpdateNeed need, int64_t today, int64_t shown_day) {
  switch (need) {
    case UpdateNeed::Required:
      return true;
    // With nothing stored, CheckOnce() passes 0 as the shown day, which differs from today's
    // count, so the first card is due.
    case UpdateNeed::Newer:
      // A clock set back counts as a new day too: the card must not stay away for good.
      return today != shown_day;
    case UpdateNeed::None:
      break;
  }
  return false;
}

int64_t AppUpdate::Today() {
  if (U().today) return *U().today;
  using namespace std::chrono;
  // The cast drops the part of the day already gone: 36 hours after the epoch is day 1.
  return duration_cast<days>(system_clock::now().time_since_epoch()).count();
}

void AppUpdate::SetTodayForTests(std::optional<int64_t> day) {
  // An empty optional brings back the real clock.
  U().today = day;
}

void AppUpdate::CheckOnce() {
  if (U().checked) return;
  // Set before the request, so a menu that starts while the values are on their way does not send
  // a second one. That menu has replaced the handle by then, and the pending callback serves it.
  U().checked = true;
  RemoteConfig::Update([] {
    // The menu was left before the values came: the next menu asks again.
    if (!U().menu) {
      U().checked = false;
      return;
    }
    const UpdateNeed need =
        Need(platform::Application::version(), RemoteConfig::GetString(kNewestKey, ""),
             RemoteConfig::GetString(kLowestKey, ""));
    // Sent before the day is looked at, so the event also counts checks that show no card.
    EmitStoreEvent("update_check", need == UpdateNeed::Required ? "required"
                                   : need == UpdateNeed::Newer  ? "newer"
                                                                : "none");
    // Read once, so the day that was compared is the day that gets stored, even if midnight passes
    // in between.
    const int64_t today = Today();
    if (!CardDue(need, today, platform::PlayerPrefs::GetInt(kShownDayPref, 0))) return;
    // A card that could not be made leaves the stored day alone, so a later run may try again the
    // same day.
    if (!UpdateCard::Show(need)) return;
    platform::PlayerPrefs::SetInt(kShownDayPref, static_cast<int32_t>(today));
    NextFrameCall::SavePrefs();
  });
}

UpdateCard* UpdateCard::Show(UpdateNeed need) {
  if (need == UpdateNeed::None) return nullptr;
  // An open card is returned as it is; its text is not rewritten for a different `need`.
  if (U().card) return U().card.Get();
  auto original = platform::Resources::LoadTemplate(kTemplate);
  if (!original) {
    platform::Log::Error("App update: template \"UpdateCard\" not found");
    return nullptr;
  }
  platform::GameObject* go = ServiceContainer::InstantiateUI(original);
  UpdateCard* card = go ? go->GetComponentInChildren<UpdateCard>() : nullptr;
  if (!card) {
    platform::Log::Error("App update: the template has no UpdateCard");
    if (go) platform::Object::Destroy(go);
    return nullptr;
  }
  U().card = card;
  const bool required = need == UpdateNeed::Required;
  if (card->message)
    card->message->text =
        required ? LocalizationManager::GetString(
                       "update_card_required",
                       "This version is getting old. Please update the game from the store.")
                 : LocalizationManager::GetString(
                       "update_card_text", "A new version of the game is ready in the store.");
  // The listeners hold the bare `card` pointer, so OnDestroy() must remove them. A template
  // without one of the buttons or the message still gives a working card.
  if (card->update_button)
    card->update_listener_ =
        card->update_button->onClick.AddListener([card] { card->OpenStorePage(); });
  if (card->close_button)
    card->close_listener_ = card->close_button->onClick.AddListener([card] { card->Close(); });
  EmitStoreEvent("card_shown", required ? "required" : "newer");
  return card;
}

UpdateCard* UpdateCard::Current() {
  return U().card.Get();
}

void UpdateCard::Close() {
  // From here on Current() no longer returns this card, and Show() can make a new one.
  if (U().card.Get() == this) U().card.Reset();
  EmitStoreEvent("card_closed");
  platform::Object::Destroy(gameObject());
}

void UpdateCard::OpenStorePage() {
  platform::Handle<UpdateCard> self(this);
  // The answer comes through a callback and the card may be gone by then, hence the handle rather
  // than `this`. When the page did not open, the card stays up.
  StoreLinks::Open(StoreLinks::Page::StorePage, [self](bool opened) {
    if (opened && self) self->Close();
  });
}

void UpdateCard::Fields(platform::FieldVisitor& f) {
  f.Field("message", message);
  f.Field("update_button", update_button);
  f.Field("close_button", close_button);
}

void UpdateCard::OnDestroy() {
  if (update_button && update_listener_) update_button->onClick.RemoveListener(update_listener_);
  if (close_button && close_listener_) close_button->onClick.RemoveListener(close_listener_);
  update_listener_ = close_listener_ = 0;
  // Covers a card destroyed without Close(). The comparison keeps a newer card's handle from being
  // dropped by an older card's end.
  if (U().card.Get() == this) U().card.Reset();
}

void AppUpdateCheck::Start() {
  // Must come before the check: the callback looks for this handle and shows nothing without it.
  U().menu = this;
  AppUpdate::CheckOnce();
}

}  // namespace framework
