#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

// A guest's states in the order a visit goes through them; waiting for a partner may come in
// between, and a guest who runs out of patience leaves from any waiting state.
const std::vector<std::string> kVisitOrder = {"COMMING_IN", "WAITING_TABLE",  "MOVING",
                                              "CHOOSING",   "WAITING_WAITER", "WAITING_ORDER",
                                              "EATING",     "GOING_AWAY"};

::testing::AssertionResult IsAVisit(const std::vector<std::string>& states) {
  if (states.empty() || states.front() != "COMMING_IN" || states.back() != "GOING_AWAY")
    return ::testing::AssertionFailure() << "does not come in and go away";
  int last = -1;
  for (const std::string& s : states) {
    if (s == "WAITING_PAIR") continue;
    const int at = static_cast<int>(std::find(kVisitOrder.begin(), kVisitOrder.end(), s) -
                                    kVisitOrder.begin());
    if (at <= last && s != "MOVING") return ::testing::AssertionFailure() << s << " out of order";
    last = std::max(last, at);
  }
  return ::testing::AssertionSuccess();
}

class AutoplayScenario : public AppTest {
 protected:
  std::vector<Event> Trace(std::string_view name = "trace.jsonl") {
    return ParseTrace(ReadText(Path(name)));
  }
};

// From a fresh install the bot starts the game in the menu, meets the map's introduction and
// plays the whole first day by taps; every guest's visit runs in order and the day is won.
TEST_F(AutoplayScenario, TheBotPlaysTheFirstDayFromTheMenuToItsEnd) {
  const RunResult r = RunScript(R"([
    {"autoplay": {"skill": 1}},
    {"until": {"type": "day", "event": "over"}, "timeout": 400}
  ])",
                                {"--seed", "1"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  std::vector<std::string> days, screens;
  int taps = 0;
  for (const Event& e : events) {
    if (e["type"] == "day") days.push_back(e["event"]);
    if (e["type"] == "scene" && e["event"] == "activated") screens.push_back(e["name"]);
    if (e["type"] == "bot") ++taps;
    if (e["type"] == "day" && e["event"] == "over") {
      EXPECT_EQ(e["result"], "win");
    }
  }
  EXPECT_EQ(days, (std::vector<std::string>{"start", "ready", "closed", "over"}));
  EXPECT_EQ(screens, (std::vector<std::string>{"InitScene", "StartMenu", "Map", "PlayGround"}));
  EXPECT_GT(taps, 20);
  const auto visits = CustomerStates(events);
  EXPECT_GE(visits.size(), 5u);
  for (const auto& [name, states] : visits) {
    EXPECT_TRUE(IsAVisit(states)) << name;
  }
}

// The first day teaches itself: the bot waits while each hint's voice speaks, then does what
// it asked, so every hint shows once and in order; the day is won and stored, and the results
// panel's next-day button starts day 2.
TEST_F(AutoplayScenario, TheFirstDaysHintsComeInOrderAndTheNextDayFollows) {
  const RunResult r = RunScript(R"([
    {"autoplay": {"skill": 0.7}},
    {"until": {"type": "day", "event": "start", "day": 2}, "timeout": 400}
  ])",
                                {"--first-scene", "PlayGround", "--seed", "2"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  std::vector<int> shown;
  bool ended = false;
  std::map<std::string, int> stored;  // as stored before day 2 starts
  bool day_two = false;
  for (const Event& e : Trace()) {
    if (e["type"] == "hint" && e["event"] == "show") shown.push_back(e["number"]);
    if (e["type"] == "hint" && e["event"] == "end") ended = true;
    if (e["type"] == "day" && e["event"] == "over") {
      EXPECT_EQ(e["result"], "win");
    }
    if (e["type"] == "day" && e["event"] == "start" && e["day"] == 2) day_two = true;
    if (e["type"] == "pref" && !day_two && e["value"].is_number_integer())
      stored[e["key"]] = e["value"];
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(ended);
  EXPECT_EQ(stored["CURRENT_LEVEL"], 1);
  EXPECT_EQ(stored["FAILED_TIMES_FOR_ROUND"], 0);
  EXPECT_GT(stored["BANK_MONEY"], 35);
  EXPECT_EQ(stored["TOTAL_MONEY"], stored["BANK_MONEY"]);
}

// The same seed and script give the same play, byte for byte; another seed another one.
TEST_F(AutoplayScenario, TheSameSeedPlaysTheSameDay) {
  const std::string script = R"([
    {"autoplay": {"skill": 0.5}},
    {"until": {"type": "day", "event": "over"}, "timeout": 400}
  ])";
  const std::vector<std::string> first = {"--first-scene", "PlayGround", "--seed", "7"};
  ASSERT_EQ(RunScript(script, first, "a.jsonl", "a").status, kExitOk);
  ASSERT_EQ(RunScript(script, first, "b.jsonl", "b").status, kExitOk);
  ASSERT_EQ(
      RunScript(script, {"--first-scene", "PlayGround", "--seed", "8"}, "c.jsonl", "c").status,
      kExitOk);
  const std::string a = ReadText(Path("a.jsonl"));
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, ReadText(Path("b.jsonl")));
  EXPECT_NE(a, ReadText(Path("c.jsonl")));
}

// Day 11 brings pairs: both of a pair sit at one table and leave, and the bot still ends the
// day with every table cleared.
TEST_F(AutoplayScenario, ADayWithPairsIsPlayedToItsEnd) {
  const RunResult r = RunScript(R"([
    {"set_pref": {"key": "CURRENT_LEVEL", "int": 10}},
    {"autoplay": {"skill": 1}},
    {"until": {"type": "day", "event": "over"}, "timeout": 400}
  ])",
                                {"--first-scene", "PlayGround", "--seed", "3"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  std::map<std::string, std::string> partner;
  int day = 0;
  for (const Event& e : events) {
    if (e["type"] == "day" && e["event"] == "start") day = e["day"];
    if (e["type"] == "customer" && !e["pair"].get<std::string>().empty())
      partner[e["name"]] = e["pair"];
  }
  EXPECT_EQ(day, 11);
  ASSERT_FALSE(partner.empty()) << "no pairs on day 11";
  for (const auto& [name, other] : partner) {
    EXPECT_EQ(partner[other], name) << name;
  }
  const auto visits = CustomerStates(events);
  int pairs_served = 0;
  for (const auto& [name, states] : visits) {
    EXPECT_TRUE(IsAVisit(states)) << name;
    if (partner.count(name) && std::count(states.begin(), states.end(), "EATING")) ++pairs_served;
  }
  EXPECT_GE(pairs_served, 2) << "no pair was served";
}

// Stopped, the bot taps no more; a bad step names what it needs.
TEST_F(AutoplayScenario, StoppingAndBadSteps) {
  const RunResult r = RunScript(R"([
    {"autoplay": {"skill": 1}},
    {"until": {"type": "bot"}, "timeout": 30},
    {"autoplay": false},
    {"wait": 20}
  ])",
                                {"--first-scene", "PlayGround"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  int taps = 0;
  for (const Event& e : Trace())
    if (e["type"] == "bot") ++taps;
  EXPECT_EQ(taps, 1);
  for (const char* bad :
       {R"({"skill": 1.5})", R"({"skill": "high"})", R"({"shop": 1})", R"({"speed": 1})", "true"}) {
    const RunResult b = RunScript(std::string(R"([{"autoplay": )") + bad + "}]");
    EXPECT_EQ(b.status, kExitStepFailed) << bad;
    EXPECT_NE(b.err.find("autoplay"), std::string::npos) << b.err;
  }
}

// Stopped on the results panel, which it would tap in the very next frame, the bot leaves no
// finger down: the player's own tap there works.
TEST_F(AutoplayScenario, StoppedOnTheResultsPanelItLeavesItToThePlayer) {
  ASSERT_EQ(RunScript(R"([{"set_pref": {"key": "CURRENT_LEVEL", "int": 2}},
                          {"set_pref": {"key": "Intro", "int": 0}}, {"frames": 2}])")
                .status,
            kExitOk);
  const RunResult r = RunScript(R"([
    {"until": {"type": "result", "win": 1}, "timeout": 400},
    {"autoplay": false},
    {"wait": 2},
    {"tap": "ResultButtons/ResultCatalogButton"},
    {"until": {"type": "scene", "event": "activated", "name": "Catalog"}, "timeout": 10}
  ])",
                                {"--autoplay=1", "--seed", "4"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
}

}  // namespace
}  // namespace app
