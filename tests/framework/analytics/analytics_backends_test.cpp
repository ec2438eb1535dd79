/*
 * Checks how the mobile and engine analytics back ends turn a set of fields into service calls.
 * Most tests call a back end's static Log and compare what the recording service stored; one swaps
 * in a service that writes a file, and one goes through AnalyticsManager with both back ends
 * subscribed. Whether screen views are sent is static state, redrawn at random by a refresh, so
 * the fixture fixes it before a test body runs and the tests on drawing count many refreshes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "framework/analytics/analytics_engine_log.h"
#include "framework/analytics/analytics_fixture.h"
#include "framework/analytics/analytics_mobile_log.h"
#include "platform/core/random.h"
#include "platform/services/local_services.h"

namespace framework {
namespace {

using platform::AnalyticsParameter;
using platform::LogLevel;
using ParamValue = std::variant<int64_t, double, std::string>;

// Flattens the parameters to pairs so that a whole event compares with one ==. The comparison
// covers order and the variant's held type, so int64_t 0 and double 0.0 count as different.
std::vector<std::pair<std::string, ParamValue>> Params(const FakeMobileAnalytics::Event& e) {
  std::vector<std::pair<std::string, ParamValue>> out;
  for (const AnalyticsParameter& p : e.params)
    out.emplace_back(p.name, p.value);
  return out;
}

// Log takes a pointer, and these wrappers let a test pass a temporary. The case without fields
// needs nullptr, so tests of it call Log directly.
void Mobile(const std::string& name, const AnalyticsFields& fields) {
  AnalyticsMobileLog::Log(name, &fields);
}
void Engine(const std::string& name, const AnalyticsFields& fields) {
  AnalyticsEngineLog::Log(name, &fields);
}

class BackEndsTest : public AnalyticsTest {
 protected:
  BackEndsTest() {
    // The platform must be a phone here; the base fixture leaves it as the desktop.
    BePhone();
    // Set outright because the flag otherwise depends on a random draw, which would make the
    // screen view test pass or fail by chance.
    AnalyticsMobileLog::collectScreenView() = true;
  }
};

TEST_F(BackEndsTest, MobileParametersAreTypedTrimmedAndCut) {
  // 124 characters with the padding. The expected 100 letters show that trimming comes before
  // cutting: cutting first would keep two spaces and 98 letters, and trimming would then leave 98.
  const std::string padded = "  " + std::string(120, 'w') + "  ";
  Mobile("Custom", AnalyticsFields{{"i", int32_t{-3}},
                                   {"l", int64_t{7}},
                                   {"f", 0.5f},
                                   {"d", 2.25},
                                   {"none", std::monostate{}},
                                   {"flag", true},
                                   {"text", padded}});
  // One call covers two cases: a name of 45 letters is cut to 40, and null fields give an event
  // with no parameters.
  AnalyticsMobileLog::Log(std::string(45, 'n'), nullptr);
  Mobile("Empty", AnalyticsFields{});
  ASSERT_EQ(mobile->events.size(), 3u);
  // Integers widen to int64_t and floats to double, an empty value becomes integer 0, and a bool
  // becomes text with a capital letter. 0.5 is exact in both float and double, so plain equality
  // holds.
  EXPECT_EQ(Params(mobile->events[0]),
            (std::vector<std::pair<std::string, ParamValue>>{{"i", int64_t{-3}},
                                                             {"l", int64_t{7}},
                                                             {"f", 0.5},
                                                             {"d", 2.25},
                                                             {"none", int64_t{0}},
                                                             {"flag", std::string("True")},
                                                             {"text", std::string(100, 'w')}}));
  EXPECT_EQ(mobile->events[1].name, std::string(40, 'n'));
  EXPECT_TRUE(mobile->events[1].params.empty());
  EXPECT_EQ(mobile->events[2].name, "Empty");
}

TEST_F(BackEndsTest, MobileScreenViewsUseTheStandardEventWhileCollected) {
  // The "message" field becomes screen_name, behind a screen_class that the back end adds; "extra"
  // follows as an ordinary parameter.
  const AnalyticsFields fields{{"message", std::string("Map_2")}, {"extra", int32_t{1}}};
  AnalyticsMobileLog::Log("LogScreen", &fields);
  // With the flag off the same call sends nothing at all, not even a plain event, which is why one
  // event is expected from two calls.
  AnalyticsMobileLog::collectScreenView() = false;
  AnalyticsMobileLog::Log("LogScreen", &fields);
  ASSERT_EQ(mobile->events.size(), 1u);
  EXPECT_EQ(mobile->events[0].name, "screen_view");
  EXPECT_EQ(Params(mobile->events[0]), (std::vector<std::pair<std::string, ParamValue>>{
                                           {"screen_class", std::string("game.scene")},
                                           {"screen_name", std::string("Map_2")},
                                           {"extra", int64_t{1}}}));
}

TEST_F(BackEndsTest, UnrepresentableValuesDropTheEventWithALine) {
  // The file stand-in refuses numbers JSON cannot hold.
  const std::string path = ::testing::TempDir() + "/rc-mobile-nan.jsonl";
  // The test compares the file's whole content, so lines left by an earlier run must not be there.
  std::filesystem::remove(path);
  platform::OutsideServices::InstallMobileAnalytics(
      std::make_shared<platform::LocalMobileAnalytics>(path));
  // 2^33 is 8589934592, above the Int32 maximum of 2147483647. The third event holds -2^31, the
  // lowest Int32, and must still get through.
  Mobile("Big", AnalyticsFields{{"v", int64_t{1} << 33}});
  Mobile("NotANumber", AnalyticsFields{{"v", std::nan("")}});
  Mobile("Fine", AnalyticsFields{{"v", int64_t{-(int64_t{1} << 31)}}});
  EXPECT_EQ(LogLines(LogLevel::Exception, "too large or too small for an Int32"), 1);
  EXPECT_EQ(LogLines(LogLevel::Exception, "'v' is not a finite number"), 1);
  std::ifstream in(path);
  std::string line, all;
  while (std::getline(in, line))
    all += line + "\n";
  // One exact line shows that neither refused event left a partial record and that the failures
  // did not block the event after them.
  EXPECT_EQ(all, "{\"event\":\"Fine\",\"params\":{\"v\":-2147483648}}\n");
}

TEST_F(BackEndsTest, EngineEventsKeepTheirSimpleTypesAndTextTheRest) {
  Engine("Custom", AnalyticsFields{{"s", std::string("a")},
                                   {"f", 1.5f},
                                   {"i", int32_t{4}},
                                   {"l", int64_t{1} << 40},
                                   {"d", 0.25},
                                   {"b", false}});
  Engine("LogScreen", AnalyticsFields{{"message", std::string("Map")}});
  AnalyticsEngineLog::Log("Bare", nullptr);
  ASSERT_EQ(engine_service->events.size(), 3u);
  using V = platform::EngineAnalyticsValue;
  // String, float and int32_t keep their type; int64_t, double and bool become text. 2^40 is
  // written out in full as 1099511627776.
  EXPECT_EQ(engine_service->events[0].data,
            (platform::EngineAnalyticsData{{"s", V(std::string("a"))},
                                           {"f", V(1.5f)},
                                           {"i", V(int32_t{4})},
                                           {"l", V(std::string("1099511627776"))},
                                           {"d", V(std::string("0.25"))},
                                           {"b", V(std::string("False"))}}));
  // Here the "message" field of a screen event is renamed to "screen", unlike the mobile back
  // end's screen_name.
  EXPECT_EQ(engine_service->events[1].data,
            (platform::EngineAnalyticsData{{"screen", V(std::string("Map"))}}));
  EXPECT_TRUE(engine_service->events[2].data.empty());

  // The recorder now throws from CustomEvent. Log must turn that into an exception line, as an
  // escaping exception would fail the test.
  engine_service->fail = true;
  AnalyticsEngineLog::Log("Bare", nullptr);
  EXPECT_EQ(LogLines(LogLevel::Exception, "KRY Analytics \u25BA EngineAnalytics"), 1);
}

TEST_F(BackEndsTest, OnIosTheEngineServiceTracksLess) {
  AnalyticsEngineLog::Subscrbe();
  // The same call on Android leaves tracking unlimited, so the change seen below comes from the
  // platform.
  EXPECT_FALSE(engine_service->limited);
  BePhone(platform::RuntimePlatform::IPhonePlayer);
  AnalyticsEngineLog::Subscrbe();
  EXPECT_TRUE(engine_service->limited);
  EXPECT_FALSE(engine_service->device_stats);
}

TEST_F(BackEndsTest, ABrokenMobileServiceDoesNotStopTheOtherBackEnd) {
  AnalyticsMobileLog::Subscribe();
  AnalyticsEngineLog::Subscrbe();
  mobile->fail = true;
  // Two events show that a throwing back end neither blocks the other one nor gets dropped after
  // its first failure: two lines are logged and two events arrive.
  AnalyticsManager::LogEvent(AnalyticsEvents::Custom, "Level 1 lose");
  AnalyticsManager::LogEvent(AnalyticsEvents::Custom, "Level 1 win");
  EXPECT_EQ(engine_service->events.size(), 2u);
  EXPECT_EQ(LogLines(LogLevel::Exception, "mobile service is down"), 2);
}

// How many of `runs` runs send screen views, each run drawing afresh.
int RunsCollecting(int runs) {
  int collecting = 0;
  for (int i = 0; i < runs; ++i) {
    // Redraws the static flag, standing in for the draw of a new run.
    AnalyticsMobileLog::RefreshCollectScreenViewEvent();
    if (AnalyticsMobileLog::collectScreenView()) ++collecting;
  }
  return collecting;
}

TEST_F(BackEndsTest, TheRemoteFactorThinsOutScreenViews) {
  auto settings = std::make_shared<FakeRemoteSettings>();
  platform::OutsideServices::InstallRemoteSettings(settings);
  // The key begins with a Cyrillic Es; a Latin C would not be found.
  settings->Set("\u0421uttingScreenViewEvent", 1);
  // A factor of 1 leaves nothing to chance: all 200 draws collect.
  EXPECT_EQ(RunsCollecting(200), 200);
  settings->Set("\u0421uttingScreenViewEvent", 10);
  // One draw in ten should collect, about 200 of 2000. The limits lie 60 to either side, over four
  // standard deviations of about 13, so a chance failure is very unlikely.
  const int tenth = RunsCollecting(2000);
  EXPECT_GT(tenth, 140);
  EXPECT_LT(tenth, 260);
  settings->Set("CuttingScreenViewEvent", 1);  // not the key: the default factor of 10
  // The default factor averages 20 of 200 here, while a factor of 1 would give 200, so the limit
  // of 60 tells them apart.
  EXPECT_LT(RunsCollecting(200), 60);

  // Held to its bounds where it is read: 2147483647 overflowed the draw.
  const struct {
    // The minimum int is written as a subtraction below because 2147483648 does not fit an int.
    int remote;
    bool all;
  } bounded[] = {{2147483647, false}, {-2147483647 - 1, true}, {-1, true}};
  // Values below the range act like a factor of 1, so all runs collect; a huge value is held to a
  // bound at which almost none do.
  for (const auto& b : bounded) {
    SCOPED_TRACE(b.remote);
    platform::LogCapture log;
    settings->Set("\u0421uttingScreenViewEvent", b.remote);
    const int collecting = RunsCollecting(200);
    if (b.all)
      EXPECT_EQ(collecting, 200);
    else
      EXPECT_LT(collecting, 5);
    // The setting is read and corrected on each refresh, so 200 refreshes give 200 warnings.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Remote '\u0421uttingScreenViewEvent' is"),
              200);
  }

  // A remote update draws again.
  AnalyticsMobileLog::Subscribe();
  settings->Set("\u0421uttingScreenViewEvent", 1);
  // Cleared after Subscribe so that a true value can come just from the update's redraw, which a
  // factor of 1 makes certain.
  AnalyticsMobileLog::collectScreenView() = false;
  settings->updated.Emit();
  EXPECT_TRUE(AnalyticsMobileLog::collectScreenView());
}

}  // namespace
}  // namespace framework
