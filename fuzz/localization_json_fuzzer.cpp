// TryParse of JSON tables: never throws or crashes, reports success exactly when it yields a
// table, and a table written back as JSON reads the same again.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/localization/localization_text.h"
#include "support/fuzz_check.h"
#include "support/table_checks.h"

using framework::LocalizationText;
using framework::TextFormat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<LocalizationText> table;
  const bool ok = LocalizationText::TryParse(content, TextFormat::JsonSingleRoot, table);
  FUZZ_CHECK(ok == (table != nullptr));
  if (!ok) return 0;
  CheckLookups(*table);

  nlohmann::json entries = nlohmann::json::array();
  for (const auto& d : table->data)
    entries.push_back({{"key", d.key}, {"text", d.text}});
  const std::string written = nlohmann::json{{"data", entries}}.dump();
  std::shared_ptr<LocalizationText> again;
  FUZZ_CHECK(LocalizationText::TryParse(written, TextFormat::JsonSeveralRoot, again));
  FUZZ_CHECK(SameEntries(*table, *again));
  return 0;
}
