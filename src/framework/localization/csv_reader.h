#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace framework {

// A cell as the reader stores it: a 32-bit integer when it reads as one, else a float when it
// reads as one, else the text.
using CSVValue = std::variant<std::string, int32_t, float>;
// One line of the table by column name (a later column of the same name wins).
using CSVRow = std::map<std::string, CSVValue, std::less<>>;

// The old comma-separated text tables. The two expressions define the behaviour; the reader
// implements them with scanners that behave the same, in linear time and without recursion.
class CSVReader {
 public:
  static constexpr std::string_view LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
  static constexpr std::string_view SPLIT_RE = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";

  // The header line names the columns; each later line is a row. No rows for one line or
  // none; lines whose first cell is empty are skipped. A leading UTF-8 byte order mark is
  // no part of the text.
  static std::vector<CSVRow> Read(std::string_view content);

  // Splits at each line break, as a split by LINE_SPLIT_RE would.
  static std::vector<std::string_view> SplitLines(std::string_view content);
  // Splits at each comma followed by an even number of double quotes up to the end of the
  // line, as a split by SPLIT_RE would.
  static std::vector<std::string_view> SplitCells(std::string_view line);
  // Strips leading and trailing double quotes, then every backslash, and types the rest.
  static CSVValue ParseCell(std::string_view cell);
  // Numbers in their shortest form ("007" was stored as 7 and reads "7").
  static std::string ToString(const CSVValue& value);
  // Removes leading and trailing white space, the Unicode white space characters included.
  static std::string_view Trim(std::string_view text);
};

}  // namespace framework
