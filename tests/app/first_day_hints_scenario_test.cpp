#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

// Every hint in order, each stopped by its step, the last one by the cleared table.
const std::vector<std::string> kWholeTutorial = {"0 show", "1 show", "1 stop", "2 show",
                                                 "3 show", "3 stop", "4 show", "5 show",
                                                 "5 stop", "6 show", "6 end"};

class FirstDayHintsScenario : public AppTest {
 protected:
  std::vector<Event> Trace() { return ParseTrace(ReadText(Path("trace.jsonl"))); }

  // "number event" for every hint event.
  static std::vector<std::string> Hints(const std::vector<Event>& events) {
    std::vector<std::string> hints;
    for (const Event& e : events)
      if (e["type"] == "hint" && e["event"] != "prompt")
        hints.push_back(std::to_string(e["number"].get<int>()) + " " +
                        e["event"].get<std::string>());
    return hints;
  }

  // The narrator's lines started after the day's greeting, in order, as "name/group".
  static std::vector<std::string> Lines(const std::vector<Event>& events) {
    std::vector<std::string> lines;
    for (const Event& e : events)
      if (e["type"] == "sound" && e["event"] == "start" &&
          e["name"].get<std::string>().rfind("hp-", 0) == 0 && e["name"] != "hp-6")
        lines.push_back(e["name"].get<std::string>() + "/" + e["group"].get<std::string>());
    return lines;
  }

  // Whether `wanted` occurs in `all` in this order (other items may come between).
  static bool InOrder(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
    size_t i = 0;
    for (const std::string& s : all)
      if (i < wanted.size() && s == wanted[i]) ++i;
    return i == wanted.size();
  }
};

// A first day played slowly, each step done only after the narrator has asked for it: every
// hint comes in order, each with its lines, and clearing the table ends the tutorial.
TEST_F(FirstDayHintsScenario, ASlowFirstServiceHearsEveryHintInOrder) {
  const RunResult r = RunScript(R"([
    {"until": {"type": "hint", "number": 0, "event": "show"}, "timeout": 30},
    {"wait": 8},
    {"tap": "Customers/Customer 1"},
    {"wait": 8},
    {"tap": "Cafe/Table 1"},
    {"until": {"type": "hint", "number": 3, "event": "show"}, "timeout": 30},
    {"wait": 12},
    {"tap": "Cafe/Table 1"},
    {"until": {"type": "hint", "number": 4, "event": "show"}, "timeout": 30},
    {"wait": 12},
    {"tap": "Cafe/BarPlace 1"},
    {"until": {"type": "hint", "number": 5, "event": "show"}, "timeout": 30},
    {"wait": 8},
    {"tap": "Cafe/Table 1"},
    {"until": {"type": "hint", "number": 6, "event": "show"}, "timeout": 60},
    {"wait": 8},
    {"tap": "Cafe/Table 1"},
    {"until": {"type": "hint", "event": "end"}, "timeout": 30},
    {"wait": 12}
  ])",
                                {"--first-scene", "PlayGround"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  EXPECT_EQ(Hints(events), kWholeTutorial);
  const std::vector<std::string> lines = Lines(events);
  EXPECT_TRUE(
      InOrder(lines, {"hp-7/VOICE", "hp-8/VOICE", "hp-9/VOICE", "hp-10/FX", "hp-11/VOICE",
                      "hp-12/VOICE", "hp-7/VOICE", "hp-13/VOICE", "hp-14/VOICE", "hp-15/VOICE",
                      "hp-16/VOICE", "hp-7/VOICE", "hp-17/VOICE", "hp-9/VOICE"}))
      << ::testing::PrintToString(lines);
  // The waits are longer than the lines, so the last line of a hint came back as a prompt.
  EXPECT_TRUE(InOrder(lines, {"hp-7/VOICE", "hp-7/VOICE", "hp-8/VOICE"}));
  // Nothing more is said once the tutorial is over.
  EXPECT_EQ(lines.back(), "hp-9/VOICE");
  // The first guest stood in line far longer than a day's usual 15 s of patience, and still
  // sat down, ate and left with its meal paid. It had a minute while the hints ran, lost none
  // of it while the prompts waited, and the narrator's lines took less than a quarter of it,
  // so its patience never dropped (it would have, a quarter of 15 s into the lines).
  std::vector<std::string> visit;
  double in_line = 0, seated = 0;
  for (const Event& e : events)
    if (e["type"] == "customer" && e["name"] == "Customer 1") {
      visit.push_back(e["state"]);
      if (e["state"] == "WAITING_TABLE") in_line = e["t"];
      if (e["state"] == "MOVING") seated = e["t"];
      EXPECT_EQ(e["patience"], 1.0) << e.dump();
    }
  EXPECT_GT(seated - in_line, 15);
  EXPECT_EQ(visit,
            (std::vector<std::string>{"COMMING_IN", "WAITING_TABLE", "MOVING", "CHOOSING",
                                      "WAITING_WAITER", "WAITING_ORDER", "EATING", "GOING_AWAY"}));
  EXPECT_GE(Find(events, {{"type", "table"}, {"name", "Table 1"}, {"state", "CLEANING"}}), 0);
}

// A child who does what the finger shows, each time only some seconds after the prompt has
// begun to repeat, and then plays on slowly, wins the first day: the day holds still while the
// tutorial waits for a step. Once the results are up a tap on the cafe beside them (the
// wastebasket) does nothing.
TEST_F(FirstDayHintsScenario, AChildFollowingTheFingerSlowlyWinsTheFirstDay) {
  // The hint whose prompt is awaited and where its finger points.
  const std::vector<std::pair<int, std::string>> steps = {
      {0, "Customers/Customer 1"}, {1, "Cafe/Table 1"}, {3, "Cafe/Table 1"},
      {4, "Cafe/BarPlace 1"},      {5, "Cafe/Table 1"}, {6, "Cafe/Table 1"}};
  for (double delay : {1.0, 3.0, 6.0, 10.0, 15.0}) {
    const std::string d = std::to_string(delay);
    std::string script = "[";
    for (const auto& [hint, target] : steps)
      script += R"({"until": {"type": "hint", "number": )" + std::to_string(hint) +
                R"(, "event": "prompt"}, "timeout": 90}, {"wait": )" + d + R"(}, {"tap": ")" +
                target + R"("},)";
    script += R"(
      {"until": {"type": "hint", "event": "end"}, "timeout": 30},
      {"autoplay": {"skill": 0.3}},
      {"until": {"type": "result"}, "timeout": 400},
      {"autoplay": false},
      {"wait": 1},
      {"tap": "Cafe/Wastebasket"},
      {"wait": 3}
    ])";
    const std::string trace = "child-" + d + ".jsonl";
    const RunResult r =
        RunScript(script, {"--first-scene", "PlayGround", "--seed", "5"}, trace, "data-" + d);
    ASSERT_EQ(r.status, kExitOk) << delay << " s: " << r.err;
    const std::vector<Event> events = ParseTrace(ReadText(Path(trace)));
    EXPECT_EQ(Hints(events), kWholeTutorial) << delay;
    const int ready = Find(events, {{"type", "day"}, {"event", "ready"}});
    const int taught = Find(events, {{"type", "hint"}, {"event", "end"}});
    const int result = Find(events, {{"type", "result"}});
    ASSERT_GE(ready, 0);
    ASSERT_GT(taught, ready);
    ASSERT_GT(result, taught);
    EXPECT_EQ(events[result]["win"], 1)
        << delay << " s a prompt: earned " << events[result]["earned"];
    for (size_t i = result; i < events.size(); ++i)
      EXPECT_NE(events[i]["type"], "waiter") << "the cafe behind the results took a tap";
    std::printf("a child %4.1f s after each prompt: taught in %5.1f s, earned %d of 35\n", delay,
                events[taught]["t"].get<double>() - events[ready]["t"].get<double>(),
                events[result]["earned"].get<int>());
  }
}

// A player faster than the narrator: every step done the moment it can be, the guest chosen,
// let go and chosen again. Each hint still comes once and in order, but a hint's later lines
// are skipped when its step is already done, and hint 2's line, among the effects, is not cut.
TEST_F(FirstDayHintsScenario, AFastPlayerSkipsLinesAndHearsEachHintOnce) {
  const RunResult r = RunScript(std::string(R"([
    {"until": {"type": "customer", "name": "Customer 1", "state": "WAITING_TABLE"}, "timeout": 30},
    {"tap": "Customers/Customer 1"},
    {"tap": "Customers/Customer 1"},
    {"tap": "Customers/Customer 1"},
    {"tap": "Cafe/Table 1"},)") + std::string(kServeFirstGuest) +
                                    R"(,
    {"wait": 12}
  ])",
                                {"--first-scene", "PlayGround"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  EXPECT_EQ(Hints(events), kWholeTutorial);
  const std::vector<std::string> lines = Lines(events);
  EXPECT_FALSE(InOrder(lines, {"hp-9/VOICE", "hp-10/FX"})) << ::testing::PrintToString(lines);
  EXPECT_TRUE(InOrder(lines, {"hp-8/VOICE", "hp-10/FX", "hp-11/VOICE"}));
  for (const Event& e : events)
    if (e["type"] == "sound" && e["event"] == "stop") {
      EXPECT_NE(e["name"], "hp-10");
    }
}

// From the second day on there is no tutorial: a guest queues and is chosen, and the narrator
// neither explains nor repeats anything.
TEST_F(FirstDayHintsScenario, LaterDaysHaveNoHintsAndNoRepeatingPrompt) {
  const RunResult r = RunScript(R"([
    {"set_pref": {"key": "CURRENT_LEVEL", "int": 1}},
    {"until": {"type": "customer", "name": "Customer 1", "state": "WAITING_TABLE"}, "timeout": 30},
    {"tap": "Customers/Customer 1"},
    {"wait": 20}
  ])",
                                {"--first-scene", "PlayGround"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  EXPECT_TRUE(Hints(events).empty());
  EXPECT_TRUE(Lines(events).empty()) << ::testing::PrintToString(Lines(events));
}

}  // namespace
}  // namespace app
