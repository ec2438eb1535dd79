#include "platform/render/line_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Each code point is one unit wide, so the widths are easy to read off the cases.
float Units(std::string_view s) {
  float n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

struct WrapCase {
  const char* text;
  float width;
  const char* lines;
};

class WrapLinesTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapLinesTest, BreaksWhereTheRulesAllow) {
  EXPECT_EQ(WrapLines(GetParam().text, GetParam().width, Units), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapLinesTest,
    ::testing::Values(
        // Latin text breaks at spaces, which the break drops; a long word stays whole.
        WrapCase{"Tap the button to go back", 10, "Tap the\nbutton to\ngo back"},
        WrapCase{"Decorations!", 5, "Decorations!"},
        // Spaced kana break at the spaces first, as a child's book does.
        WrapCase{"おきゃくさんが　テーブルに　コインを", 8, "おきゃくさんが\nテーブルに\nコインを"},
        // Without spaces, between characters; never before "！", "。", a small kana or "ー".
        WrapCase{"あいうえおかき！", 7, "あいうえおか\nき！"},
        WrapCase{"あいうえおか。", 6, "あいうえお\nか。"},
        WrapCase{"あいうえおっと", 5, "あいうえ\nおっと"},
        WrapCase{"あいうえおカー", 6, "あいうえお\nカー"},
        // Never after an opening bracket.
        WrapCase{"あいうえ「か」", 5, "あいうえ\n「か」"},
        // A word too long for a line breaks between its characters.
        WrapCase{"あ　いうえおかきくけ", 5, "あ　いうえ\nおかきくけ"},
        // Line feeds stay.
        WrapCase{"あい\nうえ", 10, "あい\nうえ"}));

TEST(LineBreaks, TellsCjkTextAndItsUnbreakablePieces) {
  EXPECT_TRUE(HasCjk("日本語"));
  EXPECT_TRUE(HasCjk("タッチ：{0}"));
  EXPECT_FALSE(HasCjk("Привет, Café!"));
  EXPECT_EQ(UnbreakablePieces("Tap the 「カフェ」！"),
            (std::vector<std::string>{"Tap", "the", "「カ", "フェ」！"}));
}

}  // namespace
}  // namespace platform
