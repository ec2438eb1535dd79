#include "framework/panels/panel_texts.h"

#include "framework/localization/languages.h"
#include "framework/localization/localization_manager.h"

namespace framework {

Language PanelLanguage() {
  return Languages::GetLanguage();
}

std::string PanelLocalizedText(std::string_view key, std::string_view fallback) {
  // Without a table the store would log an early access; the panels have their English text.
  if (!LocalizationManager::localization_text()) return std::string(fallback);
  return LocalizationManager::GetString(key, fallback);
}

}  // namespace framework
