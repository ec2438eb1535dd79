/*
 * Turns analytics values into text and counts, cuts and trims strings, without shared state.
 * Counting and cutting both rest on StartsCharacter, so they agree on what one character is.
 */
#include "framework/analytics/analytics_fields.h"

#include <charconv>

namespace framework {

namespace {
template <class T>
std::string Shortest(T v) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}
}  // namespace

std::string AnalyticsValueText(const AnalyticsValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    // Formatted as a float: 0.1f gives "0.1", where widening it to double first would give
    // "0.10000000149011612".
    std::string operator()(float v) const { return Shortest(v); }
    std::string operator()(double v) const { return Shortest(v); }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
  };
  return std::visit(Visitor{}, value);
}

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
bool StartsCharacter(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}
}  // namespace

size_t CharacterCount(std::string_view s) {
  size_t n = 0;
  for (const char c : s)
    if (StartsCharacter(c)) ++n;
  return n;
}

std::string CutCharacters(const std::string& s, size_t limit) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!StartsCharacter(s[i])) continue;
    // With limit 2, "aéb" reaches 'b' at byte 3 with count 2 and returns "aé", so no character is
    // split.
    if (count++ == limit) return s.substr(0, i);
  }
  return s;
}

std::string TrimWhitespace(std::string_view s) {
  const char* ws = " \t\n\r\f\v";
  const size_t first = s.find_first_not_of(ws);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(ws);
  return std::string(s.substr(first, last - first + 1));
}

}  // namespace framework
