#pragma once

#include <string>
#include <string_view>

#include "framework/values/language.h"

namespace framework {

// The language the panels speak: the text store's current language (before it is set up, the
// stored choice or the device language).
Language PanelLanguage();
// The key's text from the installed table; `fallback` (the English text) before a table is
// installed or when the table lacks the key.
std::string PanelLocalizedText(std::string_view key, std::string_view fallback);

}  // namespace framework
