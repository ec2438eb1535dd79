#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

// The index of the first event from `from` on with every field of `pattern`, or -1.
int Find(const std::vector<Event>& events, const Event& pattern, int from = 0) {
  for (int i = from; i < static_cast<int>(events.size()); ++i) {
    bool all = true;
    for (const auto& [key, value] : pattern.items())
      all = all && events[i].contains(key) && events[i][key] == value;
    if (all) return i;
  }
  return -1;
}

class ScreensScenario : public AppTest {};

// A child's first minute: the sprite buttons, tapped as a finger would, walk every screen.
TEST_F(ScreensScenario, FreshStartPlaysIntoTheCafeAndBackThroughTheSpriteButtons) {
  const RunResult r = RunScript(R"([
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
    {"tap": "PlayButton"},
    {"until": {"type": "transition", "event": "visible", "target": "PlayGround"}, "timeout": 12},
    {"tap": "CatalogButton"},
    {"until": {"type": "transition", "event": "visible", "target": "Catalog"}, "timeout": 5},
    {"tap": "PlayButton"},
    {"until": {"type": "transition", "event": "visible", "target": "PlayGround"}, "timeout": 5},
    {"tap": "MenuButton"},
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5}
  ])");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));

  // In order: the menu's play, the map's introduction (a fresh start), the cafe, the shop, back
  // to the cafe, and home.
  int at = 0;
  const std::vector<Event> steps = {
      {{"type", "button"}, {"name", "PlayButton"}, {"kind", "Play"}},
      {{"type", "sound"}, {"event", "start"}, {"name", "OpenDoor"}},
      {{"type", "scene"}, {"event", "activated"}, {"from", "StartMenu"}, {"to", "Map"}},
      {{"type", "scene"}, {"event", "activated"}, {"from", "Map"}, {"to", "PlayGround"}},
      {{"type", "button"}, {"name", "CatalogButton"}, {"kind", "Catalog"}},
      {{"type", "scene"}, {"event", "activated"}, {"from", "PlayGround"}, {"to", "Catalog"}},
      {{"type", "pref"}, {"key", "ROLLERS_LEVEL"}, {"value", 1}},
      {{"type", "button"}, {"name", "PlayButton"}, {"kind", "Play"}},
      {{"type", "scene"}, {"event", "activated"}, {"from", "Catalog"}, {"to", "PlayGround"}},
      {{"type", "button"}, {"name", "MenuButton"}, {"kind", "Menu"}},
      {{"type", "scene"}, {"event", "activated"}, {"from", "PlayGround"}, {"to", "StartMenu"}},
  };
  for (const Event& step : steps) {
    const int i = Find(events, step, at);
    ASSERT_GE(i, 0) << "missing, in order: " << step.dump();
    at = i + 1;
  }
  EXPECT_GE(Find(events, {{"type", "sound"}, {"name", "Button - Click"}}), 0);
  EXPECT_EQ(ReadText(Path("trace.jsonl")).find("Click sound is not attached"), std::string::npos);
}

TEST_F(ScreensScenario, StoredMoneyIsTracedWhenTheNextRunReadsIt) {
  ASSERT_EQ(RunScript(R"([
    {"until": {"type": "scene", "event": "activated", "name": "StartMenu"}, "timeout": 5},
    {"set_pref": {"key": "BANK_MONEY", "int": 90}},
    {"set_pref": {"key": "TOTAL_MONEY", "int": 250}},
    {"quit": true}
  ])")
                .status,
            kExitOk);
  const RunResult r = RunScript(R"([
    {"until": {"type": "scene", "event": "activated", "name": "StartMenu"}, "timeout": 5}
  ])");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
  EXPECT_GE(
      Find(events, {{"type", "money"}, {"day", 0}, {"target", 0}, {"bank", 90}, {"total", 250}}),
      0);
}

}  // namespace
}  // namespace app
