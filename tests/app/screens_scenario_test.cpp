/*
 * Drives the app with JSON step scripts and checks the trace that a run leaves behind. A test
 * passes steps to RunScript, requires kExitOk, parses the trace file and then looks for events
 * with FindEvent or walks the list itself. Tests about stored values use two runs under the same
 * data name, because a value written in one run is read when the next one starts, so the storing
 * run must come first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

class ScreensScenario : public AppTest {};

// A child's first minute: the sprite buttons, tapped as a finger would, walk every screen.
TEST_F(ScreensScenario, FreshStartPlaysIntoTheCafeAndBackThroughTheSpriteButtons) {
  // The catalog and menu buttons take two taps, the button and then its tick, and the trace marks
  // the accepted choice with the event "confirm". The first wait for PlayGround is the long one
  // because the map and its introduction come in between; the return from the catalog has no such
  // stop.
  const RunResult r = RunScript(R"([
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
    {"tap": "PlayButton"},
    {"until": {"type": "transition", "event": "visible", "target": "PlayGround"}, "timeout": 40},
    {"tap": "CatalogButton"},
    {"tap": "CatalogTick"},
    {"until": {"type": "transition", "event": "visible", "target": "Catalog"}, "timeout": 5},
    {"tap": "PlayButton"},
    {"until": {"type": "transition", "event": "visible", "target": "PlayGround"}, "timeout": 5},
    {"tap": "MenuButton"},
    {"tap": "MenuTick"},
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5}
  ])");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));

  // In order: the menu's play, the map's introduction (a fresh start), the cafe, the shop, back
  // to the cafe, and home.
  int at = 0;
  // A step lists only the fields that matter. The sound step, for example, leaves out the group
  // and volume that a traced sound also carries.
  const std::vector<Event> steps = {
      {{"type", "button"}, {"name", "PlayButton"}, {"kind", "Play"}},
      {{"type", "sound"}, {"event", "start"}, {"name", "OpenDoor"}},
      {{"type", "scene"}, {"event", "activated"}, {"from", "StartMenu"}, {"to", "Map"}},
      {{"type", "cutscene"}, {"event", "start"}, {"kind", "intro"}, {"location", 0}},
      {{"type", "cutscene"}, {"event", "end"}, {"kind", "intro"}, {"location", 0}},
      {{"type", "scene"}, {"event", "activated"}, {"from", "Map"}, {"to", "PlayGround"}},
      {{"type", "button"}, {"name", "CatalogButton"}, {"kind", "Catalog"}, {"event", "confirm"}},
      {{"type", "scene"}, {"event", "activated"}, {"from", "PlayGround"}, {"to", "Catalog"}},
      {{"type", "pref"}, {"key", "ROLLERS_LEVEL"}, {"value", 1}},
      {{"type", "button"}, {"name", "PlayButton"}, {"kind", "Play"}},
      {{"type", "scene"}, {"event", "activated"}, {"from", "Catalog"}, {"to", "PlayGround"}},
      {{"type", "button"}, {"name", "MenuButton"}, {"kind", "Menu"}, {"event", "confirm"}},
      {{"type", "scene"}, {"event", "activated"}, {"from", "PlayGround"}, {"to", "StartMenu"}},
  };
  for (const Event& step : steps) {
    // The search resumes one past the last match, which is what makes the list an ordered one. A
    // match at index 12 moves the next search to 13, so the two PlayButton steps need two separate
    // presses and one event cannot satisfy both.
    const int i = FindEvent(events, step, at);
    ASSERT_GE(i, 0) << "missing, in order: " << step.dump();
    at = i + 1;
  }
  // The click may come anywhere, so it is searched from the beginning, outside the ordered list.
  EXPECT_GE(FindEvent(events, {{"type", "sound"}, {"name", "Button - Click"}}), 0);
  EXPECT_EQ(ReadText(Path("trace.jsonl")).find("Click sound is not attached"), std::string::npos);
}

// The cutscene events name the cafe the character stood at when the cutscene began.
TEST_F(ScreensScenario, TheMapTracesItsCutscenesWithTheCafeTheyStartAt) {
  // Each row pairs the stored progress with the cutscene it must lead to: day 7 gives a "move" at
  // location 0, day 28 a "farewell" at location 3.
  const struct {
    int day, outro;
    const char* kind;
    int location;
  } cases[] = {{7, 1, "move", 0}, {28, 1, "farewell", 3}};
  for (const auto& c : cases) {
    // The day is read when a screen starts, so the progress is stored by a run before.
    const std::string data = "data" + std::to_string(c.day);
    // With Intro stored as 0, the first cutscene of the next run is the one under test and not the
    // introduction. The data name holds the day, "data7" or "data28", so one case's progress does
    // not reach the other.
    ASSERT_EQ(RunScript(R"([
      {"until": {"type": "scene", "event": "activated", "name": "StartMenu"}, "timeout": 5},
      {"set_pref": {"key": "Intro", "int": 0}},
      {"set_pref": {"key": "Outro", "int": )" +
                            std::to_string(c.outro) + R"(}},
      {"set_pref": {"key": "CURRENT_LEVEL", "int": )" +
                            std::to_string(c.day) + R"(}},
      {"quit": true}
    ])",
                        {}, "trace.jsonl", data)
                  .status,
              kExitOk);
    // This run must use the same data name as the storing run above, or it would begin as a fresh
    // start and play the introduction.
    const RunResult r = RunScript(R"([
      {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
      {"tap": "PlayButton"},
      {"until": {"type": "transition", "event": "visible", "target": "PlayGround"}, "timeout": 20}
    ])",
                                  {}, "trace.jsonl", data);
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
    const int start = FindEvent(events, {{"type", "cutscene"}, {"event", "start"}});
    // A missing event gives a negative index, so this has to stop the test before events[start] is
    // read.
    ASSERT_GE(start, 0) << "day " << c.day;
    EXPECT_EQ(events[start]["kind"], c.kind);
    EXPECT_EQ(events[start]["location"], c.location);
    // Searching from the start event pairs the end with this cutscene. A missing end is negative
    // and so fails the comparison below as well.
    const int end = FindEvent(events, {{"type", "cutscene"}, {"event", "end"}}, start);
    ASSERT_GT(end, start);
    EXPECT_EQ(events[end]["kind"], c.kind);
    EXPECT_EQ(events[end]["location"], c.location);
  }
}

// The storing run and the reading run leave the data name at its default, so they share one store.
// The second run sets nothing itself, which means the 90 and 250 in its money event can only come
// from what the first one kept.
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
  EXPECT_GE(FindEvent(events,
                      {{"type", "money"}, {"day", 0}, {"target", 0}, {"bank", 90}, {"total", 250}}),
            0);
}

// A child who taps a flag hears the greeting again in the new language; the language already
// spoken says nothing more.
TEST_F(ScreensScenario, ChoosingAnotherFlagGreetsInThatLanguage) {
  constexpr const char* kFlags =
      "Canvas/SafeArea/LanguageSettings/LanguageMenu/LanguagePanel/View/Content/";
  // The script waits for the first greeting to finish before it taps anything, so one greeting is
  // in the trace before the language menu is used. The waits after each flag leave time for a new
  // greeting to start.
  const RunResult r = RunScript(std::string(R"([
    {"until": {"type": "sound", "event": "complete", "name": "hp-1"}, "timeout": 20},
    {"tap": "Canvas/SafeArea/LanguageSettings/LangButton"},
    {"wait": 1},
    {"tap": ")") + kFlags + R"(English"},
    {"wait": 2},
    {"tap": ")" + kFlags + R"(Russian"},
    {"wait": 2}
  ])");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  std::vector<int> greetings;  // the language stored before each greeting
  // Stays at -1 until a language is stored, so a greeting heard before that would show up as -1
  // and fail the comparison.
  int language = -1;
  for (const Event& e : ParseTrace(ReadText(Path("trace.jsonl")))) {
    // The trace is walked in order, and a greeting takes the last language stored before it. This
    // is how a sound event, which names no language, gets tied to one.
    if (e["type"] == "pref" && e["key"] == "CurrentLanguage") language = e["value"];
    if (e["type"] == "sound" && e["event"] == "start" && e["name"] == "hp-1")
      greetings.push_back(language);
  }
  // The 10 belongs to the greeting at startup. The English tap adds no entry because that language
  // is already spoken, and the Russian tap adds the 30.
  EXPECT_EQ(greetings, (std::vector<int>{10, 30}));
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The menu's sound and music switches are kept across runs: switched off in one run, the next
// run starts silenced, so its first tap switches back on.
TEST_F(ScreensScenario, BothAudioSwitchesAreKeptForTheNextRun) {
  // The two keys run in opposite directions: the sound key holds a volume, where off is 0, while
  // the music key holds a muted flag, where off is 1.
  const struct {
    const char* name;
    const char* key;
    double off, on;
  } cases[] = {{"SoundSwitch", "KRYMainVolume", 0, 1}, {"MusicSwitch", "krygroupmutedMUSIC", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same single tap is used in both runs, so only the kept state can make the second run
    // store a different value.
    const std::string script = std::string(R"([
      {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
      {"wait": 1},
      {"tap": "Canvas/SafeArea/Settings/SwitchesView/Switches/)") +
                               c.name + R"("},
      {"wait": 0.5}
    ])";
    // Collects over both runs. For the sound switch the result must be 0 and then 1; if the state
    // were lost between runs, the second tap would switch off again and give 0 and 0.
    std::vector<double> stored;
    for (const char* run : {"first.jsonl", "second.jsonl"}) {
      // Each run writes its own trace, but both use the switch's data name, so the state carries
      // over from first to second and not from one switch to the other.
      const RunResult r = RunScript(script, {}, run, std::string("data-") + c.name);
      ASSERT_EQ(r.status, kExitOk) << r.err;
      for (const Event& e : ParseTrace(ReadText(Path(run))))
        if (e["type"] == "pref" && e["key"] == c.key) stored.push_back(e["value"].get<double>());
    }
    EXPECT_EQ(stored, (std::vector<double>{c.off, c.on}));
  }
}

}  // namespace
}  // namespace app
