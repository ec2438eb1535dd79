#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

// Each pattern found after the one before; the index of each, or a failure naming the first
// one missing.
::testing::AssertionResult InOrder(const std::vector<Event>& events,
                                   const std::vector<Event>& steps,
                                   std::vector<int>* at = nullptr) {
  int from = 0;
  for (const Event& step : steps) {
    const int i = Find(events, step, from);
    if (i < 0) return ::testing::AssertionFailure() << "missing, in order: " << step.dump();
    if (at) at->push_back(i);
    from = i + 1;
  }
  return ::testing::AssertionSuccess();
}

Event Sound(const char* name) {
  return {{"type", "sound"}, {"event", "start"}, {"name", name}};
}

class MapScenario : public AppTest {
 protected:
  // Stores the progress with a run of its own: the day is read when a screen starts.
  void StoreProgress(int day, const std::string& data) {
    ASSERT_EQ(RunScript(R"([
      {"until": {"type": "scene", "event": "activated", "name": "StartMenu"}, "timeout": 5},
      {"set_pref": {"key": "Intro", "int": 0}},
      {"set_pref": {"key": "CURRENT_LEVEL", "int": )" +
                            std::to_string(day) + R"(}},
      {"quit": true}
    ])",
                        {}, "trace.jsonl", data)
                  .status,
              kExitOk);
  }
  // From the menu, play, and on to the day; `extra` steps run once the map is there.
  std::vector<Event> PlayToTheDay(const std::string& data, const std::string& extra = "") {
    const RunResult r = RunScript(R"([
      {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
      {"tap": "PlayButton"},
      {"until": {"type": "scene", "event": "activated", "name": "Map"}, "timeout": 10},)" +
                                      extra + R"(
      {"until": {"type": "day", "event": "start"}, "timeout": 30}
    ])",
                                  {}, "trace.jsonl", data);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    return ParseTrace(ReadText(Path("trace.jsonl")));
  }
};

// The first visit: the greeting, the door and the roll-in, the map's introduction in its two
// lines, and the first day.
TEST_F(MapScenario, FirstVisitGreetsRollsInTellsTheJourneyAndOpensTheFirstDay) {
  const std::vector<Event> events = PlayToTheDay("data");
  std::vector<int> at;
  ASSERT_TRUE(InOrder(events,
                      {{{"type", "scene"}, {"event", "activated"}, {"to", "StartMenu"}},
                       Sound("hp-1"),
                       {{"type", "button"}, {"name", "PlayButton"}},
                       Sound("OpenDoor"),
                       {{"type", "scene"}, {"event", "activated"}, {"to", "Map"}},
                       {{"type", "cutscene"}, {"event", "start"}, {"kind", "intro"}},
                       Sound("hp-2"),
                       Sound("hp-3"),
                       {{"type", "cutscene"}, {"event", "end"}, {"kind", "intro"}},
                       {{"type", "scene"}, {"event", "activated"}, {"to", "PlayGround"}},
                       {{"type", "day"}, {"event", "start"}, {"day", 1}}},
                      &at));
  // The button fades (0.3 s), the door opens (0.5 s), Tumbo rolls in (1 s) and waits 0.4 s.
  EXPECT_GE(events[at[4]]["t"].get<double>() - events[at[2]]["t"].get<double>(), 2.2 - 0.05);
  // The introduction is told until the first day ends.
  EXPECT_LT(Find(events, {{"type", "pref"}, {"key", "Intro"}}), 0);
}

// After the seventh day the character walks from the first cafe to the second, then the day
// follows with no tap; the move seen to its end stores "Skip_level_8", so a retry of day 8
// does not move the cafe again.
TEST_F(MapScenario, TheMoveAfterTheSeventhDayGoesStraightOnToTheDay) {
  StoreProgress(7, "data");
  const std::vector<Event> events =
      PlayToTheDay("data", R"({"wait": 1.5}, {"tap": "Background"},)");
  std::vector<int> at;
  ASSERT_TRUE(
      InOrder(events,
              {{{"type", "scene"}, {"event", "activated"}, {"to", "Map"}},
               {{"type", "cutscene"}, {"event", "start"}, {"kind", "move"}, {"location", 0}},
               Sound("hp-22"),
               {{"type", "cutscene"}, {"event", "end"}, {"kind", "move"}},
               {{"type", "transition"}, {"event", "applied"}, {"target", "PlayGround"}},
               {{"type", "scene"}, {"event", "activated"}, {"to", "PlayGround"}},
               {{"type", "day"}, {"event", "start"}, {"day", 8}}},
              &at));
  const bool first_line = Find(events, Sound("hp-19")) >= 0 || Find(events, Sound("hp-20")) >= 0;
  EXPECT_TRUE(first_line) << "the move begins with hp-19 or hp-20";
  // The switch is asked for in the frame the lines end.
  EXPECT_EQ(events[at[4]]["frame"], events[at[3]]["frame"]);
  EXPECT_GE(Find(events, {{"type", "pref"}, {"key", "Skip_level_8"}, {"value", 1}}), 0);
}

// At the last of the four cafes the character says goodbye and the day follows; the farewell
// seen to its end stores "Outro" 0, so it is said once.
TEST_F(MapScenario, AtTheLastCafeTheFarewellPlaysAndTheDayFollows) {
  for (int day : {28, 35}) {
    SCOPED_TRACE(day);
    const std::string data = "data" + std::to_string(day);
    StoreProgress(day, data);
    const std::vector<Event> events = PlayToTheDay(data);
    EXPECT_TRUE(InOrder(
        events, {{{"type", "cutscene"}, {"event", "start"}, {"kind", "farewell"}, {"location", 3}},
                 Sound("hp-23"),
                 Sound("hp-24"),
                 {{"type", "cutscene"}, {"event", "end"}, {"kind", "farewell"}},
                 {{"type", "scene"}, {"event", "activated"}, {"to", "PlayGround"}},
                 {{"type", "day"}, {"event", "start"}, {"day", day + 1}}}));
    EXPECT_GE(Find(events, {{"type", "pref"}, {"key", "Outro"}, {"value", 0}}), 0);
  }
}

}  // namespace
}  // namespace app
