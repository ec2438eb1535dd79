// Floating-point std::from_chars / std::to_chars for the web toolchain's C++ library, declared
// by compat/charconv. Emscripten's C library runs in the "C" locale only, so strtod and
// snprintf give exactly the characters the standard asks for.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <class F>
F Parse(const char* s, char** end);
template <>
float Parse<float>(const char* s, char** end) {
  return std::strtof(s, end);
}
template <>
double Parse<double>(const char* s, char** end) {
  return std::strtod(s, end);
}

template <class F>
std::from_chars_result FromChars(const char* first, const char* last, F& value) {
  std::string text(first, last);
  const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  // strtod takes what from_chars refuses: leading space, a '+', a hexadecimal prefix.
  if (text.size() == sign || std::isspace(static_cast<unsigned char>(text[sign])) ||
      text[sign] == '+')
    return {first, std::errc::invalid_argument};
  if (text.size() > sign + 1 && text[sign] == '0' &&
      (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
    text.resize(sign + 1);
  char* end = nullptr;
  errno = 0;
  const F parsed = Parse<F>(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
  value = parsed;
  return {ptr, std::errc{}};
}

std::to_chars_result Put(char* first, char* last, const std::string& s) {
  if (static_cast<size_t>(last - first) < s.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, s.data(), s.size());
  return {first + s.size(), std::errc{}};
}

// The shortest digits that read back as `value`, then the shorter of the fixed and the
// scientific spelling of them (fixed on a tie), as the standard's plain to_chars does.
template <class F>
std::to_chars_result ToChars(char* first, char* last, F value, int max_digits) {
  if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan");
  if (std::isinf(value)) return Put(first, last, value < 0 ? "-inf" : "inf");
  char buf[64];
  for (int p = 1; p <= max_digits; ++p) {
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(value));
    if (Parse<F>(buf, nullptr) == value) break;
  }
  const std::string e(buf);
  const bool negative = e[0] == '-';
  const size_t epos = e.find('e');
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < epos; ++i)
    if (e[i] != '.') digits += e[i];
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  const int exp = std::atoi(e.c_str() + epos + 1);

  std::string sci = negative ? "-" : "";
  sci += digits[0];
  if (digits.size() > 1) sci += "." + digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
  sci += tail;

  std::string fixed = negative ? "-" : "";
  const int n = static_cast<int>(digits.size());
  if (exp >= 0) {
    fixed += digits.substr(0, std::min(n, exp + 1));
    if (n < exp + 1) fixed.append(static_cast<size_t>(exp + 1 - n), '0');
    if (n > exp + 1) fixed += "." + digits.substr(static_cast<size_t>(exp + 1));
  } else {
    fixed += "0.";
    fixed.append(static_cast<size_t>(-exp - 1), '0');
    fixed += digits;
  }
  return Put(first, last, fixed.size() <= sci.size() ? fixed : sci);
}

}  // namespace

namespace std {

from_chars_result from_chars(const char* first, const char* last, float& value) {
  return FromChars(first, last, value);
}
from_chars_result from_chars(const char* first, const char* last, double& value) {
  return FromChars(first, last, value);
}
to_chars_result to_chars(char* first, char* last, float value) {
  return ToChars(first, last, value, 9);
}
to_chars_result to_chars(char* first, char* last, double value) {
  return ToChars(first, last, value, 17);
}

}  // namespace std
