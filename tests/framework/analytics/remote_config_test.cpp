/*
 * Exercises RemoteConfig's getters and update callbacks, then the revenue milestones whose table
 * is read through it. Tests register a factory that supplies a hand-stepped service, a file-based
 * one or a fixed one that is already done. A callback that has to wait for the fetch is run from
 * the frame loop, so tests finish a step and then run frames. A desktop does not use the
 * registered service, so tests that need it choose a phone first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "framework/analytics/analytics_fixture.h"
#include "framework/analytics/config_service.h"
#include "framework/analytics/remote_config.h"
#include "framework/analytics/revenue_level_analytics.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/services/local_services.h"

namespace framework {
namespace {

using platform::LogLevel;

// A remote configuration service whose steps the test finishes by hand, from another thread
// as the real one would.
class ManualRemoteService : public platform::RemoteConfigurationService {
 public:
  // Both steps just park their completion in the same slot; nothing moves on until the test calls
  // FinishStep.
  void ActivateStored(Completion done) override { pending = std::move(done); }
  void FetchAndActivate(Completion done) override { pending = std::move(done); }
  std::optional<std::string> GetString(const std::string& key) override {
    const auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<int64_t> GetLong(const std::string& key) override {
    const auto v = GetString(key);
    // Numbers are stored as text and parsed as 64-bit, so 9000000000 passes here and the range
    // check for int is left to the caller. std::stoll throws on text that does not start with a
    // number.
    return v ? std::optional<int64_t>(std::stoll(*v)) : std::nullopt;
  }
  std::optional<bool> GetBool(const std::string& key) override {
    const auto v = GetString(key);
    // Any text other than exactly "true" reads as false; a missing key stays empty.
    return v ? std::optional(*v == "true") : std::nullopt;
  }
  void Shutdown() override {}

  // Runs the waiting step on a thread of its own.
  void FinishStep(bool ok, const std::string& problem = {}) {
    // The slot is emptied before the completion runs, because finishing the activation starts the
    // fetch, which parks a new completion there. Clearing it afterwards would lose that step.
    Completion done = std::move(pending);
    pending = nullptr;
    // Joining at once keeps the referenced locals alive for the thread and makes the step's
    // effects visible when FinishStep returns.
    std::thread([&] { done(ok, problem); }).join();
  }

  Completion pending;
  std::map<std::string, std::string> values;
};

class RemoteConfigTest : public AnalyticsTest {
 protected:
  // Runs on the test's own thread, before any step can finish on another one.
  RemoteConfigTest() { NextFrameCall::CheckAgent(); }
  // A phone whose service is `remote`.
  void UseManualService() {
    BePhone();
    // The ConfigService wraps the fixture's `remote`, so the test keeps a handle on the service
    // beneath it.
    RemoteConfig::RegisterServiceFactory(
        [this] { return std::make_shared<ConfigService>(remote); });
  }
  std::shared_ptr<ManualRemoteService> remote = std::make_shared<ManualRemoteService>();
};

TEST_F(RemoteConfigTest, OnADesktopEveryGetterGivesItsDefaultAndUpdatesNeverCome) {
  // A working factory is registered on purpose: the desktop must still end up with the stand-by
  // service.
  RemoteConfig::RegisterServiceFactory([this] { return std::make_shared<ConfigService>(remote); });
  int calls = 0;
  RemoteConfig::Update([&] { ++calls; });
  engine.RunFrames(5);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(RemoteConfig::IsUpdated());
  EXPECT_EQ(RemoteConfig::GetString("k", "d"), "d");
  EXPECT_EQ(RemoteConfig::GetInt("k", 3), 3);
  EXPECT_TRUE(RemoteConfig::GetBool("k", true));
  EXPECT_FALSE(RemoteConfig::GetDictionary("k").has_value());
  // The third argument turns the silent fallback into an exception.
  EXPECT_THROW(RemoteConfig::GetInt("k", 3, true), KeyNotFoundException);
  EXPECT_TRUE(std::dynamic_pointer_cast<RemoteConfig::InvalidService>(RemoteConfig::GetService()));
  // A loading screen would wait for ever on a service that is never done.
  RemoteConfig::UpdateWhileSceneLoading();
  EXPECT_FALSE(SceneLoaderBase::IsResourcesAreWaiting());
}

TEST_F(RemoteConfigTest, ACallbackWaitingForTheFetchRunsOnceOnTheNextFrame) {
  UseManualService();
  int calls = 0;
  RemoteConfig::Update([&] { ++calls; });
  auto service = RemoteConfig::GetService();
  EXPECT_EQ(service->identifier(), "Remote Config update");
  // The first completion belongs to the activation of stored values. It starts the fetch, so
  // `pending` is filled again while the update still counts as not done.
  remote->FinishStep(true);  // earlier values activated: now the fetch
  ASSERT_TRUE(remote->pending);
  EXPECT_FALSE(RemoteConfig::IsUpdated());
  EXPECT_FLOAT_EQ(service->progress(), 0.f);

  // A failed fetch also ends the update: the service is done at full progress, and the problem
  // appears just as a warning. Callers are therefore not left waiting when the network is down.
  remote->FinishStep(false, "the network is gone");
  EXPECT_TRUE(RemoteConfig::IsUpdated());
  EXPECT_FLOAT_EQ(service->progress(), 1.f);
  // The completion's thread has already been joined, so a count of 0 means the callback was put
  // off to the frame loop.
  EXPECT_EQ(calls, 0) << "never on the service's thread";
  engine.RunFrame();
  EXPECT_EQ(calls, 1);
  engine.RunFrames(3);
  // Further frames must not repeat the callback.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(LogLines(LogLevel::Warning,
                     "Remote config: fetch failed, keeping the activated values: the network "
                     "is gone"),
            1);

  // Once done, a callback runs at once and is not kept.
  RemoteConfig::Update([&] { ++calls; });
  // Checked before another frame runs, which shows the call was made inside Update itself.
  EXPECT_EQ(calls, 2);
  engine.RunFrames(2);
  EXPECT_EQ(calls, 2);
}

TEST_F(RemoteConfigTest, TypedGettersReadTheServiceAndFallBackOnBadValues) {
  UseManualService();
  remote->values = {{"name", "cafe"},
                    {"count", "12"},
                    {"huge", "9000000000"},
                    {"on", "true"},
                    {"levels", R"({"a": 10, "b": 2.5, "c": "x", "d": [1]})"},
                    {"list", "[1, 2]"},
                    {"broken", "{"}};
  EXPECT_EQ(RemoteConfig::GetString("name", ""), "cafe");
  EXPECT_EQ(RemoteConfig::GetInt("count", 0), 12);
  // 9000000000 fits 64 bits but exceeds the int maximum of 2147483647. It falls back to the
  // default rather than being cut down, and the throwing form reports an overflow.
  EXPECT_EQ(RemoteConfig::GetInt("huge", -1), -1);
  EXPECT_THROW(RemoteConfig::GetInt("huge", -1, true), std::overflow_error);
  EXPECT_TRUE(RemoteConfig::GetBool("on", false));
  EXPECT_EQ(RemoteConfig::GetString("missing", "d"), "d");

  const auto levels = RemoteConfig::GetDictionary("levels");
  ASSERT_TRUE(levels.has_value());
  // Whole numbers become int64_t and fractions double, while a nested value is kept as its JSON
  // text, here "[1]".
  EXPECT_EQ(
      *levels,
      (RemoteConfig::Dictionary{
          {"a", int64_t{10}}, {"b", 2.5}, {"c", std::string("x")}, {"d", std::string("[1]")}}));
  EXPECT_FALSE(RemoteConfig::GetDictionary("missing").has_value());
  // Valid JSON, but an array rather than an object, so it counts as a bad value just as the
  // unfinished "{" does.
  EXPECT_FALSE(RemoteConfig::GetDictionary("list").has_value());
  EXPECT_THROW(RemoteConfig::GetDictionary("list", std::nullopt, true), std::invalid_argument);
  EXPECT_FALSE(RemoteConfig::GetDictionary("broken").has_value());

  // A value nested 100,000 deep overflowed the stack when its members were dumped.
  remote->values["deep"] = R"({"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_FALSE(RemoteConfig::GetDictionary("deep").has_value());
  // A plain try block, because the message is checked as well as the type: it must name the key
  // and the depth limit of 64.
  try {
    RemoteConfig::GetDictionary("deep", std::nullopt, true);
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("'deep' is nested deeper than 64"), std::string::npos)
        << e.what();
  }
}

TEST_F(RemoteConfigTest, AFactoryThatThrowsLeavesTheStandByService) {
  BePhone();
  // The return type is spelled out because a lambda that just throws would be deduced to return
  // void.
  RemoteConfig::RegisterServiceFactory(
      []() -> std::shared_ptr<RemoteConfig::IService> { throw std::runtime_error("no SDK"); });
  // The exception stays inside GetService, which logs it and still returns a usable service.
  EXPECT_TRUE(std::dynamic_pointer_cast<RemoteConfig::InvalidService>(RemoteConfig::GetService()));
  EXPECT_EQ(LogLines(LogLevel::Exception, "no SDK"), 1);
}

TEST_F(RemoteConfigTest, ThePhoneStandInActivatesTheCacheThenTheFetchedFile) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "rc-config-e2e";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string cache = platform::LocalRemoteConfigCachePath(dir.string());
  // The temporary streams close at the end of their statements, so both files are complete before
  // the service is created.
  std::ofstream(cache) << R"({"answer": 1})";
  std::ofstream(dir / "fresh.json") << R"({"answer": 2})";
  BePhone();
  RemoteConfig::RegisterServiceFactory([&] {
    return std::make_shared<ConfigService>(std::make_shared<platform::LocalRemoteConfiguration>(
        platform::LocalRemoteConfigurationOptions{cache, (dir / "fresh.json").string(), 10, ""}));
  });
  int seen_answer = 0;
  // The value is read inside the callback. Getting 2 rather than 1 shows that the callback waited
  // for the fetched file and did not fire when the cache was activated.
  RemoteConfig::Update([&] { seen_answer = RemoteConfig::GetInt("answer", 0); });
  // Zero means "not yet", which works because both files hold non-zero answers. The count bounds
  // the wait: 500 turns with sleeps of 2 ms give the service at least a second before the test
  // fails.
  for (int i = 0; i < 500 && !seen_answer; ++i) {
    engine.RunFrame();
    if (!seen_answer) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(seen_answer, 2);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// The remote configuration as a fixed service that is already done.
class FixedConfig : public RemoteConfig::IService {
 public:
  explicit FixedConfig(std::optional<RemoteConfig::Dictionary> levels)
      : levels(std::move(levels)) {}
  std::string identifier() const override { return "fixed"; }
  bool isDone() const override { return true; }
  float progress() const override { return 1; }
  std::optional<std::string> GetProgressBytesString() override { return std::string(); }
  platform::Routine GetEnumerator() override { co_return; }
  void Dispose() override {}
  // The scalar getters have nothing to offer and report a missing key; the milestones are read
  // through GetDictionary.
  std::string GetString(const std::string& key) override { throw KeyNotFoundException(key); }
  int GetInt(const std::string& key) override { throw KeyNotFoundException(key); }
  bool GetBool(const std::string& key) override { throw KeyNotFoundException(key); }
  std::optional<RemoteConfig::Dictionary> GetDictionary(const std::string& key) override {
    // The same table is returned whatever the key, so tests look in `asked` to see which key was
    // requested.
    asked.push_back(key);
    return levels;
  }
  void SubscribeOnUpdated(RemoteConfig::Action) override {}
  std::optional<RemoteConfig::Dictionary> levels;
  std::vector<std::string> asked;
};

class RevenueTest : public AnalyticsTest {
 protected:
  void UseLevels(RemoteConfig::Dictionary levels,
                 platform::RuntimePlatform p = platform::RuntimePlatform::Android) {
    // The platform and the factory come before Init, because Init fetches the table at once and
    // picks the key by platform.
    BePhone(p);
    config = std::make_shared<FixedConfig>(std::move(levels));
    RemoteConfig::RegisterServiceFactory([this] { return config; });
    RevenueLevelAnalytics::Init();
  }
  // Names of the events seen so far, in the order they were sent.
  std::vector<std::string> Milestones() const {
    std::vector<std::string> names;
    for (const auto& s : seen)
      names.push_back(s.name);
    return names;
  }
  std::shared_ptr<FixedConfig> config;
};

TEST_F(RevenueTest, TheHighestPassedMilestoneIsSentOnceAndTheLowerOnesArePassedOver) {
  // The thresholds mix integers and a fraction; the text entry "note" is no threshold and must not
  // disturb the others.
  UseLevels({{"a", int64_t{10}}, {"b", int64_t{20}}, {"note", std::string("x")}, {"c", 30.5}});
  EXPECT_EQ(config->asked, std::vector<std::string>{"KRYAdsDepthLevel"});
  // The arguments are the revenue and then the number of impressions. On Android the second is
  // measured, and 5 is below the lowest threshold of 10.
  RevenueLevelAnalytics::Collect({0.42, 5});
  EXPECT_TRUE(seen.empty());
  // 25 passes both 10 and 20, and the higher one, "b", is sent. The repeat sends nothing: "b" is
  // used up and "a" is not made up for later.
  RevenueLevelAnalytics::Collect({0.5, 25});
  RevenueLevelAnalytics::Collect({0.6, 25});
  ASSERT_EQ(Milestones(), std::vector<std::string>{"b"});
  // The value is the revenue of the call that passed the milestone, not the threshold or the
  // impression count.
  EXPECT_EQ(seen[0].fields, (AnalyticsFields{{"value", 0.5}, {"currency", std::string("USD")}}));
  // The sent mark is stored under a key ending in the milestone's name, so it outlasts the run.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("kryAdsAnalyticb", 0), 1);
  // 31 is past 30.5, so "c" follows.
  RevenueLevelAnalytics::Collect({0.9, 31});
  EXPECT_EQ(Milestones(), (std::vector<std::string>{"b", "c"}));
  RevenueLevelAnalytics::Collect({2.0, 100});
  EXPECT_EQ(seen.size(), 2u) << "every milestone is used up";
}

TEST_F(RevenueTest, AMilestoneSentInAnEarlierRunIsNotSentAgain) {
  // Plays the part of an earlier run that already sent "b". At 25 the lower "a" is passed too, yet
  // it must stay silent because a higher milestone has been sent.
  platform::PlayerPrefs::SetInt("kryAdsAnalyticb", 1);
  UseLevels({{"a", int64_t{10}}, {"b", int64_t{20}}});
  RevenueLevelAnalytics::Collect({1.0, 25});
  RevenueLevelAnalytics::Collect({1.0, 25});
  EXPECT_TRUE(seen.empty());
}

TEST_F(RevenueTest, MilestonesOutsideTheirBoundsAreLeftOutWithALine) {
  // Created before UseLevels, since the warnings are written while Init reads the table.
  platform::LogCapture log;
  UseLevels({{"below", int64_t{-5}},
             {"huge", int64_t{9000000000000000000}},
             {"past", 1e300},
             {"ok", int64_t{3}}});
  ASSERT_TRUE(RevenueLevelAnalytics::config().has_value());
  ASSERT_EQ(RevenueLevelAnalytics::config()->size(), 1u);
  EXPECT_EQ(RevenueLevelAnalytics::config()->front().first, "ok");
  for (const char* name : {"'below'", "'huge'", "'past'"})
    EXPECT_EQ(log.Count(LogLevel::Warning, name), 1) << name;
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "KRYAdsDepthLevel"));
  // One impression is below the 3 of "ok", but it would have passed -5 had "below" been kept.
  RevenueLevelAnalytics::Collect({0.1, 1});
  EXPECT_TRUE(seen.empty()) << "a negative milestone no longer fires at the first impression";
}

TEST_F(RevenueTest, OnIosTheRevenueIsTheMeasure) {
  UseLevels({{"one_dollar", 1.0}}, platform::RuntimePlatform::IPhonePlayer);
  // iOS asks for a different key than Android, so the two platforms have separate tables.
  EXPECT_EQ(config->asked, std::vector<std::string>{"KRYAdsRevenueLevel"});
  // 100 impressions would be far past a threshold of 1.0 if they were measured; revenue of 0.5 is
  // not.
  RevenueLevelAnalytics::Collect({0.5, 100});
  EXPECT_TRUE(seen.empty());
  // Revenue of 1.25 passes 1.0, so the milestone is sent.
  RevenueLevelAnalytics::Collect({1.25, 101});
  EXPECT_EQ(Milestones(), std::vector<std::string>{"one_dollar"});
}

}  // namespace
}  // namespace framework
