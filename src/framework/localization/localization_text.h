#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/values/language.h"
#include "framework/values/text_format.h"

namespace framework {

struct LocalTextData {
  std::string key;
  std::string text;
};

// One language's text table, in file order.
class LocalizationText {
 public:
  static constexpr std::string_view empty = "####";

  std::vector<LocalTextData> data;
  Language loaded_lang = Language::None;

  // The text of the first entry with exactly this key. A missing key gives defVal, or, when
  // defVal is empty, "####" and an error on the Localization channel.
  std::string Item(std::string_view key, std::string_view defVal = {}) const;
  std::string operator[](std::string_view key) const { return Item(key); }

  // Longest text kept for one key, in bytes; a longer one is cut (at a whole character) with a
  // warning, so one damaged entry cannot stall every label that lays it out.
  static constexpr size_t kMaxTextBytes = 4096;

  // Reads a table: JSON for the Json formats, XML for the Xml formats, the old CSV layout for
  // Obsolete with lang_key naming the text column. Never throws; on false `result` is null
  // and the reason is logged on the Localization channel, naming `source` (the file or address).
  static bool TryParse(std::string_view content, TextFormat format,
                       std::shared_ptr<LocalizationText>& result, std::string_view lang_key = {},
                       std::string_view source = {});
};

}  // namespace framework
