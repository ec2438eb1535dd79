#include <gtest/gtest.h>

#include <string>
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
      if (e["type"] == "hint")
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
  for (const Event& e : events)
    if (e["type"] == "customer" && e["name"] == "Customer 1") {
      EXPECT_NE(e["state"], "GOING_AWAY_ANGRY") << "60 s of patience while the hints run";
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
