/*
 * Loads language tables from a local HTTPS server and checks what reaches the callback, the cache
 * folder and the log. A load looks in the cache first, under a name made from the address and the
 * application version, then downloads, and keeps a good answer for the next time. When the server
 * stays silent past the start's time limit, the table inside the application is used instead. The
 * tests share one server, whose routes each answer in a different way, and most of them go through
 * Load, which returns when the loadable is done. The last test needs no server and covers the
 * cache file names alone.
 */
#include "framework/localization/loadable_lang_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/localization/localization_fixture.h"
#include "framework/localization/text_server.h"
#include "platform/net/web_request.h"

namespace framework {
namespace {

namespace fs = std::filesystem;
using platform::LogLevel;

// One server for the whole suite: making its certificates takes a moment.
class RemoteTextTest : public test::LocalizationTest {
 protected:
  // Created before the first test of the suite and deleted after the last, so tests must not leave
  // the server changed for one another.
  static void SetUpTestSuite() { server_ = new test::TextServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    // Skipping here also keeps the test body from running, so the tests can use the server without
    // checking it again.
    if (!server_->skip_reason.empty()) GTEST_SKIP() << server_->skip_reason;
    // The downloads' own time-outs end these waits; the start's limit has a test of its own.
    UseSettings(R"({"first_scene_name": "StartMenu", "transition_duration": 0.1,
                    "content_wait_timeout": 0})");
    BootLocalized("Level");
    Frames(2);
    // The version is part of every cache file name, and CacheFile below counts on this very value.
    engine.app().version = "1.4.0";
    auto& options = platform::WebRequest::DefaultOptions();
    options.ca_file = server_->ca_file;
    options.connect_timeout = 2;
    options.timeout = 2;
    // Comes last so that lines logged while booting cannot satisfy or spoil a test's log checks.
    log.Clear();
  }

  // The field called tells a callback that reported failure from one that never came, which
  // successfully alone could not.
  struct Outcome {
    bool called = false;
    bool successfully = false;
    std::shared_ptr<LocalizationText> table;
    Language lang = Language::None;
  };

  // Loads one table to its end.
  std::shared_ptr<LoadableLangText> Load(const std::string& root, Language lang, Outcome& out,
                                         TextFormat format = TextFormat::JsonSingleRoot) {
    // The callback writes into the caller's Outcome by reference, so that object has to live until
    // the load is done. Load makes sure of it by waiting before it returns.
    auto loadable = std::make_shared<LoadableLangText>(
        PathInfo(root, ""), format,
        [&out](std::shared_ptr<LocalizationText> t, bool ok, Language l) {
          out = {true, ok, std::move(t), l};
        },
        lang);
    loadable->LoadAsync();
    EXPECT_TRUE(RunUntilReal([&] { return loadable->isDone(); }));
    return loadable;
  }
  static std::string Text(const Outcome& o, const std::string& key) {
    // A missing table is treated as an empty list, so a missing table and a missing key both give
    // "(none)" and a failed load shows up as a readable mismatch.
    for (const auto& e : o.table ? o.table->data : std::vector<LocalTextData>{})
      if (e.key == key) return e.text;
    return "(none)";
  }
  // The version is fixed, so this names the 1.4.0 file even after a test has changed the
  // application's version.
  std::string CacheFile(const std::string& root, Language lang) {
    return cache.path + "/CachedText/" +
           LoadableLangText::CacheFileName(root + LowerLanguageName(lang), "1.4.0");
  }
  // The text goes into the JSON as it is, so it must not contain quotes or backslashes.
  static std::string Table(const char* text) {
    return std::string(R"({"data": [{"key": "menu_play", "text": ")") + text + R"("}]})";
  }

  static test::TextServer* server_;
};
test::TextServer* RemoteTextTest::server_ = nullptr;

TEST_F(RemoteTextTest, DownloadsThenKeepsTheTableInTheCache) {
  const std::string root = server_->Root("ok");
  Outcome out;
  auto loadable = Load(root, Language::Russian, out);
  EXPECT_EQ(loadable->identifier(), root + "russian");
  ASSERT_TRUE(out.called);
  EXPECT_TRUE(out.successfully);
  EXPECT_EQ(out.lang, Language::Russian);
  EXPECT_EQ(Text(out, "menu_play"), "Играть!");
  const std::string file = CacheFile(root, Language::Russian);
  EXPECT_EQ(fs::path(file).filename(), "Textrussian1.4.0.t");
  // The cache holds the very bytes of the table file, not a table written out again after parsing.
  EXPECT_EQ(test::ReadFile(file),
            test::ReadFile(std::string(RC_FIXTURES_DIR) + "/../../assets/resources/LanguageText/"
                                                          "Textrussian.json"));
}

// The fade screen's byte counts come from the running download; they go with it.
TEST_F(RemoteTextTest, ARunningDownloadReportsItsSizeAndShare) {
  platform::WebRequest::DefaultOptions().timeout = 20;  // the slow route takes about a second
  auto loadable = std::make_shared<LoadableLangText>(
      PathInfo(server_->Root("slow"), ""), TextFormat::JsonSingleRoot, nullptr, Language::English);
  loadable->LoadAsync();
  // Also ends when the load is done, so a download that fails early makes the size check fail
  // instead of letting the wait run out.
  ASSERT_TRUE(RunUntilReal([&] { return loadable->content_length > 0 || loadable->isDone(); }));
  const auto size = static_cast<int64_t>(fs::file_size(std::string(RC_FIXTURES_DIR) +
                                                       "/../../assets/resources/LanguageText/"
                                                       "Textenglish.json"));
  EXPECT_EQ(loadable->content_length, size);
  float last = 0;
  ASSERT_TRUE(RunUntilReal([&] {
    // The size goes back to 0 when the download ends, and there is no share to compare from then
    // on. The check after the loop that last is above 0 proves that this branch saw real progress.
    if (loadable->content_length > 0) {
      EXPECT_GE(loadable->progress(), last);  // a share of the body, never going back
      last = loadable->progress();
      EXPECT_FALSE(loadable->GetProgressBytesString().value_or("").empty());
    }
    return loadable->isDone();
  }));
  EXPECT_GT(last, 0.f);
  EXPECT_EQ(loadable->content_length, 0);
  EXPECT_EQ(loadable->GetProgressBytesString().value_or(""), "");
}

TEST_F(RemoteTextTest, ACachedTableIsUsedWithoutDownloadUntilTheVersionChanges) {
  // Nothing listens on port 1: any download would fail.
  const std::string root = "https://127.0.0.1:1/t/ok/Text";
  // The test writes the cache file itself with a text the server never had, so finding that text
  // shows where the table came from.
  test::WriteFile(CacheFile(root, Language::English), Table("From the cache"));
  Outcome out;
  Load(root, Language::English, out);
  EXPECT_TRUE(out.successfully);
  EXPECT_EQ(Text(out, "menu_play"), "From the cache");
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "download of"));

  // The new version leads to another file name, Textenglish1.5.0.t instead of Textenglish1.4.0.t.
  // The old file is therefore not found, and the load has to try the download, which fails.
  engine.app().version = "1.5.0";
  Outcome after_update;
  Load(root, Language::English, after_update);
  EXPECT_TRUE(after_update.called);
  EXPECT_FALSE(after_update.successfully);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "download of"));
}

TEST_F(RemoteTextTest, ABadCacheFileIsReplacedByADownload) {
  const std::string root = server_->Root("ok");
  // Nothing at all, text that is not JSON, and JSON that breaks off in the middle: each has to
  // count as no cache and not as a failed load.
  for (const char* content : {"", "garbage {", "{\"data\": [{\"key\": 1"}) {
    SCOPED_TRACE(content);
    const std::string file = CacheFile(root, Language::English);
    test::WriteFile(file, content);
    Outcome out;
    Load(root, Language::English, out);
    EXPECT_TRUE(out.successfully);
    EXPECT_EQ(Text(out, "menu_play"), "Play!");
    EXPECT_EQ(test::ReadFile(file).substr(0, 1), "{");
    // The third bad content begins with a brace as well, so only the size shows that the file was
    // really replaced.
    EXPECT_GT(test::ReadFile(file).size(), 100u);
  }
}

TEST_F(RemoteTextTest, FailedDownloadsReportFailureAndCacheNothing) {
  for (const char* kind :
       {"garbage", "deep", "empty", "error", "truncated", "hang", "missing-route"}) {
    SCOPED_TRACE(kind);
    const std::string root = server_->Root(kind);
    // A broken cache file goes even when the download fails too.
    test::WriteFile(CacheFile(root, Language::English), "broken");
    Outcome out;
    auto loadable = Load(root, Language::English, out);
    EXPECT_TRUE(loadable->isDone());
    EXPECT_TRUE(out.called);
    EXPECT_FALSE(out.successfully);
    EXPECT_EQ(out.table, nullptr);
    EXPECT_FALSE(fs::exists(CacheFile(root, Language::English)));
  }
  // An empty answer is no success.
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "/t/empty/Textenglish.json failed: the answer has no body"));
  // An answer can arrive without a transport error and still be useless, and the reason logged
  // must then not read "Success".
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "failed: Success"));
}

// A server that never answers holds the start for the settings' time in all, however many tables
// wait on it; then the tables inside the application serve, and the downloads go on.
TEST_F(RemoteTextTest, AServerThatNeverAnswersHoldsTheStartAtMostTheTimeInAll) {
  UseSettings(R"({"first_scene_name": "StartMenu", "content_wait_timeout": 3})");
  const std::string root = server_->Root("hang");
  auto start = [&](Language lang, Outcome& out) {
    auto loadable = std::make_shared<LoadableLangText>(
        PathInfo(root, ""), TextFormat::JsonSingleRoot,
        [&out](std::shared_ptr<LocalizationText> t, bool ok, Language l) {
          out = {true, ok, std::move(t), l};
        },
        lang);
    loadable->LoadAsync();
    return loadable;
  };
  Outcome english, russian;
  auto first = start(Language::English, english);
  // The second load starts one second after the first but shares its limit of 3 s. At 2.9 s both
  // still wait, and at 3.1 s both are done, though the second has waited only 2.1 s. With a limit
  // for each load it would go on until 4 s.
  Seconds(1);
  auto second = start(Language::Russian, russian);
  Seconds(1.9);
  EXPECT_FALSE(first->isDone());
  EXPECT_FALSE(second->isDone());
  Seconds(0.2);
  ASSERT_TRUE(first->isDone());
  ASSERT_TRUE(second->isDone());
  // Falling back to the built-in table counts as success for the caller. Only the log tells that
  // the server did not answer.
  EXPECT_TRUE(english.successfully);
  EXPECT_EQ(Text(english, "menu_play"), "Play!");
  EXPECT_TRUE(russian.successfully);
  EXPECT_EQ(Text(russian, "menu_play"), "Играть!");
  EXPECT_EQ(Count("within 3 s; the game plays on with the table inside the application"), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "(LanguageText/Textrussian)"));
  // The downloads go on to their own end (2 s here) and bring nothing.
  EXPECT_TRUE(RunUntilReal([&] { return Count("the late download of") == 2; }));
  // The late end of the download must not leave a cache file behind.
  EXPECT_FALSE(fs::exists(CacheFile(root, Language::English)));
}

TEST_F(RemoteTextTest, AnUnusableCacheNeverStopsTheLoad) {
  const std::string root = server_->Root("ok");
  // A folder where the cache file should be: it can be neither read, deleted nor written.
  const std::string file = CacheFile(root, Language::English);
  // The file inside matters: an empty folder could simply be removed, but one with content cannot
  // be deleted like a file.
  test::WriteFile(file + "/inside", "x");
  Outcome out;
  Load(root, Language::English, out);
  EXPECT_TRUE(out.successfully);
  EXPECT_EQ(Text(out, "menu_play"), "Play!");
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "LoadableLangText: Read cache error:"));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "LoadableLangText: Delete cache error:"));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "LoadableLangText: Write cache error:"));

  // No cache folder at all: the temporary folder is a file.
  log.Clear();
  // No folder can be created below a plain file, so the load has to manage without a cache. The
  // log was cleared first so that the earlier errors cannot satisfy the check at the end.
  test::WriteFile(cache.path + "/not-a-folder", "x");
  engine.app().temporary_cache_path = cache.path + "/not-a-folder";
  Outcome no_cache;
  Load(root, Language::Russian, no_cache);
  EXPECT_TRUE(no_cache.successfully);
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "LoadableLangText"));
}

TEST_F(RemoteTextTest, OnlyHttpsAddressesAreFetched) {
  // Anything else names an application resource, which does not exist.
  for (const char* root : {"http://127.0.0.1:1/t/ok/Text", "ftp://h/Text", "https:/broken/Text"}) {
    SCOPED_TRACE(root);
    Outcome out;
    Load(root, Language::English, out);
    EXPECT_TRUE(out.called);
    EXPECT_FALSE(out.successfully);
    // An attempt would leave this warning, as the failing download from port 1 does in the cache
    // test. Its absence shows that the address was turned down before any connection, even
    // "https:/" with a single slash.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "download of"));
  }
}

TEST_F(RemoteTextTest, TheStoreFallsBackToTheMainLanguageOnline) {
  // Russian is missing on this server; English is there.
  KRYSettings::UseSettingsText(
      R"({"locale_text_format": "JsonSingleRoot", "content_wait_timeout": 0,
      "localized_text_path": {"prefix": ")" +
          server_->Root("only-english") + R"(", "postfix": ""}})",
      "test");
  Languages::SetLanguage(Language::Russian);
  // The chosen language and the language of the loaded table are separate values: the choice stays
  // Russian while the texts are English, so neither may be used to work out the other.
  ASSERT_TRUE(
      RunUntilReal([] { return LocalizationManager::loaded_text_lang() == Language::English; }));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Text file for Russian not found !"));
  EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
  EXPECT_EQ(LocalizationManager::GetString("menu_play"), "Play!");
}

TEST_F(RemoteTextTest, RefusedFormatsReportToNobody) {
  for (TextFormat format : {TextFormat::none, TextFormat::Obsolete}) {
    for (const std::string& root : {std::string("LanguageText/Text"), server_->Root("ok")}) {
      SCOPED_TRACE(root);
      Outcome out;
      // Load has already checked that the loadable is done, although its callback was dropped and
      // never ran. Code that waits for a load must therefore watch isDone and not rely on the
      // callback alone.
      auto loadable = Load(root, Language::English, out, format);
      EXPECT_EQ(loadable->identifier(), root + "english");
      EXPECT_FALSE(loadable->onDone);
      EXPECT_FALSE(out.called);
    }
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "LoadableLangText are not supported text format none"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "LoadableLangText are not supported text format Obsolete"));
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "download of"));
}

TEST_F(RemoteTextTest, TheXmlFormatDownloadsTheXmlFile) {
  // The server has no .xml tables: the address asked for must end in ".xml".
  Outcome out;
  Load(server_->Root("ok"), Language::English, out, TextFormat::XmlSingleRoot);
  EXPECT_FALSE(out.successfully);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "/t/ok/Textenglish.xml"));
}

TEST(LoadableLangTextCache, FileNamesStayInsideTheCacheFolder) {
  struct Case {
    const char* url;
    const char* version;
    const char* expected;
  };
  const Case cases[] = {
      {"https://h/a/Textenglish", "1.4.0", "Textenglish1.4.0.t"},
      {"https://h/a/Textenglish?x=1/2#y", "2", "Textenglish2.t"},
      {"https://h/Textenglish", "", "Textenglish.t"},
      {"https://h/a/%2E%2E%2Fetc", "1", "_2E_2E_2Fetc1.t"},
      {"https://h/a/x y:z", "1", "x_y_z1.t"},
      {"https://h/a/Text", "1/../../up", "Text1_.._.._up.t"},
      {"https://h/a/..", "1", ""},
      {"https://h/a/.", "1", ""},
      {"https://h/a/", "1", ""},
      {"https://h", "1", ""},
  };
  // The name is the last part of the path, taken after the query and fragment are cut off;
  // otherwise "?x=1/2#y" would give "2#y". Escapes are not decoded, so "%2E" becomes "_2E", and a
  // slash in the version becomes "_" too. Dots may stay because without a slash they cannot lead
  // to another folder. A last part that is empty, "." or ".." gives no name at all, and neither
  // does a bare host.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string name = LoadableLangText::CacheFileName(c.url, c.version);
    EXPECT_EQ(name, c.expected);
    EXPECT_EQ(name.find('/'), std::string::npos);
  }
}

}  // namespace
}  // namespace framework
