// TryParse of CSV tables: never crashes, reports success exactly when it yields a table, keys
// and texts come out trimmed, and the line and cell scanners agree with the regular
// expressions that define them (checked on short texts, where the regex engine is quick).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/localization/csv_reader.h"
#include "framework/localization/localization_text.h"
#include "support/fuzz_check.h"
#include "support/regex_split.h"
#include "support/table_checks.h"

using framework::CSVReader;
using framework::LocalizationText;
using framework::TextFormat;

namespace {

bool Same(const std::vector<std::string_view>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::regex line_re{std::string(CSVReader::LINE_SPLIT_RE)};
  static const std::regex cell_re{std::string(CSVReader::SPLIT_RE)};
  const std::string_view content(reinterpret_cast<const char*>(data), size);

  std::shared_ptr<LocalizationText> table;
  const bool ok = LocalizationText::TryParse(content, TextFormat::Obsolete, table, "English");
  FUZZ_CHECK(ok == (table != nullptr));
  if (ok) {
    CheckLookups(*table);
    for (const auto& d : table->data) {
      FUZZ_CHECK(CSVReader::Trim(d.key) == d.key);
      FUZZ_CHECK(CSVReader::Trim(d.text) == d.text);
    }
  }

  if (size <= 256) {
    const auto lines = CSVReader::SplitLines(content);
    FUZZ_CHECK(Same(lines, rc_test::RegexSplit(std::string(content), line_re)));
    for (std::string_view line : lines)
      if (line.size() <= 64)
        FUZZ_CHECK(
            Same(CSVReader::SplitCells(line), rc_test::RegexSplit(std::string(line), cell_re)));
  }
  return 0;
}
