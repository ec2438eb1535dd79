#pragma once

// The regular expressions are only the reference the CSV scanners are checked against (by the
// tests and the fuzzer). GCC's analysis of the regex automaton warns falsely in sanitizer builds.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif

#include <string>
#include <vector>

namespace rc_test {

// A split by a regular expression: the pieces between matches, empty ones included, and the
// whole text when nothing matches.
inline std::vector<std::string> RegexSplit(const std::string& text, const std::regex& re) {
  std::vector<std::string> pieces;
  auto start = text.cbegin(), from = text.cbegin();
  std::smatch m;
  while (std::regex_search(from, text.cend(), m, re,
                           from == text.cbegin() ? std::regex_constants::match_default
                                                 : std::regex_constants::match_prev_avail)) {
    pieces.emplace_back(start, m[0].first);
    start = from = m[0].second;
  }
  pieces.emplace_back(start, text.cend());
  return pieces;
}

}  // namespace rc_test
