/*
 * Checks how a text table is read from JSON, XML or CSV and how a key is looked up in it. The
 * format tests pass lists of cases to ExpectParses, which runs TryParse on each and compares the
 * key and text pairs, or checks that a failure leaves a null result and an error in the log.
 * Damage that costs single entries, not the table, is tested apart, because there the warning's
 * wording and the length of the kept text matter.
 */
#include "framework/localization/localization_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/runtime/runtime_fixture.h"

namespace framework {
namespace {

using platform::LogLevel;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Turns a table into plain pairs that can be compared and printed. File order and repeated keys
// are kept, so both are part of each comparison.
Entries EntriesOf(const LocalizationText& table) {
  Entries out;
  for (const LocalTextData& d : table.data)
    out.emplace_back(d.key, d.text);
  return out;
}

using LocalizationTextTest = RuntimeTest;

// An expected value that is present but empty means the table parses and has no entries, which is
// not the same as a failed parse. In the CSV cases lang_key names the column the texts are taken
// from.
struct ParseCase {
  const char* name;
  TextFormat format;
  std::string content;
  std::optional<Entries> expected;  // none: TryParse fails
  const char* lang_key = "English";
};

void ExpectParses(const std::vector<ParseCase>& cases, const platform::LogCapture& log) {
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is shared by the cases and never cleared between them, so errors are judged by the
    // difference from this count.
    const int errors_before = log.Count(LogLevel::Error);
    // Starts out as a real table, so the null expected after a failure proves that TryParse reset
    // it.
    std::shared_ptr<LocalizationText> result = std::make_shared<LocalizationText>();
    const bool ok = LocalizationText::TryParse(c.content, c.format, result, c.lang_key);
    // Must be fatal: if a parse succeeded against expectation, the comparison below would read an
    // empty optional.
    ASSERT_EQ(ok, c.expected.has_value());
    if (ok) {
      ASSERT_NE(result, nullptr);
      EXPECT_EQ(EntriesOf(*result), *c.expected);
      // Parsing does not record a language in the table, even when lang_key names one.
      EXPECT_EQ(result->loaded_lang, Language::None);
      EXPECT_EQ(log.Count(LogLevel::Error), errors_before);
    } else {
      EXPECT_EQ(result, nullptr);
      // The format none fails too, but there no error is required; any other failure has to leave
      // at least one.
      if (c.format != TextFormat::none) {
        EXPECT_GT(log.Count(LogLevel::Error), errors_before);
      }
    }
  }
}

// Reading is strict about the document and lenient within it. Broken syntax, trailing characters,
// invalid UTF-8 or a root that is no object fail the whole table, while odd content inside a valid
// root just yields fewer entries or empty members: a text of 5 reads as "", and a "data" that is
// an object reads as no entries.
TEST_F(LocalizationTextTest, JsonTables) {
  const TextFormat J = TextFormat::JsonSingleRoot;
  ExpectParses(
      {
          {"entries in file order, other members ignored", J,
           R"({"version": 3, "data": [{"key": "b", "text": "Bee", "note": 1},
                                    {"key": "a", "text": "Ay"}]})",
           Entries{{"b", "Bee"}, {"a", "Ay"}}},
          {"the other JSON member reads the same", TextFormat::JsonSeveralRoot,
           R"({"data": [{"key": "k", "text": "Привет\n\"x\""}]})", Entries{{"k", "Привет\n\"x\""}}},
          {"duplicates are kept", J,
           R"({"data": [{"key": "k", "text": "1"}, {"key": "k", "text": "2"}]})",
           Entries{{"k", "1"}, {"k", "2"}}},
          {"missing or non-text members read as empty", J,
           R"({"data": [{"text": "no key"}, {"key": "n", "text": 5}, {"key": "z"}]})",
           Entries{{"", "no key"}, {"n", ""}, {"z", ""}}},
          {"non-object entries are skipped", J,
           R"({"data": [1, "s", null, {"key": "k", "text": "t"}]})", Entries{{"k", "t"}}},
          {"no data", J, R"({"other": []})", Entries{}},
          {"byte order mark", J, "\xEF\xBB\xBF{\"data\": [{\"key\": \"k\", \"text\": \"t\"}]}",
           Entries{{"k", "t"}}},
          {"data that is no array", J, R"({"data": {"key": "k"}})", Entries{}},
          {"empty text", J, "", std::nullopt},
          {"cut short", J, R"({"data": [{"key": "k", "te)", std::nullopt},
          {"trailing garbage", J, R"({"data": []} x)", std::nullopt},
          {"an array at the root", J, R"([{"key": "k", "text": "t"}])", std::nullopt},
          {"a string at the root", J, R"("data")", std::nullopt},
          {"invalid UTF-8", J, "{\"data\": [{\"key\": \"\xff\", \"text\": \"t\"}]}", std::nullopt},
      },
      log);
}

// Damage in one entry costs that entry, with a line naming the table's file, the entry and why;
// a text too long to lay out is cut at a whole character.
TEST_F(LocalizationTextTest, DamagedEntriesAreNamedWithTheFile) {
  const std::string huge_ascii(2'000'000, 'x');
  // The limit is 4096 bytes, so 4096 two-byte letters make the 8192 bytes named in the warning,
  // and the cut keeps 2048 of them.
  std::string huge_cyrillic;
  for (size_t i = 0; i < LocalizationText::kMaxTextBytes; ++i)
    huge_cyrillic += "\u044f";  // two bytes each: a cut in the middle would break one
  struct Case {
    const char* name;
    TextFormat format;
    std::string content;
    const char* line;  // part of the warning
    size_t entries;
  };
  // Positions in the warnings count from one. In the first case the object is entry 2, so entries
  // 1, 3 and 4 are named. For CSV the header row is not counted: "k,t" is row 1 and "short" is row
  // 2.
  const Case cases[] = {
      {"entries that are not objects", TextFormat::JsonSingleRoot,
       R"({"data": [1, {"key": "k", "text": "t"}, "s", null]})",
       "Textenglish.json: 3 entries of \"data\" that are not objects skipped (number 1, 3, 4)", 1},
      {"a text of two million characters", TextFormat::JsonSingleRoot,
       R"({"data": [{"key": "intro", "text": ")" + huge_ascii + R"("}]})",
       "Textenglish.json: the text of \"intro\" has 2000000 bytes; cut to 4096", 1},
      {"a long text of two-byte letters", TextFormat::XmlSingleRoot,
       "<LocalizationText><data><String key=\"ru\" text=\"" + huge_cyrillic +
           "\"/></data></LocalizationText>",
       "the text of \"ru\" has 8192 bytes; cut to 4096", 1},
      {"CSV rows without their cells", TextFormat::Obsolete, "Keys,English\nk,t\nshort\n",
       "1 CSV rows without a key or text cell skipped (number 2)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    std::shared_ptr<LocalizationText> table;
    // The last argument is a path used to name the table in the log; the content itself is passed
    // in as text.
    ASSERT_TRUE(LocalizationText::TryParse(c.content, c.format, table, "English",
                                           "/game/LanguageText/Textenglish.json"));
    EXPECT_EQ(table->data.size(), c.entries);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.line)) << c.line;
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "LocalizationText /game/LanguageText/Textenglish.json: "));
    for (const LocalTextData& e : table->data) {
      EXPECT_LE(e.text.size(), LocalizationText::kMaxTextBytes);
      // Still whole UTF-8: no lead byte without its continuation.
      if (!e.text.empty()) {
        // A byte whose top three bits are 110 starts a two-byte character. The letter used here is
        // D1 8F: cut after D1, the mask would give C0 and the check would fail, while a whole
        // letter ends in 8F, which gives 80.
        EXPECT_NE(static_cast<unsigned char>(e.text.back()) & 0xE0, 0xC0);
      }
    }
  }
}

// Element names are exact: a lower-case "string" is passed over, and a root other than
// LocalizationText fails the table. Entries come from the first data element alone. Standard
// entities are decoded, while an unknown one stays in the key as written and fails nothing.
TEST_F(LocalizationTextTest, XmlTables) {
  const TextFormat X = TextFormat::XmlSingleRoot;
  ExpectParses(
      {
          {"entries in file order", X,
           R"(<?xml version="1.0" encoding="utf-8"?>
              <LocalizationText><data>
                <String key="b" text="Bee"/><String key="a" text="Ay &amp; &quot;co&quot;&#10;"/>
              </data></LocalizationText>)",
           Entries{{"b", "Bee"}, {"a", "Ay & \"co\"\n"}}},
          {"the other XML member reads the same", TextFormat::XmlSeveralRoot,
           R"(<LocalizationText><data><String key="k" text="Привет"/></data></LocalizationText>)",
           Entries{{"k", "Привет"}}},
          {"other elements and a second data are ignored", X,
           R"(<LocalizationText><data><Note/><String key="k" text="t"><x/></String>
              <string key="lower" text="case"/></data><data><String key="2" text="2"/></data>
              </LocalizationText>)",
           Entries{{"k", "t"}}},
          {"missing attributes read as empty", X,
           R"(<LocalizationText><data><String text="t"/><String key="k"/></data></LocalizationText>)",
           Entries{{"", "t"}, {"k", ""}}},
          {"no data", X, "<LocalizationText/>", Entries{}},
          {"byte order mark", X,
           "\xEF\xBB\xBF<LocalizationText><data><String key=\"k\" "
           "text=\"t\"/></data></LocalizationText>",
           Entries{{"k", "t"}}},
          {"another root element", X, R"(<Texts><data><String key="k" text="t"/></data></Texts>)",
           std::nullopt},
          {"empty text", X, "", std::nullopt},
          {"unclosed element", X, "<LocalizationText><data>", std::nullopt},
          {"unknown entity", X,
           R"(<LocalizationText><data><String key="&bad;"/></data></LocalizationText>)",
           Entries{{"&bad;", ""}}},
      },
      log);
}

// The header picks the columns: "Keys" for the key and the language's name for the text. Cells are
// trimmed, no-break spaces included, and numbers are shortened, so 007 becomes 7 and 1.50 becomes
// 1.5. A short row further down is skipped, but if the first row after the header lacks the
// language cell, the whole table fails.
TEST_F(LocalizationTextTest, CsvTables) {
  const TextFormat C = TextFormat::Obsolete;
  ExpectParses(
      {
          {"quoted text keeps its comma and loses its quotes", C,
           "Keys,English,Russian\r\n"
           "hello,\"Hello, world\",Привет\r\n"
           "  spaced  ,\"  padded \u00A0\",x\r\n",
           Entries{{"hello", "Hello, world"}, {"spaced", "padded"}}},
          {"a byte order mark is no part of the first column name", C,
           "\xEF\xBB\xBFKeys,English\nk,t\n", Entries{{"k", "t"}}},
          {"numbers lose leading and trailing zeros", C, "Keys,English\n007,1.50\n",
           Entries{{"7", "1.5"}}},
          {"the language column is the lang key", C, "Keys,English,Russian\nk,Hi,Привет\n",
           Entries{{"k", "Привет"}}, "Russian"},
          {"short rows and empty first cells are skipped", C,
           "Keys,English\nk1,one\nk2\n,orphan\nk3,three\n",
           Entries{{"k1", "one"}, {"k3", "three"}}},
          {"header only", C, "Keys,English", std::nullopt},
          {"header and a line break", C, "Keys,English\n", std::nullopt},
          {"no column for the language", C, "Keys,English\nk,t\n", std::nullopt, "German"},
          {"no lang key", C, "Keys,English\nk,t\n", std::nullopt, ""},
          {"the first row lacks the language cell", C, "Keys,English\nk\nk2,t\n", std::nullopt},
          {"no Keys column", C, "Key,English\nk,t\n", std::nullopt},
      },
      log);
}

// The content is valid JSON, so the format alone is the cause of the failure. ExpectParses also
// demands an error for the unknown value 9, but not for none.
TEST_F(LocalizationTextTest, NoneAndUnknownFormatsParseNothing) {
  ExpectParses({{"none", TextFormat::none, R"({"data": []})", std::nullopt},
                {"unknown", static_cast<TextFormat>(9), R"({"data": []})", std::nullopt}},
               log);
}

// The table is filled by hand, so the lookup is tested without a parser. Of two entries with the
// same key the first one wins.
TEST_F(LocalizationTextTest, ItemFindsTheFirstEntryOrFallsBack) {
  LocalizationText table;
  table.data = {{"hi", "Hello"}, {"hi", "second"}, {"", "empty key"}};

  EXPECT_EQ(table.Item("hi"), "Hello");
  EXPECT_EQ(table["hi"], "Hello");
  // A default passed by the caller is returned without an error, as the count after this line
  // confirms.
  EXPECT_EQ(table.Item("HI", "fallback"), "fallback");  // ordinal comparison
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  EXPECT_EQ(table.Item("missing"), "####");
  EXPECT_EQ(LogLines(LogLevel::Error,
                     "KRY Localization \u25BA Text with key 'missing'  does not exist ."),
            1);
  // The index operator acts like Item without a default: it returns the placeholder and logs,
  // which brings the count to two.
  EXPECT_EQ(table["gone"], LocalizationText::empty);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace framework
