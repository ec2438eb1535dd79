/*
 * Checks how localization text is cut into lines, cells, typed values and rows. The two splitters
 * are compared with regular expressions that the reader itself publishes, first on chosen cases
 * and then on every short text over a small alphabet, so a hand-written splitter cannot drift from
 * its expression unnoticed. Later tests cover the conversion of one cell, trimming, and the
 * complete path from text to rows keyed by header name.
 */
#include "framework/localization/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/regex_split.h"

namespace framework {
namespace {

using Pieces = std::vector<std::string>;

// Copies the views into owned strings, so that they compare directly with the expected lists.
Pieces Strings(const std::vector<std::string_view>& views) {
  return Pieces(views.begin(), views.end());
}

// Serves as the reference result for the exhaustive comparisons below.
Pieces RegexSplit(const std::string& text, std::string_view expression) {
  return rc_test::RegexSplit(text, std::regex{std::string(expression)});
}

// Every text up to `max_length` over `alphabet`.
std::vector<std::string> AllTexts(std::string_view alphabet, size_t max_length) {
  std::vector<std::string> texts{""};
  // The range from begin to end holds the texts of the previous length. Each round extends them by
  // one character: over "ab" with length 2, the empty text gives a and b, and these give aa, ab,
  // ba and bb. The end is fixed before the loop because the list grows inside it.
  for (size_t begin = 0, length = 0; length < max_length; ++length) {
    const size_t end = texts.size();
    for (size_t i = begin; i < end; ++i)
      for (char c : alphabet)
        texts.push_back(texts[i] + c);
    begin = end;
  }
  return texts;
}

TEST(CSVReaderTest, LineSplitMatchesItsExpression) {
  // A carriage return and a line feed in either order form one break, matched greedily from the
  // left: in "a\n\r\nb" the first two characters pair up and the last one makes a second break,
  // leaving an empty line between.
  const std::pair<std::string, Pieces> cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a\r\nb\n\rc\nd\re", {"a", "b", "c", "d", "e"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"a\r\n\rb", {"a", "", "b"}},
      {"a\r\r", {"a", "", ""}},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(Strings(CSVReader::SplitLines(text)), expected) << testing::PrintToString(text);
  // Three characters and lengths 0 to 6 give 1093 texts.
  for (const std::string& text : AllTexts("a\r\n", 6))
    ASSERT_EQ(Strings(CSVReader::SplitLines(text)), RegexSplit(text, CSVReader::LINE_SPLIT_RE))
        << testing::PrintToString(text);
}

TEST(CSVReaderTest, CellSplitKeepsCommasInsideQuotes) {
  // In these cases a comma separates cells when an even number of quotes follows it. In the second
  // line, two quotes follow the first comma, so it splits; one follows the comma after Hello, so
  // it stays.
  const std::pair<std::string, Pieces> cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"key,\"Hello, world\",x", {"key", "\"Hello, world\"", "x"}},
      {",", {"", ""}},
      {"a,\"b", {"a,\"b"}},  // an unclosed quote swallows the commas before it
      {"\"a\"\"b\",c", {"\"a\"\"b\"", "c"}},
  };
  for (const auto& [line, expected] : cases)
    EXPECT_EQ(Strings(CSVReader::SplitCells(line)), expected) << line;
  for (const std::string& line : AllTexts("a,\"", 7))
    ASSERT_EQ(Strings(CSVReader::SplitCells(line)), RegexSplit(line, CSVReader::SPLIT_RE)) << line;
}

TEST(CSVReaderTest, CellsAreUnquotedAndTyped) {
  struct Case {
    const char* cell;
    CSVValue value;
    const char* text;
  };
  // Quotes are stripped from the ends only, so doubled quotes inside remain, and backslashes are
  // dropped rather than read as escapes. What is left becomes an int if it fits 32 bits, else a
  // float if it is in range, else a string: 2147483647 is an int, 2147483648 a float and 1e39
  // stays text.
  const Case cases[] = {
      {"\"Hello, world\"", std::string("Hello, world"), "Hello, world"},
      {"\"\"\"x\"\"\"", std::string("x"), "x"},
      {"\"say \"\"hi\"\"\"", std::string("say \"\"hi"), "say \"\"hi"},
      {"a\\nb\\", std::string("anb"), "anb"},
      {"\"", std::string(), ""},
      {"", std::string(), ""},
      {"007", 7, "7"},
      {"\"-12\"", -12, "-12"},
      {"+5", 5, "5"},
      {" 42 ", 42, "42"},
      {"-0", 0, "0"},
      {"2147483647", 2147483647, "2147483647"},
      {"-2147483648", int32_t{-2147483647 - 1}, "-2147483648"},
      {"2147483648", 2147483648.f, "2147483648"},
      {"1e20", 1e20f, "1e+20"},
      {"1.50", 1.5f, "1.5"},
      {"1e3", 1000.f, "1000"},
      {".5", 0.5f, "0.5"},
      {"5.", 5.f, "5"},
      {"-0.0", -0.f, "-0"},
      // Words and forms the reader does not take as numbers stay as written.
      {"1e39", std::string("1e39"), "1e39"},
      {"nan", std::string("nan"), "nan"},
      {"Infinity", std::string("Infinity"), "Infinity"},
      {"1,000", std::string("1,000"), "1,000"},
      {"0x10", std::string("0x10"), "0x10"},
      {"1e", std::string("1e"), "1e"},
      {"--1", std::string("--1"), "--1"},
      {"+-1", std::string("+-1"), "+-1"},
      {"12abc", std::string("12abc"), "12abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const CSVValue value = CSVReader::ParseCell(c.cell);
    EXPECT_EQ(value, c.value);
    // The text check also catches what equality misses: -0.0 equals 0.0 as a float, but must print
    // as "-0".
    EXPECT_EQ(CSVReader::ToString(value), c.text);
  }
}

TEST(CSVReaderTest, TrimRemovesUnicodeWhiteSpace) {
  EXPECT_EQ(CSVReader::Trim(" \t\r\n x y \v\f"), "x y");
  EXPECT_EQ(CSVReader::Trim("\u00A0\u3000x\u2009\u202F"), "x");
  EXPECT_EQ(CSVReader::Trim("\u200Bx"), "\u200Bx");  // zero width space is no white space
  EXPECT_EQ(CSVReader::Trim("  "), "");
  // A lone first byte of a two-byte UTF-8 character must be left as it is, without reading past
  // the end.
  EXPECT_EQ(CSVReader::Trim("\xC2"), "\xC2");
}

TEST(CSVReaderTest, RowsFollowTheHeaderLine) {
  EXPECT_TRUE(CSVReader::Read("").empty());
  EXPECT_TRUE(CSVReader::Read("Keys,English").empty());

  // The input mixes three kinds of line break. Lines with an empty first cell, including the blank
  // one, give no row, so three remain.
  const auto rows = CSVReader::Read(
      "Keys,English,\"Russian\",Keys\r\n"
      "a,A,\"Ru\",dup\n"
      ",skipped,because,empty first cell\n"
      "\n"
      "short\r"
      "x,1,2,3,4,5\n");
  ASSERT_EQ(rows.size(), 3u);
  // The later of two equal column names wins; header cells keep their quotes.
  EXPECT_EQ(rows[0].at("Keys"), CSVValue(std::string("dup")));
  EXPECT_EQ(rows[0].at("English"), CSVValue(std::string("A")));
  EXPECT_EQ(rows[0].at("\"Russian\""), CSVValue(std::string("Ru")));
  // A short line fills only the columns it has; the others are absent, not empty.
  EXPECT_EQ(rows[1].size(), 1u);
  EXPECT_EQ(rows[1].at("Keys"), CSVValue(std::string("short")));
  // Four header cells hold three different names, because Keys occurs twice, so the row has three
  // entries although four of its cells are read.
  EXPECT_EQ(rows[2].size(), 3u);  // cells past the header are dropped
  EXPECT_EQ(rows[2].at("English"), CSVValue(1));
}

}  // namespace
}  // namespace framework
