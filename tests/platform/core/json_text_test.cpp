#include "platform/core/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace platform {
namespace {

std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonText, DepthLimitCountsOnlyRealBrackets) {
  struct Case {
    std::string text;
    bool accepted;
  };
  const Case cases[] = {
      {Nested(kMaxJsonDepth), true},
      {Nested(kMaxJsonDepth + 1), false},
      {std::string(kMaxJsonDepth + 1, '{'), false},  // refused before the parser sees the end
      // Brackets inside strings, also after an escaped quote, are text.
      {R"(["\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["])", true},
      {"{\"a\":" + Nested(kMaxJsonDepth - 1) + "}", true},
      {"{\"a\":" + Nested(kMaxJsonDepth) + "}", false},
      // Stray closers never make room for more nesting.
      {"]]]]" + Nested(kMaxJsonDepth + 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string error;
    const auto parsed = ParseJsonText<nlohmann::json>(c.text, &error);
    if (c.accepted) {
      EXPECT_FALSE(parsed.is_discarded()) << error;
    } else {
      EXPECT_TRUE(parsed.is_discarded());
      EXPECT_EQ(error, "nested deeper than 64 levels");
    }
  }
  std::string error;
  EXPECT_TRUE(ParseJsonText<nlohmann::ordered_json>("[1,", &error).is_discarded());
  EXPECT_EQ(error, "not valid JSON");
}

TEST(JsonText, ExcerptCutsOnACharacterBoundary) {
  EXPECT_EQ(Excerpt("short", 80), "short");
  EXPECT_EQ(Excerpt("abcdef", 3), "abc\u2026");
  // "жж" is four bytes; three would split the second letter.
  EXPECT_EQ(Excerpt("\u0436\u0436", 3), "\u0436\u2026");
  const nlohmann::json big = {{"text", std::string(1000, 'x')}};
  EXPECT_EQ(JsonExcerpt(big).size(), 80 + std::string("\u2026").size());
}

}  // namespace
}  // namespace platform
