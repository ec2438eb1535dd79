// TryParse of XML tables: never throws or crashes, reports success exactly when it yields a
// table, and a table written back as XML reads the same again.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "framework/localization/localization_text.h"
#include "support/fuzz_check.h"
#include "support/table_checks.h"

using framework::LocalizationText;
using framework::TextFormat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<LocalizationText> table;
  const bool ok = LocalizationText::TryParse(content, TextFormat::XmlSingleRoot, table);
  FUZZ_CHECK(ok == (table != nullptr));
  if (!ok) return 0;
  CheckLookups(*table);

  pugi::xml_document doc;
  pugi::xml_node list = doc.append_child("LocalizationText").append_child("data");
  for (const auto& d : table->data) {
    pugi::xml_node entry = list.append_child("String");
    entry.append_attribute("key") = d.key.c_str();
    entry.append_attribute("text") = d.text.c_str();
  }
  std::ostringstream written;
  doc.save(written, "", pugi::format_raw);
  std::shared_ptr<LocalizationText> again;
  FUZZ_CHECK(LocalizationText::TryParse(written.str(), TextFormat::XmlSeveralRoot, again));
  FUZZ_CHECK(SameEntries(*table, *again));
  return 0;
}
