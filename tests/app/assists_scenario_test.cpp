// The grown-ups' assists over whole days. Play time: the day being played when the time runs
// out ends as usual, then the way on leads home, where Tumbo says good night and Play waits; a
// restart (or a kill) keeps it so. Calm motion changes how things move, never the game. The
// patient waiter carries out taps made while he rolls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "game/frame/assists.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

class AssistsScenario : public AppTest {
 protected:
  // Ten minutes a day, `used` seconds of them played today already.
  static std::string Limit(float used) {
    return R"({"set_pref": {"key": "AssistPlayTime", "int": 10}},
      {"set_pref": {"key": "AssistPlayTimeDay", "int": )" +
           std::to_string(game::Assists::Today()) + R"(}},
      {"set_pref": {"key": "AssistPlayTimeUsed", "float": )" +
           std::to_string(used) + "}}";
  }
  std::vector<Event> Trace(std::string_view name = "trace.jsonl") {
    return ParseTrace(ReadText(Path(name)));
  }
  static std::vector<std::string> Screens(const std::vector<Event>& events, int from) {
    std::vector<std::string> out;
    for (int i = from; i < int(events.size()); ++i)
      if (events[i]["type"] == "scene" && events[i]["event"] == "activated")
        out.push_back(events[i]["name"]);
    return out;
  }
};

TEST_F(AssistsScenario, TheLimitInTheMiddleOfADayLetsItEndThenGoodNightAndPlayWaits) {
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
  ASSERT_EQ(again.status, kExitOk) << again.err;
  const std::vector<Event> second = Trace("again.jsonl");
  EXPECT_GE(FindEvent(second, {{"type", "assist"}, {"event", "good_night"}}), 0);
  EXPECT_EQ(Screens(second, 0), (std::vector<std::string>{"InitScene", "StartMenu"}));
}

TEST_F(AssistsScenario, TheLimitReachedAtTheResultsPanelLeadsHomeInsteadOfTheNextDay) {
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
  ASSERT_GE(over, 0);
  EXPECT_EQ(Screens(events, over), std::vector<std::string>{"StartMenu"});
  EXPECT_EQ(CountEvents(events, {{"type", "day"}, {"event", "start"}}), 1);
}

// The same day with calm motion switched on in its middle: every guest, dish, table, coin and
// verdict comes at the same frame as without.
TEST_F(AssistsScenario, CalmMotionSwitchedDuringADayLeavesTheGameAsItWas) {
  auto run = [this](int calm, std::string_view trace) {
    const RunResult r = RunScript(R"([
      {"set_pref": {"key": "CURRENT_LEVEL", "int": 2}},
      {"autoplay": {"skill": 1}},
      {"wait": 40},
      {"set_pref": {"key": "AssistCalmMotion", "int": )" +
                                      std::to_string(calm) + R"(}},
      {"until": {"type": "day", "event": "over"}, "timeout": 400}
    ])",
                                  {"--first-scene", "PlayGround", "--seed", "6"}, trace,
                                  std::string(trace) + ".data");
    EXPECT_EQ(r.status, kExitOk) << r.err;
    std::vector<std::string> game;
    for (const Event& e : Trace(trace))
      if (e["type"] == "customer" || e["type"] == "dish" || e["type"] == "table" ||
          e["type"] == "coins" || e["type"] == "money" || e["type"] == "day")
        game.push_back(e.dump());
    return game;
  };
  const std::vector<std::string> plain = run(0, "plain.jsonl");
  const std::vector<std::string> calm = run(1, "calm.jsonl");
  EXPECT_GT(plain.size(), 50u);
  EXPECT_EQ(plain, calm);
  EXPECT_GE(CountEvents(Trace("calm.jsonl"), {{"type", "coins"}}), 1);
}

// A child's quick taps on day 3 with the patient waiter on: the table tapped while he fetches
// the dish is served without another tap, and the day runs to its end.
TEST_F(AssistsScenario, APatientWaiterDayServesTheTableTappedWhileHeRolled) {
  const RunResult r = RunScript(R"([
    {"set_pref": {"key": "CURRENT_LEVEL", "int": 2}},
    {"set_pref": {"key": "AssistPatientWaiter", "int": 1}},
    {"until": {"type": "customer", "name": "Customer 1", "state": "WAITING_TABLE"}, "timeout": 30},
    {"tap": "Customers/Customer 1"},
    {"tap": "Cafe/Table 1"},
    {"until": {"type": "customer", "name": "Customer 1", "state": "WAITING_WAITER"}, "timeout": 30},
    {"tap": "Cafe/Table 1"},
    {"until": {"type": "dish", "event": "on_bar", "customer": "Customer 1"}, "timeout": 30},
    {"wait": 0.6},
    {"tap": "Cafe/BarPlace 1"},
    {"frames": 2},
    {"tap": "Cafe/Table 1"},
    {"until": {"type": "customer", "name": "Customer 1", "state": "GOING_AWAY"}, "timeout": 30},
    {"tap": "Cafe/Table 1"},
    {"until": {"type": "day", "event": "over"}, "timeout": 300}
  ])",
                                {"--first-scene", "PlayGround", "--seed", "7"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  const int queued =
      FindEvent(events, {{"type", "assist"}, {"event", "queued"}, {"target", "Table 1"}});
  ASSERT_GE(queued, 0);
  const int taken =
      FindEvent(events, {{"type", "dish"}, {"event", "taken"}, {"customer", "Customer 1"}});
  const int done =
      FindEvent(events, {{"type", "assist"}, {"event", "done"}, {"target", "Table 1"}});
  const int served =
      FindEvent(events, {{"type", "dish"}, {"event", "served"}, {"customer", "Customer 1"}});
  EXPECT_LT(queued, taken);
  EXPECT_LT(taken, done);
  EXPECT_LT(done, served) << "served on the queued tap";
  EXPECT_GE(FindEvent(events, {{"type", "table"}, {"name", "Table 1"}, {"state", "FREE"}}, served),
            0);
  EXPECT_GE(FindEvent(events, {{"type", "day"}, {"event", "over"}}), 0);
}

}  // namespace
}  // namespace app
