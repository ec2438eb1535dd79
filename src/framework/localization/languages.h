#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/runtime/delegate.h"
#include "framework/runtime/safe_event.h"
#include "framework/values/language.h"
#include "platform/core/application.h"

namespace framework {

// Everything about which language the application speaks. Holds no state: the current
// language lives in the text store, the offered languages in the settings and the player's
// choice in the stored preference "CurrentLanguage".
class Languages {
 public:
  using Language = framework::Language;
  using LangListener = Delegate<void(Language)>;

  static constexpr const char* settings_lang_pref = "CurrentLanguage";

  // The settings' offered languages, in order.
  static const std::vector<Language>& available_languages();
  static bool IsAvailable(Language lang);
  // Index in the settings' localized_local_storage; -1 for None or when absent.
  static int IndexOfLocalStorage(Language lang);
  static bool IsLocalStorage(Language lang);

  // The current language as the text store reports it.
  static Language GetLanguage();
  static std::string GetLanguageName();
  static void SetLanguage(Language lang);
  // The first offered language with exactly this name; nothing when none matches.
  static void SetLanguageByName(std::string_view lname);
  // Stores the choice and asks for a save of the preferences at the next frame.
  static void SaveSetting(Language lang);
  // The diagnostics menu's language choice: switches at once and is kept, as the flags do.
  static void RegisterDebugEntries();

  // English when nothing is offered or English is; else the first offered language.
  static Language GetMainLanguage();
  // The offered language after the current one, wrapping; the current one when it is not
  // offered.
  static Language GetNextLanguage();
  // GetOSLanguage(), logged.
  static Language GetSystemLanguage();
  // The device language; an unknown device language stays 42, which names no member.
  static Language GetOSLanguage();
  // The stored choice when still offered, else the device language (with its override and the
  // main language as fallbacks when checkAvailable).
  static Language DetectLanguage(bool checkAvailable = true);
  // Russian for Belarusian, Latvian, Lithuanian and Ukrainian.
  static Language GetOverrideLanguage(Language target);
  static platform::SystemLanguage FinlterNotSupported(platform::SystemLanguage target);
  static bool IsMuslim();

  // The text store's OnLanguageLoaded event: raised each time a language has been made ready.
  static void SubscribeOnLangChange(LangListener listener);
  static void UnsubscribeOnLangChange(const LangListener& listener);
  static SafeEvent<void(Language)>& OnLangChange();
};

}  // namespace framework
