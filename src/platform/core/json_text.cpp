/*
 * Measures bracket nesting in one loop without recursion, so deep input costs no stack, and trims
 * long text for messages.
 */
#include "platform/core/json_text.h"

namespace platform {

int JsonNestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '[':
      case '{':
        // Counting ends at the first bracket past the limit: with limit 2, "[[[[" returns 3.
        if (++depth > deepest) deepest = depth;
        if (deepest > limit) return deepest;
        break;
      case ']':
      case '}':
        // A stray closer is ignored, so "]][" measures 1 instead of going negative.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

std::string JsonDepthProblem(std::string_view text, int limit) {
  if (JsonNestingDepth(text, limit) <= limit) return {};
  return "nested deeper than " + std::to_string(limit) + " levels";
}

std::string Excerpt(std::string_view text, size_t max_chars) {
  if (text.size() <= max_chars) return std::string(text);
  // text[cut] is the first byte dropped; if it continues a character, that whole character goes:
  // "aé" cut at 2 bytes becomes "a…".
  size_t cut = max_chars;
  // Step back over UTF-8 continuation bytes so no character is split.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return std::string(text.substr(0, cut)) + "\u2026";
}

}  // namespace platform
