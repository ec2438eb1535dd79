#pragma once

#include <string>
#include <string_view>

#include "framework/localization/language.h"

namespace framework {

// Until the localization store is in, the panels read the language from the system and use a
// key's English text.
Language PanelLanguage();
std::string PanelLocalizedText(std::string_view key, std::string_view fallback);

}  // namespace framework
