/*
 * Builds input scripts that tap a star and key in a code, runs the app on them, and reads the
 * trace to see whether the debug menu opened. Small helpers return script steps as text, which the
 * tests join with fixed JSON fragments, so the order of the pieces is the order in time. One test
 * goes through the menu to a started day, the other tries three sequences that must not open it.
 * Trace searches often start from an earlier hit's index, which checks order as well as presence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

class DebugMenuScenario : public AppTest {};

constexpr const char* kKeys = "ServiceContainer/ServiceCanvas/DebugMenuCode/Panel/Keys/";
constexpr const char* kRows = "DebugMenu/Canvas/SafeArea/Scroll/Content/";

// Waits stand only between taps, so n taps span (n - 1) * gap: 6 taps at 0.3 take 1.5 s. Each step
// ends in a comma, so another step has to follow in the script.
std::string Taps(const std::string& target, int n, double gap) {
  std::string steps;
  for (int i = 0; i < n; ++i) {
    if (i > 0) steps += R"({"wait": )" + std::to_string(gap) + "},\n";
    steps += R"({"tap": ")" + target + R"("},)" + "\n";
  }
  return steps;
}

std::string Code(const std::string& digits) {
  std::string steps;
  for (char d : digits)
    steps += R"({"tap": ")" + std::string(kKeys) + "Key " + d + R"("}, {"frames": 2},)" + "\n";
  return steps;
}

Event Menu(const char* event) {
  return {{"type", "debug_menu"}, {"event", event}};
}

// Six quick taps on the sign's star and the shipped code open the menu; the day and the bank
// set there are what the cafe opens with.
TEST_F(DebugMenuScenario, TapsAndTheCodeOpenTheMenuAndTheCafeOpensAtItsDayAndBank) {
  const RunResult r = RunScript(
      R"([
    {"set_pref": {"key": "Intro", "int": 0}},
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
)" + Taps("SignStar", 6, 0.3) +
      Code("2580") +
      R"(
    {"until": {"type": "transition", "event": "visible", "target": "DebugMenu"}, "timeout": 5},
)" + Taps(std::string(kRows) + "Day/+10", 1, 0.1) +
      Taps(std::string(kRows) + "Day/+1", 1, 0.1) + Taps(std::string(kRows) + "Bank/+10", 3, 0.1) +
      Taps(std::string(kRows) + "Bank/-1", 1, 0.1) +
      R"(
    {"tap": "DebugMenu/Canvas/SafeArea/Header/Back"},
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
    {"tap": "PlayButton"},
    {"until": {"type": "day", "event": "start"}, "timeout": 20},
    {"frames": 2}
  ])");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
  const int prompt = FindEvent(events, Menu("prompt"));
  ASSERT_GE(prompt, 0);
  EXPECT_EQ(events[prompt - 1]["value"], "6") << "the sixth tap asks";
  const int open = FindEvent(events, Menu("open"), prompt);
  ASSERT_GE(open, 0);
  EXPECT_GE(
      FindEvent(events, {{"type", "scene"}, {"event", "activated"}, {"to", "DebugMenu"}}, open), 0);
  // One +10 and one +1 take day 1 to 12; three +10 and one -1 on the bank make 29 steps, shown as
  // 2900.
  EXPECT_GE(FindEvent(events, {{"type", "debug_menu"}, {"entry", "Progress/Day"}, {"value", "12"}}),
            0);
  EXPECT_GE(
      FindEvent(events, {{"type", "debug_menu"}, {"entry", "Progress/Bank"}, {"value", "2900"}}),
      0);
  const int leave = FindEvent(events, Menu("leave"), open);
  ASSERT_GE(leave, 0);
  const int day = FindEvent(events, {{"type", "day"}, {"event", "start"}}, leave);
  ASSERT_GE(day, 0);
  EXPECT_EQ(events[day]["day"], 12);
  // The last money event after leaving the menu wins; -1 remains, and fails the check, if there is
  // none.
  int bank = -1;
  for (int i = leave; i < static_cast<int>(events.size()); ++i)
    if (events[i]["type"] == "money") bank = events[i]["bank"];
  EXPECT_EQ(bank, 2900);
  // Stored as the game stores them.
  const std::string prefs = ReadText(Path("data/prefs.json"));
  EXPECT_NE(prefs.find("2900"), std::string::npos) << prefs;
}

// Five taps, six spread over nine seconds, and a wrong code leave the menu shut.
TEST_F(DebugMenuScenario, TooFewTapsTooSlowTapsAndAWrongCodeDoNotOpenIt) {
  // The 9 s pauses keep the groups apart, so that taps of one group don't add to the count of the
  // next.
  const RunResult r = RunScript(
      R"([
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
)" + Taps("SignStar", 5, 0.3) +
      R"({"wait": 9},
)" + Taps("SignStar", 6, 1.8) +
      R"({"wait": 9},
)" + Taps("SignStar", 6, 0.3) +
      Code("1111") + R"(
    {"wait": 2}
  ])");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
  std::vector<int> counts;
  for (const auto& e : events)
    if (e["type"] == "debug_menu" && e["event"] == "tap")
      counts.push_back(std::stoi(e["value"].get<std::string>()));
  // 5 + 6 + 6 taps, so the groups end at indexes 4, 10 and 16.
  ASSERT_EQ(counts.size(), 17u);
  EXPECT_EQ(counts[4], 5) << "five quick taps";
  // The count slides: at 9 s the first slow tap has dropped out, leaving those at 1.8, 3.6, 5.4,
  // 7.2 and 9 s.
  EXPECT_EQ(counts[10], 5) << "the sixth of the slow ones, 9 s after the first";
  EXPECT_EQ(counts[16], 6);
  EXPECT_EQ(CountEvents(events, Menu("prompt")), 1) << "only the third group asks";
  const int wrong = FindEvent(events, Menu("wrong"));
  ASSERT_GE(wrong, 0);
  EXPECT_GE(FindEvent(events, Menu("closed"), wrong), 0);
  EXPECT_EQ(CountEvents(events, Menu("open")), 0);
  EXPECT_EQ(CountEvents(events, {{"type", "scene"}, {"event", "activated"}, {"to", "DebugMenu"}}),
            0);
}

}  // namespace
}  // namespace app
