#pragma once

// Reading JSON that comes from outside the program (scripts, settings, scene files, text
// tables, stored preferences). A hostile file can nest arrays and objects 100,000 deep; the
// tree would then be too deep for the recursive walks that dump or copy it, so such text is
// refused before any tree is built.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Deep enough for every file we write by hand, shallow enough for any recursion over it.
inline constexpr int kMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in the text, counting no further than `limit`+1
// (brackets inside strings do not count). Invalid text is measured as far as it goes.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

// "" when the nesting is within the limit, else why the text is refused.
std::string JsonDepthProblem(std::string_view text, int limit = kMaxJsonDepth);

// At most `max_chars` bytes of `text`, cut on a character boundary, with "…" when cut.
std::string Excerpt(std::string_view text, size_t max_chars = 80);

// Parses `text` into a value of Json (nlohmann::json or ordered_json) without exceptions:
// a discarded value and `error` set when it is too deep or not valid JSON.
template <class Json>
Json ParseJsonText(std::string_view text, std::string* error = nullptr) {
  if (std::string problem = JsonDepthProblem(text); !problem.empty()) {
    if (error) *error = std::move(problem);
    return Json(Json::value_t::discarded);
  }
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() && error) *error = "not valid JSON";
  return parsed;
}

// A short one-line dump of a value for error messages; invalid UTF-8 shows as U+FFFD.
template <class Json>
std::string JsonExcerpt(const Json& value, size_t max_chars = 80) {
  return Excerpt(value.dump(-1, ' ', false, Json::error_handler_t::replace), max_chars);
}

}  // namespace platform
