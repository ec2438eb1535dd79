#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

class DayClockScenario : public AppTest {};

// Two failed attempts of the day make it 150 s long, from the start panel's end (the clock
// stands still behind it) to the clock's end.
TEST_F(DayClockScenario, StoredFailuresLengthenTheDay) {
  const RunResult r = RunScript(R"([
    {"set_pref": {"key": "CURRENT_LEVEL", "int": 1}},
    {"set_pref": {"key": "FAILED_TIMES_FOR_ROUND", "int": 2}},
    {"until": {"type": "clock", "event": "over"}, "timeout": 200}
  ])",
                                {"--first-scene", "PlayGround"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const Event* start = nullptr;
  const Event* ready = nullptr;
  const Event* over = nullptr;
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
  for (const Event& e : events) {
    if (e["type"] == "day" && e["event"] == "ready") ready = &e;
    if (e["type"] != "clock") continue;
    (e["event"] == "start" ? start : over) = &e;
  }
  ASSERT_NE(start, nullptr);
  ASSERT_NE(ready, nullptr);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ((*start)["round_time"], 150);
  EXPECT_NEAR(over->at("t").get<double>() - ready->at("t").get<double>(), 150.0, 0.05);
}

// A day nobody plays (the second: the first waits for its tutorial's steps) runs its whole
// frame: the start panel, the clock, guests who queue, lose patience and walk out from the line,
// the closed sign and the end (lost: nothing earned), then the results panel, deaf to touches
// while its voice lines play, and its way back to the menu.
TEST_F(DayClockScenario, ADayLeftAloneClosesIsLostAndGoesBackToTheMenu) {
  const RunResult r = RunScript(R"([
    {"set_pref": {"key": "CURRENT_LEVEL", "int": 1}},
    {"until": {"type": "result"}, "timeout": 300},
    {"wait": 0.6},
    {"tap": "ResultButtons/ResultMenuButton"},
    {"wait": 1},
    {"until": {"type": "sound", "event": "complete", "name": "uv-hp-47"}, "timeout": 20},
    {"frames": 2},
    {"tap": "ResultButtons/ResultMenuButton"},
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 10}
  ])",
                                {"--first-scene", "PlayGround"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  std::vector<std::string> days;
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
  for (const Event& e : events) {
    if (e["type"] != "day") continue;
    days.push_back(e["event"].get<std::string>());
    if (e["event"] == "start") {
      EXPECT_EQ(e["day"], 2);
      EXPECT_EQ(e["target"], 45);
      EXPECT_EQ(e["length"], 120);
    }
    if (e["event"] == "over") {
      EXPECT_EQ(e["result"], "lose");
      EXPECT_EQ(e["earned"], 0);
    }
  }
  EXPECT_EQ(days, (std::vector<std::string>{"start", "ready", "closed", "over"}));
  int results = 0, presses = 0;
  for (const Event& e : events) {
    if (e["type"] == "result") {
      ++results;
      EXPECT_EQ(e["win"], 0);
      EXPECT_EQ(e["target"], 45);
      EXPECT_EQ(e["earned"], 0);
    }
    if (e["type"] == "button" && e["name"] == "ResultMenuButton") ++presses;
    if (e["type"] == "analytics" && e["name"] == "Custom") {
      EXPECT_EQ(e["fields"]["message"], "Level 2 lose");
    }
  }
  EXPECT_EQ(results, 1);
  EXPECT_EQ(presses, 1) << "the press during the voice lines is not handled";
  const auto guests = CustomerStates(events);
  EXPECT_GE(guests.size(), 3u) << "guests kept coming while the cafe was open";
  // In line (again, each time the line closes up) until it gives up: nobody sent it to a table.
  for (const auto& [name, states] : guests) {
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), "GOING_AWAY") << name;
    for (size_t i = 0; i + 1 < states.size(); ++i)
      EXPECT_TRUE(states[i] == "COMMING_IN" || states[i] == "WAITING_TABLE") << name << states[i];
  }
}

}  // namespace
}  // namespace app
