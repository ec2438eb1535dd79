/*
 * Answers which languages the application offers, speaks and should start with, keeping no state
 * of its own. The offered list comes from the settings, the current language from
 * LocalizationManager and the stored choice from the player preferences. DetectLanguage picks a
 * language by trying the stored choice, the device language, its override and the main language in
 * that order. Switching and storing are separate steps, so a caller that wants a switch kept calls
 * SetLanguage and then SaveSetting, as the debug menu entry does.
 */
#include "framework/localization/languages.h"

#include <algorithm>

#include "framework/localization/localization_manager.h"
#include "framework/runtime/debug_menu.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/kry_settings.h"
#include "framework/runtime/next_frame_call.h"
#include "platform/core/prefs.h"

namespace framework {

namespace {
std::string NameOf(Language lang) {
  const std::string_view name = LanguageName(lang);
  // An unknown device language (42) names no member; its number still says what it was.
  return name.empty() ? std::to_string(static_cast<int>(lang)) : std::string(name);
}
}  // namespace

const std::vector<Language>& Languages::available_languages() {
  return KRYSettings::settings().available_languages;
}

bool Languages::IsAvailable(Language lang) {
  const auto& list = available_languages();
  return std::find(list.begin(), list.end(), lang) != list.end();
}

int Languages::IndexOfLocalStorage(Language lang) {
  return KRYSettings::settings().IndexOfLocalStorage(lang);
}

bool Languages::IsLocalStorage(Language lang) {
  return IndexOfLocalStorage(lang) >= 0;
}

Language Languages::GetLanguage() {
  return LocalizationManager::GetLanguage();
}

std::string Languages::GetLanguageName() {
  return NameOf(GetLanguage());
}

void Languages::SetLanguage(Language lang) {
  KRYDebugExtensions::Log(KRYDebug::Localization, "SetLanguage: " + NameOf(lang));
  LocalizationManager::SetLanguage(lang);
}

void Languages::SetLanguageByName(std::string_view lname) {
  // The comparison is exact, case included, and the choice is not stored here.
  for (Language lang : available_languages())
    if (LanguageName(lang) == lname) {
      SetLanguage(lang);
      return;
    }
}

void Languages::SaveSetting(Language lang) {
  // The enum's number is what gets stored, so renumbering Language would change the meaning of
  // choices already saved.
  platform::PlayerPrefs::SetInt(settings_lang_pref, static_cast<int32_t>(lang));
  NextFrameCall::SavePrefs();
}

void Languages::RegisterDebugEntries() {
  // The names are copied once, at registration, while both callbacks read the offered list anew
  // and work by index. The list must therefore keep its order for a picked name to select its own
  // language.
  std::vector<std::string> names;
  for (Language lang : available_languages())
    names.emplace_back(LanguageName(lang));
  DebugMenu::RegisterChoice(
      "Language", "Language", std::move(names),
      [] {
        const auto& list = available_languages();
        const auto it = std::find(list.begin(), list.end(), GetLanguage());
        // -1 tells the menu that the current language is not among the offered ones.
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
      },
      [](int i) {
        const auto& list = available_languages();
        if (i < 0 || i >= static_cast<int>(list.size())) return;
        SetLanguage(list[i]);
        SaveSetting(list[i]);
      });
}

Language Languages::GetMainLanguage() {
  const auto& list = available_languages();
  // An empty list still yields English, which also keeps front() below from being called on an
  // empty vector.
  if (list.empty() || IsAvailable(Language::English)) return Language::English;
  return list.front();
}

Language Languages::GetNextLanguage() {
  const Language current = GetLanguage();
  const auto& list = available_languages();
  const auto it = std::find(list.begin(), list.end(), current);
  if (it == list.end()) return current;
  // With English and Russian offered, English leads to Russian and Russian wraps back to English.
  // A list of one returns its only language.
  return std::next(it) == list.end() ? list.front() : *std::next(it);
}

Language Languages::GetSystemLanguage() {
  const Language lang = GetOSLanguage();
  KRYDebugExtensions::Log(KRYDebug::Localization, "Device language is " + NameOf(lang));
  return lang;
}

Language Languages::GetOSLanguage() {
  using platform::SystemLanguage;
  // Catalan and the two Chinese variants are folded by name. Every other value is carried over by
  // number, so the two enums must agree on the numbers of the languages they share.
  const SystemLanguage s = platform::Application::systemLanguageId();
  switch (s) {
    case SystemLanguage::Catalan:
      return Language::Spanish;
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
      return Language::Chinese;
    default:
      // Afrikaans (0) becomes None; an unknown language keeps 42. A phone build asks the
      // device's locale for its display name when the platform reports unknown.
      return static_cast<Language>(static_cast<int>(s));
  }
}

Language Languages::DetectLanguage(bool checkAvailable) {
  const auto saved = static_cast<Language>(platform::PlayerPrefs::GetInt(settings_lang_pref, 0));
  // None doubles as "nothing stored", being the default read above. A stored language that is no
  // longer offered is passed over, not erased.
  if (saved != Language::None && IsAvailable(saved)) return saved;
  Language sys = GetSystemLanguage();
  if (checkAvailable && !IsAvailable(sys)) {
    // A Ukrainian device gets Russian if that is offered and Ukrainian is not. If neither is
    // offered, the main language is used.
    sys = GetOverrideLanguage(sys);
    if (!IsAvailable(sys)) return GetMainLanguage();
  }
  return sys;
}

Language Languages::GetOverrideLanguage(Language target) {
  switch (target) {
    case Language::Belarusian:
    case Language::Latvian:
    case Language::Lithuanian:
    case Language::Ukrainian:
      return Language::Russian;
    default:
      return target;
  }
}

// Folds the same variants as GetOSLanguage but stays within the platform's enum, so other values
// come back untouched.
platform::SystemLanguage Languages::FinlterNotSupported(platform::SystemLanguage target) {
  using platform::SystemLanguage;
  switch (target) {
    case SystemLanguage::Catalan:
      return SystemLanguage::Spanish;
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
      return SystemLanguage::Chinese;
    default:
      return target;
  }
}

bool Languages::IsMuslim() {
  // Goes by the device language, not by the one the player has chosen.
  switch (GetOSLanguage()) {
    case Language::Arabic:
    case Language::Indonesian:
    case Language::Turkish:
    case Language::Kazakh:
      return true;
    default:
      return false;
  }
}

void Languages::SubscribeOnLangChange(LangListener listener) {
  LocalizationManager::SubscribeOnLanguageLoaded(std::move(listener));
}

void Languages::UnsubscribeOnLangChange(const LangListener& listener) {
  LocalizationManager::UnsubscribeOnLanguageLoaded(listener);
}

SafeEvent<void(Language)>& Languages::OnLangChange() {
  return LocalizationStorage::OnLanguageLoaded();
}

}  // namespace framework
