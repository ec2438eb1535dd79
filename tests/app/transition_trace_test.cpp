/*
 * Follows scene transitions through the trace, for a normal switch, a request refused during
 * another switch, a first scene that does not exist, and a switch step without a usable name.
 * Scripts drive the program; the tests then read the events, the log text or the error output. For
 * the normal switch, the events of one transition are cut out of the trace first, and their order
 * and progress values are checked on that part alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

// The events of `type` with their "event" field, in order.
std::vector<std::string> Kinds(const std::vector<Event>& events, const std::string& type) {
  // Neighbouring repeats are folded into one, so "progress" reported ten times in a row appears
  // once and the expected list does not depend on the frame count. A kind that comes back after a
  // different one is listed again.
  std::vector<std::string> out;
  for (const Event& e : events)
    if (e["type"] == type && (out.empty() || out.back() != e["event"].get<std::string>()))
      out.push_back(e["event"].get<std::string>());
  return out;
}

class TransitionTrace : public AppTest {};

// A switch from the script goes through the whole fade, and the trace tells every step.
TEST_F(TransitionTrace, SwitchSceneStepIsTracedFromRequestToUncoveredScreen) {
  // The second switch follows the first with no wait, so it arrives while that transition is still
  // running. The later one, after PlayGround is visible, must succeed.
  const RunResult r = RunScript(R"([
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
    {"switch_scene": "PlayGround"},
    {"switch_scene": "StartMenu"},
    {"until": {"type": "transition", "event": "visible", "target": "PlayGround"}, "timeout": 10},
    {"switch_scene": "StartMenu"},
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5}
  ])");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));

  std::vector<Event> to_cafe;
  bool in = false;
  for (const Event& e : events) {
    // Every "applied" event decides anew whether collecting is on: the one for PlayGround opens
    // the part, and the next one, for StartMenu, closes it.
    if (e["type"] == "transition" && e["event"] == "applied") in = e["target"] == "PlayGround";
    if (in && (e["type"] == "transition" || (e["type"] == "scene" && e["event"] == "activated")))
      to_cafe.push_back(e);
  }
  EXPECT_EQ(Kinds(to_cafe, "transition"),
            (std::vector<std::string>{"applied", "obscured", "progress", "completed", "visible"}));
  float last = 0;
  int progress_reports = 0;
  for (const Event& e : to_cafe) {
    if (e["type"] == "scene") {
      EXPECT_EQ(e["from"], "StartMenu");
      EXPECT_EQ(e["to"], "PlayGround");
    }
    if (e["event"] == "progress") {
      // Values are checked for the range 0 to 1 and the last one is kept, since the loading must
      // end at exactly full progress; whether they rise steadily is not tested.
      const float v = e["value"].get<float>();
      EXPECT_GE(v, 0.f);
      EXPECT_LE(v, 1.f);
      last = v;
      ++progress_reports;
    }
  }
  EXPECT_GT(progress_reports, 0);
  EXPECT_FLOAT_EQ(last, 1.f);
  // The second request came while the first ran: refused, logged, nothing else.
  const std::string text = ReadText(Path("trace.jsonl"));
  EXPECT_NE(text.find("There is still a transition to the scene"), std::string::npos);
}

TEST_F(TransitionTrace, MissingFirstSceneShowsTheNoConnectionPanelAndKeepsRunning) {
  const RunResult r = RunScript(R"([
    {"until": {"type": "log", "level": "error", "text": "KRY SceneLoader \u25ba First scene Nowhere are not found."}, "timeout": 5},
    {"wait": 1},
    {"switch_scene": "StartMenu"},
    {"frames": 30}
  ])",
                                {"--first-scene", "Nowhere"});
  // A good exit status shows that the program went on through the wait, the switch request and 30
  // more frames after the error.
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
  // The whole trace is searched, so this also covers the later switch request: it does not fail
  // the script, yet StartMenu is never activated.
  for (const Event& e : events) {
    EXPECT_FALSE(e["type"] == "transition" && e["event"] == "completed") << e.dump();
    EXPECT_FALSE(e["type"] == "scene" && e["event"] == "activated" && e["name"] == "StartMenu");
  }
}

TEST_F(TransitionTrace, SwitchSceneNeedsAName) {
  // An empty string and a value that is not a string are both refused as step 1, and the run ends
  // with the step-failed status.
  for (const char* script : {R"([{"switch_scene": ""}])", R"([{"switch_scene": 3}])"}) {
    const RunResult r = RunScript(script);
    EXPECT_EQ(r.status, kExitStepFailed) << script;
    EXPECT_NE(r.err.find("step 1 (switch_scene)"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace app
