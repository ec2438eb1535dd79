// Play time a day: the day being played when the time runs out ends as usual, then the way on
// leads home, where Tumbo says good night and Play waits; a restart (or a kill) keeps it so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "game/frame/assists.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

// Each test plays with the skill 1 bot from a fixed seed and places the end of the play time by
// writing the stored seconds directly, so no test has to play ten minutes to reach the limit.
class PlayTimeScenario : public AppTest {
 protected:
  // Ten minutes a day, `used` seconds of them played today already.
  static std::string Limit(float used) {
    // Yields three set_pref steps joined by commas, without brackets, for use at the head of a
    // script. The day stored is today's, so that the seconds count as already used today. The
    // limit is 10 * 60 = 600 seconds, so a used value of 560 leaves 40.
    return R"({"set_pref": {"key": "AssistPlayTime", "int": 10}},
      {"set_pref": {"key": "AssistPlayTimeDay", "int": )" +
           std::to_string(game::Assists::Today()) + R"(}},
      {"set_pref": {"key": "AssistPlayTimeUsed", "float": )" +
           std::to_string(used) + "}}";
  }
  std::vector<Event> Trace(std::string_view name = "trace.jsonl") {
    return ParseTrace(ReadText(Path(name)));
  }
  // Lists the names of the scenes activated from the given index on, in order and with repeats.
  // Comparing the whole list also catches a screen that should not have opened.
  static std::vector<std::string> Screens(const std::vector<Event>& events, int from) {
    std::vector<std::string> out;
    for (int i = from; i < int(events.size()); ++i)
      if (events[i]["type"] == "scene" && events[i]["event"] == "activated")
        out.push_back(events[i]["name"]);
    return out;
  }
};

// With 600 - 40 = 560 seconds used, 40 are left, which run out while the day is being played. The
// 8 seconds after the good night give the bot time to tap Play on the menu.
TEST_F(PlayTimeScenario, TheLimitInTheMiddleOfADayLetsItEndThenGoodNightAndPlayWaits) {
  const RunResult r = RunScript("[" + Limit(600 - 40) + R"(,
    {"autoplay": {"skill": 1}},
    {"until": {"type": "assist", "event": "good_night"}, "timeout": 600},
    {"wait": 8}
  ])",
                                {"--first-scene", "PlayGround", "--seed", "3"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  const int ready = FindEvent(events, {{"type", "day"}, {"event", "ready"}});
  const int limit = FindEvent(events, {{"type", "assist"}, {"event", "limit"}});
  const int over = FindEvent(events, {{"type", "day"}, {"event", "over"}});
  const int night = FindEvent(events, {{"type", "assist"}, {"event", "good_night"}});
  // Checking the first index is enough: a later event that is missing has a negative index and
  // breaks the chain of comparisons below.
  ASSERT_GE(ready, 0);
  EXPECT_LT(ready, limit) << "reached while the day runs";
  EXPECT_LT(limit, over) << "and the day still ends as usual";
  EXPECT_LT(over, night);
  EXPECT_EQ(CountEvents(events, {{"type", "day"}, {"event", "start"}}), 1) << "no next day";
  EXPECT_EQ(Screens(events, over), std::vector<std::string>{"StartMenu"});
  EXPECT_GE(CountEvents(events, {{"type", "assist"}, {"event", "waiting"}}), 1)
      << "the bot taps Play, which only says good night again";

  // Started again the same day: still bedtime, from the first frame.
  const RunResult again = RunScript(R"([
    {"autoplay": {"skill": 1}},
    {"wait": 10}
  ])",
                                    {}, "again.jsonl");
  // This run sets no preferences itself, so the limit and the used time can only come from what
  // the first run saved. Its trace has a name of its own.
  ASSERT_EQ(again.status, kExitOk) << again.err;
  const std::vector<Event> second = Trace("again.jsonl");
  EXPECT_GE(FindEvent(second, {{"type", "assist"}, {"event", "good_night"}}), 0);
  // Although the bot had 10 seconds to tap Play, no screen may follow the menu.
  EXPECT_EQ(Screens(second, 0), (std::vector<std::string>{"InitScene", "StartMenu"}));
}

// Starts with the full ten minutes, so that the day can end within the limit. Only then is the
// used time set to 600, exactly the limit, which leaves the way on from the results as the place
// where it takes effect.
TEST_F(PlayTimeScenario, TheLimitReachedAtTheResultsPanelLeadsHomeInsteadOfTheNextDay) {
  const RunResult r = RunScript("[" + Limit(0) + R"(,
    {"autoplay": {"skill": 1}},
    {"until": {"type": "day", "event": "over"}, "timeout": 400},
    {"set_pref": {"key": "AssistPlayTimeUsed", "float": 600}},
    {"until": {"type": "assist", "event": "good_night"}, "timeout": 60}
  ])",
                                {"--first-scene", "PlayGround", "--seed", "4"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  const int over = FindEvent(events, {{"type", "day"}, {"event", "over"}});
  // Screens indexes the events from this position, so a missing event must stop the test here.
  ASSERT_GE(over, 0);
  EXPECT_EQ(Screens(events, over), std::vector<std::string>{"StartMenu"});
  EXPECT_EQ(CountEvents(events, {{"type", "day"}, {"event", "start"}}), 1);
}

}  // namespace
}  // namespace app
