#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

class WindowEventsScenario : public AppTest {
 protected:
  // A fresh start that goes straight to the cafe's second day (no map, no first-day hints).
  RunResult IntoTheCafe(const std::string& then) {
    const RunResult stored = RunScript(R"([
      {"until": {"type": "scene", "event": "activated", "name": "StartMenu"}, "timeout": 5},
      {"set_pref": {"key": "Intro", "int": 0}},
      {"set_pref": {"key": "CURRENT_LEVEL", "int": 1}},
      {"quit": true}
    ])");
    EXPECT_EQ(stored.status, kExitOk) << stored.err;
    return RunScript(R"([
      {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
      {"tap": "PlayButton"},
      {"until": {"type": "day", "event": "ready"}, "timeout": 40},
      )" + then + "]");
  }
  std::vector<Event> Pauses() {
    std::vector<Event> pauses;
    for (const Event& e : ParseTrace(ReadText(Path("trace.jsonl"))))
      if (e["type"] == "pause") pauses.push_back(e);
    return pauses;
  }
};

// A phone going to the background, or a window losing the focus, opens the pause panel; coming
// back leaves the day paused until the child taps to play on.
TEST_F(WindowEventsScenario, LeavingTheCafePausesTheDayUntilThePanelSaysPlayOn) {
  for (const char* leave : {R"({"app_focus": false}, {"wait": 1}, {"app_focus": true})",
                            R"({"app_pause": true}, {"wait": 1}, {"app_pause": false})",
                            R"({"app_pause": true}, {"app_focus": false}, {"wait": 1},
                               {"app_pause": false}, {"app_focus": true})"}) {
    SCOPED_TRACE(leave);
    const RunResult r = IntoTheCafe(std::string(leave) + R"(,
      {"wait": 3},
      {"tap": "Canvas/SafeArea/PausePanel/ResumeButton"},
      {"wait": 1}
    )");
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::vector<Event> pauses = Pauses();
    ASSERT_EQ(pauses.size(), 2u) << "paused once, and played on from the panel only";
    EXPECT_EQ(pauses[0]["paused"], true);
    EXPECT_EQ(pauses[1]["paused"], false);
    const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
    const int back = FindEvent(events, {{"type", "app"}, {"event", "resume"}}) >= 0
                         ? FindEvent(events, {{"type", "app"}, {"event", "resume"}})
                         : FindEvent(events, {{"type", "app"}, {"event", "focus"}});
    ASSERT_GE(back, 0);
    EXPECT_GT(pauses[1]["rt"].get<double>(), events[back]["rt"].get<double>() + 2.9)
        << "still paused three seconds after coming back";
  }
}

// Where no pause panel is (the start menu), the background freezes the game and coming back
// goes on by itself, and the focus alone changes nothing.
TEST_F(WindowEventsScenario, TheMenuComesBackFromTheBackgroundByItself) {
  const RunResult r = RunScript(R"([
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
    {"app_focus": false},
    {"wait": 0.5},
    {"app_pause": true},
    {"wait": 0.5},
    {"app_pause": false},
    {"app_focus": true},
    {"wait": 0.5}
  ])");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> pauses = Pauses();
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(pauses[0]["paused"], true);
  EXPECT_EQ(pauses[1]["paused"], false);
}

// A window made squarer while the day runs: the book and its tick are still on screen to be
// tapped (a tap step that lands off the screen fails the run).
TEST_F(WindowEventsScenario, AfterAResizeTheCafesButtonsAreStillThereToTap) {
  for (const char* size : {"[1024, 768]", "[900, 900]", "[2340, 1080]"}) {
    SCOPED_TRACE(size);
    const RunResult r = IntoTheCafe(std::string(R"({"resize": )") + size + R"(},
      {"wait": 0.5},
      {"tap": "CatalogButton"},
      {"tap": "CatalogTick"},
      {"until": {"type": "transition", "event": "visible", "target": "Catalog"}, "timeout": 5},
      {"tap": "PlayButton"},
      {"until": {"type": "transition", "event": "visible", "target": "PlayGround"}, "timeout": 5}
    )");
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
    EXPECT_GE(FindEvent(events, {{"type", "window"}, {"event", "resized"}}), 0);
  }
}

TEST_F(WindowEventsScenario, AResizeStepNeedsAWidthAndAHeight) {
  for (const char* step : {R"({"resize": [0, 768]})", R"({"resize": "1024x768"})",
                           R"({"resize": [1024]})", R"({"resize": [1024.5, 768]})"}) {
    SCOPED_TRACE(step);
    const RunResult r = RunScript(std::string("[") + step + "]");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("step 1 (resize)"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace app
