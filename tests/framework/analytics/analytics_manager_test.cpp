/*
 * Follows an event through AnalyticsManager, from message text to typed fields, through the name
 * checks, to the observer and the subscribers. An event that passes the checks reaches the
 * observer on desktop and phone alike, but goes on to subscribers only on a phone. So `seen` shows
 * what was accepted, while the local `forwarded` lists and counters show what was sent on. The
 * later tests cover the screen views sent when the active scene changes, and the one-time
 * subscription of the back ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/analytics/analytics_engine_log.h"
#include "framework/analytics/analytics_fixture.h"
#include "framework/analytics/analytics_manager.h"
#include "framework/analytics/analytics_mobile_log.h"
#include "platform/core/scene.h"

namespace framework {
namespace {

using platform::LogLevel;

const char* kLengthError = "Invalid parameter name: Param names can be 1..40 characters long!";
// Ends in "Name: " so that a test can append the refused name and tell which one was reported.
const char* kNameError =
    "Invalid parameter name: Param names may only contain alphanumeric characters and "
    "underscores '_', and must start with an alphabetic character.\nName: ";

// Pieces are split at ';' and then at ':'. Plain digits become int32_t, digits with one dot become
// float, and other values stay text, including "-5" because of its sign. A piece with a single
// part is stored under `message`; "k:" is such a piece, since the empty part after the colon does
// not count.
TEST(AnalyticsParser, MessagesBecomeTypedFields) {
  const struct {
    const char* message;
    AnalyticsFields expected;
  } cases[] = {
      {"score:12;time:3.5;name:abc",
       {{"score", int32_t{12}}, {"time", 3.5f}, {"name", std::string("abc")}}},
      {"x:-5", {{"x", std::string("-5")}}},
      {"x:1.2.3", {{"x", std::string("1.2.3")}}},
      {"x:12a", {{"x", std::string("12a")}}},
      {"hello", {{"message", std::string("hello")}}},
      {"k:", {{"message", std::string("k")}}},
      {"Level 3 win", {{"message", std::string("Level 3 win")}}},
      // Keys keep their spaces, values are trimmed, empty pieces and extra parts are dropped.
      {";; k : 7 ;;", {{" k ", int32_t{7}}}},
      {"a:1:2", {{"a", int32_t{1}}}},
      // Past 32 bits it stays text rather than wrapping.
      {"big:99999999999", {{"big", std::string("99999999999")}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(AnalyticsManager::ConvertStringToFieldss(c.message), c.expected);
  }
}

TEST(AnalyticsParser, FieldsPrintInTheirOrder) {
  const AnalyticsFields fields{
      {"score", int32_t{12}},    {"time", 3.5f}, {"name", std::string("abc")},
      {"big", int64_t{1} << 40}, {"on", true},   {"none", std::monostate{}}};
  // Pairs are joined without a trailing ';', and an empty value prints nothing after its colon.
  // Parsing this text again would not restore it: "none:" would come back as the message "none",
  // and 1099511627776 as text.
  EXPECT_EQ(AnalyticsManager::ConvertFieldsToString(&fields),
            "score:12;time:3.5;name:abc;big:1099511627776;on:True;none:");
  EXPECT_EQ(AnalyticsManager::ConvertFieldsToString(nullptr), "");
}

TEST_F(AnalyticsTest, NamesOfFortyCharactersPassAndLongerOrEmptyOnesAreDropped) {
  BePhone();
  std::vector<std::string> forwarded;
  AnalyticsManager::SubscribeOnLogEvent(
      [&](const std::string& name, const AnalyticsFields*) { forwarded.push_back(name); });
  const std::string forty(40, 'e');
  // Characters, not bytes: forty Cyrillic letters are eighty bytes.
  std::string cyrillic_forty;
  for (int i = 0; i < 40; ++i)
    cyrillic_forty += "\u0416";

  AnalyticsManager::Log(forty, "");
  AnalyticsManager::Log(cyrillic_forty, "");
  // 41 characters is the first length refused. This name and the empty one account for the two
  // errors expected.
  AnalyticsManager::Log(forty + "e", "");
  AnalyticsManager::Log("", "");
  EXPECT_EQ(forwarded, (std::vector<std::string>{forty, cyrillic_forty}));
  EXPECT_EQ(LogLines(LogLevel::Error, std::string("KRY Analytics \u25BA ") + kLengthError), 2);
}

TEST_F(AnalyticsTest, TheDesktopChecksNamesAndPrintsButNeverForwards) {
  // The Info lines counted below belong to this debug channel, so it is switched on first.
  KRYDebugExtensions::SetEnabled(KRYDebug::Analytics, true);
  int forwarded = 0;
  AnalyticsManager::SubscribeOnLogEvent(
      [&](const std::string&, const AnalyticsFields*) { ++forwarded; });

  AnalyticsManager::LogEvent("my.event", "a:1");
  // One bad parameter name drops the whole event, although `time` is valid. Of the four events
  // only the last passes, which is why `seen` holds one.
  AnalyticsManager::LogEvent("good_event", "bad key:1;time:2.5");
  AnalyticsManager::LogEvent("colon:event");
  AnalyticsManager::LogEvent(AnalyticsEvents::Custom, "Level 3 win");

  EXPECT_EQ(LogLines(LogLevel::Error, std::string(kNameError) + "my.event"), 1);
  EXPECT_EQ(LogLines(LogLevel::Error, std::string(kNameError) + "bad key"), 1);
  EXPECT_EQ(LogLines(LogLevel::Error, std::string(kNameError) + "colon:event"), 1);
  // The refused event is printed too, so a printed line does not mean that the event was accepted.
  EXPECT_EQ(LogLines(LogLevel::Info, "KRY Analytics \u25BA my.event a:1"), 1);
  EXPECT_EQ(LogLines(LogLevel::Info, "KRY Analytics \u25BA Custom message:Level 3 win"), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, "Custom");
  EXPECT_EQ(seen[0].fields, (AnalyticsFields{{"message", std::string("Level 3 win")}}));
  EXPECT_EQ(forwarded, 0);
}

TEST_F(AnalyticsTest, APhoneForwardsNamesTheDesktopRefuses) {
  BePhone();
  std::vector<std::string> forwarded;
  AnalyticsManager::SubscribeOnLogEvent(
      [&](const std::string& name, const AnalyticsFields*) { forwarded.push_back(name); });
  // The desktop refuses both the dot in the event name and the space in the key; here they pass
  // without an error.
  AnalyticsManager::LogEvent("my.event", "bad key:1");
  EXPECT_EQ(forwarded, std::vector<std::string>{"my.event"});
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(seen.size(), 1u) << "the trace sees every event that passes";
}

TEST_F(AnalyticsTest, AThrowingSubscriberIsContainedAndStaysSubscribed) {
  BePhone();
  int throws = 0, after = 0;
  // The throwing subscriber comes first, so `after` can count only if the exception is caught for
  // each subscriber separately. Logging twice shows that neither is removed after a failure.
  AnalyticsManager::SubscribeOnLogEvent([&](const std::string&, const AnalyticsFields*) {
    ++throws;
    throw std::runtime_error("back end broke");
  });
  AnalyticsManager::SubscribeOnLogEvent(
      [&](const std::string&, const AnalyticsFields*) { ++after; });
  AnalyticsManager::LogStartApplication();
  AnalyticsManager::LogStartApplication();
  EXPECT_EQ(throws, 2);
  EXPECT_EQ(after, 2);
  EXPECT_EQ(LogLines(LogLevel::Exception, "KRY Analytics \u25BA Log Event"), 2);
}

TEST_F(AnalyticsTest, ScreenViewsFollowTheActiveSceneWithTheGameMode) {
  AnalyticsManager::StaticInit();
  AnalyticsManager::StaticInit();  // once only
  const auto view = [](const std::string& name) { return AnalyticsFields{{"message", name}}; };
  auto activate = [](const char* name) {
    platform::SceneManager::SetActiveScene(platform::SceneManager::CreateScene(name));
  };

  activate("Map");
  activate("None");
  // With the mode untouched the scene name goes out as it is; with 2 the view is named "Map_2".
  AnalyticsManager::game_mode() = 2;
  activate("Map");
  // Three activations give two views because "None" is not reported. If the second StaticInit had
  // hooked up again, each view would appear twice.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, "LogScreen");
  EXPECT_EQ(seen[0].fields, view("Map"));
  EXPECT_EQ(seen[1].fields, view("Map_2"));

  // Listeners may rename the screen or, with an empty name, keep it from being sent; one that
  // throws is reported and the view still goes out.
  AnalyticsManager::game_mode() = 0;
  AnalyticsManager::SubscribeOnScreenViewLog([](std::string& name, platform::Scene) {
    if (name == "Secret") name.clear();
    if (name == "Old") name = "New";
  });
  AnalyticsManager::SubscribeOnScreenViewLog(
      [](std::string&, platform::Scene) { throw std::runtime_error("listener broke"); });
  activate("Secret");
  activate("Old");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].fields, view("New"));
  // The throwing listener runs for "Secret" as well, although the name was already cleared. So the
  // empty name is judged after the listeners have run, not between them.
  EXPECT_EQ(LogLines(LogLevel::Exception, "KRY Analytics \u25BA OnScreenViewLog"), 2);
}

TEST_F(AnalyticsTest, BackEndsSubscribeOnceHoweverOftenAsked) {
  AnalyticsMobileLog::Subscribe();
  AnalyticsMobileLog::Subscribe();
  AnalyticsEngineLog::Subscrbe();
  AnalyticsEngineLog::Subscrbe();
  // One subscription for each back end. A doubled one would also show below, as two events in a
  // service for one logged event.
  EXPECT_EQ(AnalyticsManager::LogEventSubscriberCount(), 2);
  BePhone();
  // Commas and spaces are fine here: the text is the value of `message`, and the name rules do not
  // apply to values.
  AnalyticsManager::LogEvent(AnalyticsEvents::Custom, "Buy upgrade TABLE, level 2");
  EXPECT_EQ(mobile->events.size(), 1u);
  EXPECT_EQ(engine_service->events.size(), 1u);
}

}  // namespace
}  // namespace framework
