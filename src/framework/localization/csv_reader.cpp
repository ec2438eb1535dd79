/*
 * Turns comma-separated text into typed rows keyed by column name. Read drops a byte order mark,
 * cuts the text into lines and each line into cells, then pairs cells with the header by position
 * and types each one through ParseCell. Lines are cut before quotes are looked at, so a line break
 * inside quotes still ends the row. Lines and cells are views into the caller's text, which must
 * outlive them, while the finished rows own their strings.
 */
#include "framework/localization/csv_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace framework {

namespace {

bool IsAsciiSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimAscii(std::string_view s) {
  while (!s.empty() && IsAsciiSpace(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsAsciiSpace(s.back()))
    s.remove_suffix(1);
  return s;
}

// [ws][sign]digits[ws], the whole cell.
bool ParseInt(std::string_view s, int32_t& out) {
  s = TrimAscii(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // A blank cell or a lone sign leaves nothing here; all_of by itself would accept the empty
  // range.
  if (s.empty() || !std::all_of(s.begin(), s.end(), IsDigit)) return false;
  int64_t value = 0;
  for (char c : s) {
    value = value * 10 + (c - '0');
    // The bound is 2147483648, one above the largest int32_t, so that "-2147483648" gets through.
    // Testing after each digit also keeps the 64-bit value from overflowing on a very long cell.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  if (negative) value = -value;
  // Without a minus sign 2147483648 is one too many; ParseCell then tries it as a float.
  if (value > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(value);
  return true;
}

// [ws][sign]digits[.digits][e[sign]digits][ws], finite. Words such as "nan" or "inf" stay
// text, and so does a number too large for a float.
bool ParseFloat(std::string_view s, float& out) {
  s = TrimAscii(s);
  std::string_view body = s;
  // from_chars takes no leading plus, so either sign is cut off here and a minus is applied to the
  // result at the end.
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  size_t i = 0, mantissa_digits = 0;
  while (i < body.size() && IsDigit(body[i]))
    ++i, ++mantissa_digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && IsDigit(body[i]))
      ++i, ++mantissa_digits;
  }
  // ".5" and "5." both have a digit and pass; "." alone does not.
  if (mantissa_digits == 0) return false;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    const size_t exponent_start = i;
    while (i < body.size() && IsDigit(body[i]))
      ++i;
    // "1e" and "1e+" stay text, as an exponent needs at least one digit.
    if (i == exponent_start) return false;
  }
  if (i != body.size()) return false;
  float value = 0;
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) return false;
  out = s.front() == '-' ? -value : value;
  return true;
}

// Length of the Unicode white space character (UTF-8) starting at s[0], or 0.
size_t WhiteSpaceAtFront(std::string_view s) {
  if (s.empty()) return 0;
  // char may be signed, and a negative value would never equal 0xC2 and the like.
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  if (IsAsciiSpace(s[0])) return 1;
  if (s.size() >= 2 && b(0) == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
  if (s.size() < 3) return 0;
  if (b(0) == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;  // U+1680
  if (b(0) == 0xE2 && b(1) == 0x80 &&
      (b(2) <= 0x8A || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF) && b(2) >= 0x80)
    return 3;                                                  // U+2000-200A, 2028, 2029, 202F
  if (b(0) == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
  if (b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
  return 0;
}

// Tries the last one, two and three bytes, and accepts only a character that fills them exactly.
// For the ending E3 80 80 the lengths 1 and 2 give no match and 3 does.
size_t WhiteSpaceAtBack(std::string_view s) {
  for (size_t n = 1; n <= 3 && n <= s.size(); ++n)
    if (WhiteSpaceAtFront(s.substr(s.size() - n)) == n) return n;
  return 0;
}

}  // namespace

std::vector<std::string_view> CSVReader::SplitLines(std::string_view content) {
  std::vector<std::string_view> lines;
  size_t start = 0, i = 0;
  while (i < content.size()) {
    const char c = content[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(content.substr(start, i - start));
    // "\r\n" and "\n\r" are one break each, as the alternatives are tried in that order.
    const bool pair = i + 1 < content.size() &&
                      (content[i + 1] == '\r' || content[i + 1] == '\n') && content[i + 1] != c;
    i += pair ? 2 : 1;
    start = i;
  }
  // The rest after the last break is a line even when empty: "a\n" gives "a" and "", and empty
  // text gives one empty line.
  lines.push_back(content.substr(start));
  return lines;
}

std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  // Holds the number of quotes to the right of i, so one pass is enough. In a,"b,c",d the commas
  // see 2, 1 and 0 quotes after them; the middle one is odd and does not split, leaving three
  // cells.
  size_t quotes_after = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      --quotes_after;
    } else if (line[i] == ',' && quotes_after % 2 == 0) {
      cells.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  cells.push_back(line.substr(start));
  return cells;
}

CSVValue CSVReader::ParseCell(std::string_view cell) {
  const size_t first = cell.find_first_not_of('"');
  // A cell of nothing but quotes, or an empty one, becomes empty text.
  if (first == std::string_view::npos) return std::string();
  cell = cell.substr(first, cell.find_last_not_of('"') + 1 - first);
  std::string text;
  text.reserve(cell.size());
  for (char c : cell)
    if (c != '\\') text += c;
  int32_t n = 0;
  // Integers go first, since ParseFloat would also accept them: "12" is stored as an integer,
  // "1.0" and "3000000000" as floats.
  if (ParseInt(text, n)) return n;
  float f = 0;
  if (ParseFloat(text, f)) return f;
  return text;
}

std::string CSVReader::ToString(const CSVValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* n = std::get_if<int32_t>(&value)) return std::to_string(*n);
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string_view CSVReader::Trim(std::string_view text) {
  while (const size_t n = WhiteSpaceAtFront(text))
    text.remove_prefix(n);
  while (const size_t n = WhiteSpaceAtBack(text))
    text.remove_suffix(n);
  return text;
}

std::vector<CSVRow> CSVReader::Read(std::string_view content) {
  std::vector<CSVRow> rows;
  // Spreadsheets like to save a byte order mark, which would end up in the first column name.
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  const std::vector<std::string_view> lines = SplitLines(content);
  if (lines.size() <= 1) return rows;
  // Column names are taken as written: unlike cells they keep their quotes, backslashes and
  // spaces.
  const std::vector<std::string_view> header = SplitCells(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> cells = SplitCells(lines[i]);
    // This also drops blank lines, including the empty one after a final line break.
    if (cells.empty() || cells[0].empty()) continue;
    CSVRow row;
    // A short line simply lacks its last columns, and cells beyond the header are dropped.
    const size_t count = std::min(header.size(), cells.size());
    for (size_t j = 0; j < count; ++j)
      row.insert_or_assign(std::string(header[j]), ParseCell(cells[j]));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace framework
