#include "framework/panels/panel_texts.h"

#include <utility>

#include "platform/core/application.h"

namespace framework {

Language PanelLanguage() {
  // The locale's language code, e.g. "ru" of "ru_RU.UTF-8".
  const std::string& locale = platform::Application::systemLanguage();
  const std::string code = locale.substr(0, locale.find_first_of("_.@-"));
  static constexpr std::pair<const char*, Language> kCodes[] = {
      {"ar", Language::Arabic},     {"zh", Language::Chinese}, {"fr", Language::French},
      {"de", Language::German},     {"it", Language::Italian}, {"pl", Language::Polish},
      {"pt", Language::Portuguese}, {"ru", Language::Russian}, {"es", Language::Spanish},
      {"en", Language::English}};
  for (const auto& [c, lang] : kCodes)
    if (code == c) return lang;
  return LanguageFromName(locale);
}

std::string PanelLocalizedText(std::string_view /*key*/, std::string_view fallback) {
  return std::string(fallback);
}

}  // namespace framework
