/*
 * Drives the local analytics, remote configuration and remote settings classes against real files
 * in a temporary folder and, for downloads, a test HTTPS server. The analytics checks compare the
 * written lines byte for byte. The configuration checks share a fixture: Make seeds a cache file
 * and activates it, Await turns a completion callback into a returned result, and a fetch is then
 * judged both by the values the service answers with and by the cache text on disk. The server
 * lives as long as the suite, while the folder belongs to a single test.
 */
#include "platform/services/local_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "support/https_test_server.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Clearing the folder first matters because leftovers of an earlier run would add to the sizes and
// texts the tests compare. Tests that may run at the same time need different names.
fs::path FreshFolder(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(BoundedJsonLinesFile, MovesTheFullFileAsideAndNeverGrowsPastTheBound) {
  const fs::path dir = FreshFolder("rc-bounded");
  const std::string path = (dir / "events.jsonl").string();
  BoundedJsonLinesFile file(path, 100);
  const std::string line(29, 'x');  // 30 bytes with its newline
  for (int i = 0; i < 7; ++i) {
    file.Append(line);
    // Checked after each append, so a file that passes the bound and is trimmed later would still
    // be caught.
    EXPECT_LE(fs::file_size(path), 100u);
  }
  // 3 lines fit: the fourth moved them aside, the seventh moved the next three.
  EXPECT_EQ(fs::file_size(path), 30u);
  // The second move replaces the first one's file: 90 bytes are three lines, not the six moved in
  // total.
  EXPECT_EQ(fs::file_size(path + ".1"), 90u);
  // With its newline this line takes 101 bytes, so it could not fit even in an empty file. It is
  // refused before anything is moved or written, and the 30 bytes stay.
  EXPECT_THROW(file.Append(std::string(100, 'y')), std::runtime_error);
  EXPECT_EQ(fs::file_size(path), 30u);
}

TEST(LocalAnalytics, EachServiceWritesWhatItWouldReceive) {
  const fs::path dir = FreshFolder("rc-local-analytics");
  LocalMobileAnalytics mobile((dir / "m.jsonl").string());
  mobile.LogEvent("screen_view", {{"screen_class", std::string("game.scene")},
                                  {"screen_name", std::string("Map")},
                                  {"n", int64_t{3}},
                                  {"x", 0.5}});
  // The division gives infinity, which JSON cannot express. The comparison after it also proves
  // that the refused event left no partial line behind.
  EXPECT_THROW(mobile.LogEvent("bad", {{"x", 1.0 / 0.0}}), std::invalid_argument);
  EXPECT_EQ(ReadText(dir / "m.jsonl"),
            "{\"event\":\"screen_view\",\"params\":{\"screen_class\":\"game.scene\","
            "\"screen_name\":\"Map\",\"n\":3,\"x\":0.5}}\n");

  LocalEngineAnalytics engine((dir / "e.jsonl").string());
  engine.CustomEvent("Custom", {{"message", std::string("Level 1 win")}, {"i", int32_t{2}}});
  // An event without parameters still writes its "data" key, with an empty object.
  engine.CustomEvent("StartApplication", {});
  EXPECT_EQ(ReadText(dir / "e.jsonl"),
            "{\"event\":\"Custom\",\"data\":{\"message\":\"Level 1 win\",\"i\":2}}\n"
            "{\"event\":\"StartApplication\",\"data\":{}}\n");
}

// One step of the stand-in, waited for without a clock: the completion fulfils a promise.
struct StepResult {
  bool ok = false;
  std::string problem;
};
// Hands the step a completion and blocks until it is called, on this thread or another. The step
// must complete once at most, since fulfilling a promise twice throws.
template <class Step>
StepResult Await(Step step) {
  std::promise<StepResult> promise;
  auto future = promise.get_future();
  step([&promise](bool ok, const std::string& problem) { promise.set_value({ok, problem}); });
  // The minute is only a ceiling: a result that is ready returns at once, and silence becomes an
  // ordinary failed result.
  if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
    return {false, "no completion"};
  return future.get();
}

class LocalRemoteConfigurationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new rc_test::HttpsTestServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // A folder per test: ctest runs the tests of this suite side by side.
  void SetUp() override {
    dir_ = FreshFolder(std::string("rc-remote-config-") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  std::string Cache() const { return (dir_ / "remote-config.json").string(); }
  // A service with `cached` as the earlier run's values, activated already.
  std::unique_ptr<LocalRemoteConfiguration> Make(const std::string& source,
                                                 const std::string& cached = R"({"answer": 1})") {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // service reads it.
    std::ofstream(Cache()) << cached;
    LocalRemoteConfigurationOptions o;
    o.cache_path = Cache();
    o.source = source;
    // Short, so that the address that hangs fails after a second.
    o.timeout_seconds = 1;
    o.ca_file = server_->ca_file;
    auto service = std::make_unique<LocalRemoteConfiguration>(o);
    // The result is dropped on purpose: some tests seed a cache that cannot be activated.
    Await([&](auto done) { service->ActivateStored(done); });
    return service;
  }
  void NeedServer() {
    if (!server_->skip_reason.empty()) GTEST_SKIP() << server_->skip_reason;
  }
  // A fetch from `source` fails naming `problem`; the earlier values and the cache stay.
  void ExpectFetchFailsKeepingTheCache(const std::string& source, const char* problem) {
    SCOPED_TRACE(source);
    auto service = Make(source);
    const StepResult r = Await([&](auto done) { service->FetchAndActivate(done); });
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.problem.find(problem), std::string::npos) << r.problem;
    // The first check covers the values in memory, the second the file. The seeded text has a
    // space after its colon, which a successful fetch does not write, so even a rewrite with equal
    // values would be noticed.
    EXPECT_EQ(service->GetLong("answer"), 1);
    EXPECT_EQ(ReadText(Cache()), R"({"answer": 1})");
  }

  static rc_test::HttpsTestServer* server_;
  fs::path dir_;
};

rc_test::HttpsTestServer* LocalRemoteConfigurationTest::server_ = nullptr;

TEST_F(LocalRemoteConfigurationTest, AGoodDocumentReplacesTheCacheAndIsActivated) {
  NeedServer();
  auto service = Make(server_->Url("/config"));
  EXPECT_EQ(service->GetLong("answer"), 1);
  const StepResult r = Await([&](auto done) { service->FetchAndActivate(done); });
  EXPECT_TRUE(r.ok) << r.problem;
  EXPECT_EQ(service->GetLong("answer"), 42);
  EXPECT_EQ(service->GetString("greeting"), "hi");
  // A number can be read as text, but text that is no boolean gives no value instead of false.
  EXPECT_EQ(service->GetString("answer"), "42");
  EXPECT_FALSE(service->GetBool("greeting").has_value());
  EXPECT_EQ(ReadText(Cache()), R"({"answer":42,"greeting":"hi"})");
  EXPECT_FALSE(fs::exists(Cache() + ".tmp"));
}

TEST_F(LocalRemoteConfigurationTest, AFailedFetchKeepsTheActivatedValuesAndTheCache) {
  NeedServer();
  // The cases fail at different stages: HTTP status, parsing, type of the document, no answer
  // within Make's one second, a refused scheme and an unreadable file.
  const struct {
    std::string source;
    const char* problem;
  } cases[] = {
      {server_->Url("/missing"), "ProtocolError 404"},
      {server_->Url("/ok"), "is not JSON"},
      {server_->Url("/config-list"), "a JSON array, not an object"},
      {server_->Url("/hang"), "ConnectionError"},
      {"http://127.0.0.1:1/config", "only https:// addresses and local files"},
      {(dir_ / "absent.json").string(), "cannot read"},
  };
  for (const auto& c : cases)
    ExpectFetchFailsKeepingTheCache(c.source, c.problem);
}

TEST_F(LocalRemoteConfigurationTest, LocalFilesAndBadCachesAreTakenSafely) {
  std::ofstream(dir_ / "local.json") << R"({"flag": true, "n": "7", "f": 2.0})";
  auto service = Make("file://" + (dir_ / "local.json").string(), "[1]");
  EXPECT_FALSE(service->GetLong("answer").has_value()) << "a cache that is not an object";
  const StepResult r = Await([&](auto done) { service->FetchAndActivate(done); });
  EXPECT_TRUE(r.ok) << r.problem;
  EXPECT_EQ(service->GetBool("flag"), true);
  // A numeric string and a whole-valued fraction both convert: "7" gives 7 and 2.0 gives 2.
  EXPECT_EQ(service->GetLong("n"), 7);
  EXPECT_EQ(service->GetLong("f"), 2);

  auto corrupt = Make("", "{not json");
  EXPECT_FALSE(corrupt->GetString("answer").has_value());
  const StepResult nothing = Await([&](auto done) { corrupt->FetchAndActivate(done); });
  EXPECT_TRUE(nothing.ok) << "no address fetches nothing";
}

// A document 100,000 deep crashed every start once it was cached; a local source had no limit.
TEST_F(LocalRemoteConfigurationTest, DeepOrHugeDocumentsAreRefusedAndNeverCached) {
  // About 200,000 bytes, well below the size limit, so it is the nesting that gets this refused.
  const std::string deep = R"({"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  std::ofstream(dir_ / "deep.json") << deep;
  // Well-formed JSON of just over 2,097,152 bytes, twice the limit, so size is the sole reason to
  // refuse it.
  std::ofstream(dir_ / "big.json") << R"({"a": ")" << std::string(2 << 20, 'x') << R"("})";
  // Sparse: 200 MB that takes no room.
  std::ofstream(dir_ / "huge.json").close();
  fs::resize_file(dir_ / "huge.json", 200u << 20);
  struct Case {
    std::string source;
    const char* problem;
  };
  std::vector<Case> cases = {
      {(dir_ / "deep.json").string(), "nested deeper than 64"},
      {(dir_ / "big.json").string(), "larger than 1048576 bytes"},
      {(dir_ / "huge.json").string(), "larger than 1048576 bytes"},
      {"/dev/zero", "larger than 1048576 bytes"},
  };
  // Added only when the server runs, so the file cases are still tested without it. The size asked
  // for is one byte over 1048576.
  if (server_->skip_reason.empty()) {
    cases.push_back({server_->Url("/config-deep"), "nested deeper than 64"});
    cases.push_back({server_->Url("/large?size=1048577"), "failed"});
  }
  for (const auto& c : cases)
    ExpectFetchFailsKeepingTheCache(c.source, c.problem);

  // A cache written by an older build is refused the same way.
  for (const std::string& cached : {deep, R"({"a": ")" + std::string(2 << 20, 'x') + R"("})"}) {
    std::ofstream(Cache()) << cached;
    LocalRemoteConfigurationOptions o;
    o.cache_path = Cache();
    LocalRemoteConfiguration service(o);
    const StepResult r = Await([&](auto done) { service.ActivateStored(done); });
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(service.GetString("a").has_value());
    // The settings reader opens the same cache and must fall back to the caller's default.
    LocalRemoteSettings settings(Cache());
    EXPECT_EQ(settings.GetInt("a", 10), 10);
  }
}

TEST_F(LocalRemoteConfigurationTest, ShuttingDownEndsAHangingFetch) {
  NeedServer();
  LocalRemoteConfigurationOptions o;
  o.cache_path = Cache();
  o.source = server_->Url("/hang");
  // Longer than any wait in this test, so Shutdown and not the time limit has to end the fetch.
  o.timeout_seconds = 120;
  o.ca_file = server_->ca_file;
  LocalRemoteConfiguration service(o);
  bool completed = false;
  service.FetchAndActivate([&](bool, const std::string&) { completed = true; });
  service.Shutdown();  // returns well before the time limit
  EXPECT_FALSE(completed);
}

TEST(LocalRemoteSettings, AnswersFromTheCachedValues) {
  const fs::path dir = FreshFolder("rc-remote-settings");
  std::ofstream(LocalRemoteConfigCachePath(dir.string()))
      << R"({"k": 1, "big": 9000000000, "text": "x"})";
  LocalRemoteSettings settings(LocalRemoteConfigCachePath(dir.string()));
  EXPECT_EQ(settings.GetInt("k", 10), 1);
  // 9000000000 does not fit in a 32-bit integer; the default comes back, not a truncated number.
  EXPECT_EQ(settings.GetInt("big", 10), 10);
  EXPECT_EQ(settings.GetInt("text", 10), 10);
  EXPECT_EQ(settings.GetInt("missing", 10), 10);
  LocalRemoteSettings none((dir / "absent.json").string());
  EXPECT_EQ(none.GetInt("k", 10), 10);
}

}  // namespace
}  // namespace platform
