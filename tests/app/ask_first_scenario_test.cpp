/*
 * Plays one scripted day headless, once plain and once with calm motion, and taps the buttons that
 * would end it. The script only produces a trace; Check then walks that trace forward, starting
 * most searches at the event found before, so the order of questions and answers is tested as well
 * as their presence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

// Check is a void member, so a failed ASSERT leaves only Check and the loop still makes its second
// run.
class AskFirstScenario : public AppTest {
 protected:
  void Check(const RunResult& r, const std::string& trace);
};

// A pattern for FindEvent and CountEvents, naming just the fields that have to match.
Event Press(const char* name, const char* event) {
  return {{"type", "button"}, {"name", name}, {"event", event}};
}

// The cafe's home, again and book buttons throw the running day away: each asks first, and only
// its tick goes on. Waiting, tapping elsewhere and tapping the button again all say no. Calm
// motion (the button grows without a wobble) changes none of it.
TEST_F(AskFirstScenario, TheDaysButtonsAskAndOnlyTheirTickGoesOn) {
  // Each run has its own trace and data folder, so the calm run does not start from preferences
  // the plain one stored.
  for (const int calm : {0, 1}) {
    SCOPED_TRACE(calm ? "calm motion" : "plain");
    const std::string trace = calm ? "calm.jsonl" : "trace.jsonl";
    // The 3.5 seconds after MenuButton outlast the 3 seconds a question stays open. The later
    // waits of 0.5 are shorter, so there it is the next tap that answers, not the clock.
    Check(RunScript(R"([
    {"set_pref": {"key": "AssistCalmMotion", "int": )" +
                        std::to_string(calm) + R"(}},
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
    {"switch_scene": "PlayGround"},
    {"until": {"type": "day", "event": "ready"}, "timeout": 20},
    {"tap": "MenuButton"},
    {"wait": 3.5},
    {"tap": "RestartButton"},
    {"wait": 0.5},
    {"tap": "Cafe/Wastebasket"},
    {"wait": 0.5},
    {"tap": "CatalogButton"},
    {"wait": 0.5},
    {"tap": "CatalogButton"},
    {"wait": 1},
    {"tap": "RestartButton"},
    {"wait": 0.5},
    {"tap": "RestartTick"},
    {"until": {"type": "scene", "event": "activated", "name": "PlayGround"}, "timeout": 5}
  ])",
                    {}, trace, calm ? "calm-data" : "data"),
          trace);
  }
}

void AskFirstScenario::Check(const RunResult& r, const std::string& trace) {
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = ParseTrace(ReadText(Path(trace)));

  const int menu_ask = FindEvent(events, Press("MenuButton", "ask"));
  ASSERT_GE(menu_ask, 0);
  EXPECT_GE(FindEvent(events, {{"type", "sound"}, {"event", "start"}, {"name", "ask-menu"}}), 0)
      << "a voice says what the button will do";
  const int menu_no = FindEvent(events, Press("MenuButton", "cancel"), menu_ask);
  ASSERT_GE(menu_no, 0) << "waiting says no";
  // A question asked at 10.0 has to be cancelled between 12.95 and 13.05.
  EXPECT_NEAR(events[menu_no]["t"].get<double>() - events[menu_ask]["t"].get<double>(), 3.0, 0.05);

  const int restart_ask = FindEvent(events, Press("RestartButton", "ask"), menu_no);
  const int restart_no = FindEvent(events, Press("RestartButton", "cancel"), restart_ask);
  ASSERT_GE(restart_no, 0) << "a tap elsewhere says no";
  // The tap that cancels is not swallowed: it also sends the waiter to the wastebasket.
  EXPECT_GE(FindEvent(events, {{"type", "waiter"}, {"event", "move"}, {"target", "Wastebasket"}},
                      restart_ask),
            0)
      << "and does what it does";

  const int book_ask = FindEvent(events, Press("CatalogButton", "ask"), restart_no);
  const int book_no = FindEvent(events, Press("CatalogButton", "cancel"), book_ask);
  ASSERT_GE(book_no, 0) << "the button tapped again says no";
  const int again = FindEvent(events, Press("RestartButton", "ask"), book_no);
  ASSERT_GE(again, 0);
  // Counted over the whole trace, so a second tap that cancelled and then asked anew would give 2.
  EXPECT_EQ(CountEvents(events, Press("CatalogButton", "ask")), 1)
      << "the second tap did not ask again";

  // Until the tick, no scene was left, and no press went through without its question.
  for (int i = menu_ask; i < again; ++i) {
    // The type is tested first because event is not a field of every trace entry, and reading a
    // missing key of a const json is undefined.
    EXPECT_FALSE(events[i]["type"] == "scene" && events[i]["event"] == "activated") << i;
    EXPECT_FALSE(events[i]["type"] == "button" && !events[i].contains("event")) << i;
  }
  const int yes = FindEvent(events, Press("RestartButton", "confirm"), again);
  ASSERT_GE(yes, 0);
  // From PlayGround to PlayGround is the day's scene replaced by itself; searching from the
  // confirm leaves out the script's first entry into it.
  EXPECT_GE(
      FindEvent(
          events,
          {{"type", "scene"}, {"event", "activated"}, {"from", "PlayGround"}, {"to", "PlayGround"}},
          yes),
      0)
      << "the tick starts the day again";
}

}  // namespace
}  // namespace app
