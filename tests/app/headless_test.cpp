/*
 * Runs the program without a window on small JSON scripts and checks what each run leaves behind:
 * exit status, error text, the line-by-line trace and the stored preferences. A typical test
 * passes a script to RunScript, parses the trace into events and looks them up with Find, which
 * compares them with a partial pattern through Matches. Starting the next search just past the
 * last hit turns Find into a check of order. Runs within a test that name no other data directory
 * share one, so a later run sees what an earlier one stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "platform/core/prefs.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

// One step object with neither brackets nor a trailing comma, so that tests can splice it into a
// larger array. It names no timeout and so relies on the default one.
constexpr const char* kStartMenuActivated =
    R"({"until": {"type": "scene", "event": "activated", "name": "StartMenu"}})";

// Every step kind once, after the start menu is up.
const std::string kFullScript = std::string("[") + kStartMenuActivated + R"(,
  {"wait": 0.25},
  {"set_pref": {"key": "Coins", "int": 7}},
  {"set_pref": {"key": "Volume", "float": 0.1}},
  {"set_pref": {"key": "Name", "string": "Bunny"}},
  {"app_pause": true},
  {"wait": 0.5},
  {"app_pause": false},
  {"frames": 3},
  {"app_focus": false},
  {"key": "Escape"},
  {"app_focus": true},
  {"quit": true}
])";

// The pattern is partial: fields it does not name are ignored, and an empty pattern matches any
// event. A field of the pattern that the event lacks counts as a mismatch. Converting the event's
// value to plain json puts both sides in the same type, so the key order inside nested objects
// does not matter.
bool Matches(const Event& event, const nlohmann::json& pattern) {
  for (auto& [key, value] : pattern.items())
    if (!event.contains(key) || nlohmann::json(event[key]) != value) return false;
  return true;
}

// Index of the first event at or after `from` with all of `pattern`'s fields; -1 if none.
int Find(const std::vector<Event>& events, const nlohmann::json& pattern, int from = 0) {
  // The cast keeps the comparison signed. A start index past the last event, as when the previous
  // hit was the last one, skips the loop and gives -1.
  for (int i = from; i < static_cast<int>(events.size()); ++i)
    if (Matches(events[i], pattern)) return i;
  return -1;
}

class Headless : public AppTest {};

TEST_F(Headless, ScriptRunsEveryStepAndTracesItInOrder) {
  const RunResult r = RunScript(kFullScript);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string text = ReadText(Path("trace.jsonl"));
  const std::vector<Event> events = ParseTrace(text);
  ASSERT_FALSE(events.empty());

  // Several events may share a frame, so frame numbers may repeat but must not go back.
  int64_t last_frame = 0;
  for (const Event& e : events) {
    // The four steps of the iterator below need at least four fields, hence an assertion that
    // stops the test. The order of keys can be checked at all because Event is an ordered_json,
    // which keeps them as they were written.
    ASSERT_GE(e.size(), 4u) << e.dump();
    auto it = e.begin();
    EXPECT_EQ(it.key(), "frame");
    EXPECT_EQ((++it).key(), "t");
    EXPECT_EQ((++it).key(), "rt");
    EXPECT_EQ((++it).key(), "type");
    EXPECT_GE(e["frame"].get<int64_t>(), last_frame) << e.dump();
    last_frame = e["frame"].get<int64_t>();
  }

  // The positions in this list are used again below: 8 is the pause, 10 the resume, 12 the loss of
  // focus and 13 its return. An entry added or removed before them shifts those numbers.
  const std::vector<nlohmann::json> expected = {
      {{"type", "scene"}, {"event", "activated"}, {"name", "InitScene"}},
      {{"type", "scene"}, {"event", "loaded"}, {"name", "InitScene"}},
      {{"type", "scene"}, {"event", "unloaded"}, {"name", "InitScene"}},
      {{"type", "scene"}, {"event", "activated"}, {"name", "StartMenu"}},
      {{"type", "scene"}, {"event", "loaded"}, {"name", "StartMenu"}},
      {{"type", "pref"}, {"key", "Coins"}, {"value", 7}},
      {{"type", "pref"}, {"key", "Volume"}, {"value", 0.1}},
      {{"type", "pref"}, {"key", "Name"}, {"value", "Bunny"}},
      {{"type", "app"}, {"event", "pause"}},
      {{"type", "pause"}, {"paused", true}},
      {{"type", "app"}, {"event", "resume"}},
      {{"type", "pause"}, {"paused", false}},
      {{"type", "app"}, {"event", "unfocus"}},
      {{"type", "app"}, {"event", "focus"}},
      {{"type", "app"}, {"event", "quit"}},
  };
  std::vector<int> at;
  for (const auto& pattern : expected) {
    // Starting one past the previous hit enforces the order while letting unrelated events lie in
    // between. The assertion after it stops the test on a miss, so the lookups by position below
    // have all their indices.
    const int i = Find(events, pattern, at.empty() ? 0 : at.back() + 1);
    ASSERT_GE(i, 0) << "missing, or out of order: " << pattern.dump() << "\n" << text;
    at.push_back(i);
  }
  // A float preference prints as written, not as its widened double.
  EXPECT_NE(text.find(R"("key":"Volume","value":0.1})"), std::string::npos);

  // Half a second of 1/60 s frames while paused: the real clock moves, game time stands still.
  const Event& pause = events[at[8]];
  const Event& resume = events[at[10]];
  EXPECT_EQ(resume["frame"].get<int>() - pause["frame"].get<int>(), 30);
  EXPECT_DOUBLE_EQ(resume["t"].get<double>(), pause["t"].get<double>());
  EXPECT_NEAR(resume["rt"].get<double>() - pause["rt"].get<double>(), 0.5, 1e-6);
  // Three frames, then a key press is seen in exactly one more.
  const Event& unfocus = events[at[12]];
  const Event& focus = events[at[13]];
  EXPECT_EQ(unfocus["frame"].get<int>() - resume["frame"].get<int>(), 3);
  EXPECT_EQ(focus["frame"].get<int>() - unfocus["frame"].get<int>(), 1);
}

// Each run gets its own data directory; with a shared one the second run would start from the
// preferences the first had saved, and its trace could differ for that reason alone.
TEST_F(Headless, SameScriptAndSeedGiveTheSameBytes) {
  ASSERT_EQ(RunScript(kFullScript, {"--seed", "42"}, "a.jsonl", "data-a").status, 0);
  ASSERT_EQ(RunScript(kFullScript, {"--seed", "42"}, "b.jsonl", "data-b").status, 0);
  const std::string a = ReadText(Path("a.jsonl"));
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, ReadText(Path("b.jsonl")));

  // "-" writes the same trace to standard output.
  const RunResult r = Run({"--headless", "--script", Path("script.json"), "--trace", "-", "--seed",
                           "42", "--data-dir", Path("data-c")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, a);
}

// Both runs use the same data directory but set different keys. The first leaves Coins and the
// language, the second sets Name alone, so finding all three at the end proves a load followed by
// a full save.
TEST_F(Headless, StoredPreferencesAreSavedAtTheEndAndReloadNextRun) {
  // No quit step: the end of the script saves on its own.
  ASSERT_EQ(RunScript(R"([{"set_pref": {"key": "Coins", "int": 12}}, {"frames": 1}])",
                      {"--lang", "Russian"})
                .status,
            0);
  const std::vector<Event> first = ParseTrace(ReadText(Path("trace.jsonl")));
  // The language is stored before anything boots.
  const int lang = Find(first, {{"type", "pref"}, {"key", "CurrentLanguage"}, {"value", 30}});
  ASSERT_GE(lang, 0);
  EXPECT_EQ(first[lang]["frame"], 0);

  // The second run saves the whole store, so what the first wrote survives only if it loaded.
  ASSERT_EQ(RunScript(R"([{"set_pref": {"key": "Name", "string": "Fox"}}])").status, 0);
  // Reads the file with the program's own store class instead of trusting the trace, which shows
  // that a value was set but not that it reached the disk.
  platform::PrefsStore store(Path("data") + "/prefs.json");
  store.Load();
  EXPECT_EQ(store.GetInt("Coins"), 12);
  EXPECT_EQ(store.GetInt("CurrentLanguage"), 30);
  EXPECT_EQ(store.GetString("Name"), "Fox");
}

// The stored JSON breaks off in the middle of an entry and cannot be parsed. The run must still
// end with status 0, name the file in a warning and leave the damaged copy under the .bad name.
TEST_F(Headless, DamagedStoreIsReportedInTheTraceAndKeptAside) {
  std::filesystem::create_directories(Path("data"));
  Write("data/prefs.json", "{\"format\": 1, \"prefs\": [{\"key\": ");
  ASSERT_EQ(RunScript(R"([{"frames": 5}])").status, 0);
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
  const int warning = Find(events, {{"type", "log"}, {"level", "warning"}});
  ASSERT_GE(warning, 0);
  EXPECT_NE(events[warning]["text"].get<std::string>().find("prefs.json"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(Path("data") + "/prefs.json.bad"));
  // The first scene event is the start scene's: the engine's untitled scene is not news.
  const int scene = Find(events, {{"type", "scene"}});
  ASSERT_GE(scene, 0);
  EXPECT_EQ(events[scene]["name"], "InitScene");
}

// Naming InitScene as the first scene makes the start scene lead to itself, so a second load of it
// proves that the file was used. With the built-in settings StartMenu would follow, and its name
// must not occur anywhere in the raw trace.
TEST_F(Headless, SettingsFileReplacesTheBuiltInOnes) {
  const std::string settings =
      Write("settings.json", R"({"first_scene_name": "InitScene", "scene_loader_debug": false})");
  const RunResult r = RunScript(R"([{"wait": 1.5}])", {"--settings", settings});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = ReadText(Path("trace.jsonl"));
  const std::vector<Event> events = ParseTrace(text);
  const nlohmann::json init_loaded = {
      {"type", "scene"}, {"event", "loaded"}, {"name", "InitScene"}};
  const int first = Find(events, init_loaded);
  ASSERT_GE(first, 0) << text;
  EXPECT_GE(Find(events, init_loaded, first + 1), 0) << "no second InitScene\n" << text;
  EXPECT_EQ(text.find("StartMenu"), std::string::npos) << text;
  EXPECT_EQ(text.find("Switch to scene"), std::string::npos) << text;
}

// The shipped settings keep their debug channels quiet (the others follow the build type).
TEST_F(Headless, ShippedSettingsKeepTheirDebugChannelsOff) {
  // Switching scenes once the menu is up gives the scene loader something to report; without that,
  // silence in the log would prove little.
  const RunResult r = RunScript(std::string("[") + kStartMenuActivated + R"(,
    {"switch_scene": "StartMenu"},
    {"until": {"type": "transition", "event": "completed"}, "timeout": 3}
  ])");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
  // Makes sure the switch really ran to its end before the absence of messages is taken as a
  // result.
  ASSERT_GE(Find(events, {{"type", "transition"}, {"event", "completed"}}), 0);
  for (const Event& e : events) {
    if (e["type"] != "log" || e["level"] != "info") continue;
    const std::string text = e["text"];
    // rfind with position 0 can match just at the start of the text, so this is a prefix test: a
    // message that mentions the channel further on does not fail it.
    EXPECT_NE(text.rfind("KRY SceneLoader", 0), 0u) << text;
    EXPECT_NE(text.rfind("KRY Audio", 0), 0u) << text;
  }
}

// A quarter of a second per frame covers game time in few frames: one second takes 4 of them
// instead of 60.
TEST_F(Headless, WithoutScriptRunsBrieflyAndEnds) {
  const RunResult r = Run({"--headless", "--trace", Path("trace.jsonl"), "--data-dir", Path("data"),
                           "--frame-time", "0.25"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
  EXPECT_GE(Find(events, {{"type", "scene"}, {"event", "activated"}, {"name", "StartMenu"}}), 0);
}

// A trace to the null device is not written, so its events are not built; until steps still
// see theirs.
TEST_F(Headless, ATraceToTheNullDeviceStillServesUntilSteps) {
  // The pair shows that the step really looks at events. An event that comes lets the run end with
  // 0, while one that does not come must time out after half a second; a step that passed or
  // failed regardless would break one of the two.
  for (const bool reached : {true, false}) {
    SCOPED_TRACE(reached);
    const std::string until =
        reached ? kStartMenuActivated
                : R"({"until": {"type": "scene", "event": "activated", "name": "Nowhere"},)"
                  R"( "timeout": 0.5})";
    const std::string script = Write("null.json", "[" + until + R"(, {"quit": true}])");
    const RunResult r =
        Run({"--headless", "--script", script, "--trace", "/dev/null", "--data-dir", Path("data")});
    EXPECT_EQ(r.status, reached ? 0 : kExitStepFailed) << r.err;
  }
}

// One script and a fragment that its error message must contain, shared by the two tables of
// failing scripts below.
struct ScriptCase {
  std::string script;
  std::string names;  // part of the message
};

// These scripts are refused as a whole before anything runs, even where the first step is good: in
// the case with the stray 5, the valid wait must not leave a trace. Steps are counted from 1 in
// the messages.
TEST_F(Headless, ScriptsThatAreNotUnderstoodExitWithTwo) {
  const ScriptCase cases[] = {
      {"", "not valid JSON"},
      {"[{\"wait\": 1}", "not valid JSON"},
      {R"({"wait": 1})", "array"},
      {R"([{"wait": 1}, 5])", "step 2 is not an object"},
      {R"([{"swipe": [10, 20]}])", "step 1 is not a known step"},
      {R"([{}])", "step 1 is not a known step"},
      {R"([{"wait": 1, "frames": 2}])", "names two steps"},
      {R"([{"wait": 1, "timeout": 2}])", "\"timeout\""},
      // A long step is quoted only in part.
      {R"([{"swipe": ")" + std::string(5000, 'x') + R"("}])", "xxx\u2026\n"},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.script);
    const RunResult r = RunScript(c.script);
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_TRUE(IsOneLineProblem(r.err));
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    // Bounds the message in bytes, which the case with 5000 letters would far exceed if the step
    // were quoted in full.
    EXPECT_LT(r.err.size(), 300u);
    EXPECT_FALSE(std::filesystem::exists(Path("trace.jsonl"))) << "ran anyway";
  }
}

// Here the script's form is accepted and the failure comes when the step is carried out, hence the
// other exit status. Among the limits tried, 3000000000 is above the largest 32-bit int,
// 2147483647, and 1e300 is far above the largest float, about 3.4e38. A set_pref step needs a
// non-empty key and exactly one value, an int, a float or a string: none, two or a bool fail.
TEST_F(Headless, StepsThatCannotBeCarriedOutExitWithThree) {
  const ScriptCase cases[] = {
      {R"([{"until": {"type": "scene", "name": "Nowhere"}, "timeout": 0.5}])",
       "step 1 (until) no event matching"},
      // Events from before the step began do not count.
      {std::string(R"([{"wait": 1.5}, )") +
           R"({"until": {"type": "scene", "name": "StartMenu"}, "timeout": 0.5}])",
       "step 2 (until)"},
      {R"([{"until": {"type": "scene"}, "timeout": -1}])", "\"timeout\""},
      {R"([{"until": {}}])", "step 1 (until)"},
      {R"([{"until": "StartMenu"}])", "step 1 (until)"},
      {R"([{"wait": "soon"}])", "step 1 (wait)"},
      {R"([{"wait": -1}])", "step 1 (wait)"},
      {R"([{"frames": 1.5}])", "step 1 (frames)"},
      {R"([{"frames": -2}])", "step 1 (frames)"},
      {R"([{"key": "Banana"}])", "step 1 (key)"},
      {R"([{"key": 27}])", "step 1 (key)"},
      {R"([{"app_pause": 1}])", "step 1 (app_pause)"},
      {R"([{"app_focus": "yes"}])", "step 1 (app_focus)"},
      {R"([{"set_pref": {"key": "A"}}])", "step 1 (set_pref)"},
      {R"([{"set_pref": {"key": "", "int": 1}}])", "step 1 (set_pref)"},
      {R"([{"set_pref": {"key": "A", "int": 1.5}}])", "\"int\""},
      {R"([{"set_pref": {"key": "A", "int": 3000000000}}])", "\"int\""},
      {R"([{"set_pref": {"key": "A", "int": 18446744073709551615}}])", "\"int\""},
      {R"([{"set_pref": {"key": "A", "float": "x"}}])", "\"float\""},
      {R"([{"set_pref": {"key": "A", "float": 1e300}}])", "\"float\""},
      {R"([{"set_pref": {"key": "A", "string": 3}}])", "\"string\""},
      {R"([{"set_pref": {"key": "A", "bool": true}}])", "step 1 (set_pref)"},
      {R"([{"set_pref": {"key": "A", "int": 1, "float": 2}}])", "step 1 (set_pref)"},
      {R"([{"frames": 1}, {"quit": false}])", "step 2 (quit)"},
      {R"([{"heap": 1}])", "step 1 (heap)"},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.script);
    const RunResult r = RunScript(c.script);
    EXPECT_EQ(r.status, kExitStepFailed);
    EXPECT_TRUE(IsOneLineProblem(r.err));
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
  }
}

// Zero would mean the figure came from an allocator the program does not use (glibc's own
// counters under the address sanitizer, say).
TEST_F(Headless, HeapStepReportsTheHeapAndResidentSizeInUse) {
  // Waiting for the menu first means its objects are already allocated when the figures are taken.
  ASSERT_EQ(RunScript(std::string("[") + kStartMenuActivated + R"(, {"heap": true}])").status, 0);
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
  const int i = Find(events, {{"type", "heap"}});
  ASSERT_GE(i, 0);
  // The menu's scene objects alone take more than this.
  EXPECT_GT(events[i]["in_use"].get<uint64_t>(), 100'000u) << events[i].dump();
  // Half leaves room for memory that is allocated but not resident, since pages count as resident
  // only once they are touched.
  EXPECT_GE(events[i]["rss"].get<uint64_t>(), events[i]["in_use"].get<uint64_t>() / 2);
}

TEST_F(Headless, FailedRunKeepsTheTraceUpToTheFailure) {
  const RunResult r = RunScript(std::string("[") + kStartMenuActivated + R"(, {"key": "Banana"}])");
  EXPECT_EQ(r.status, kExitStepFailed);
  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
  // The script waits for the menu's activation, and its loaded event comes after that. Finding it
  // shows that the trace also keeps what followed the last step that succeeded.
  EXPECT_GE(Find(events, {{"type", "scene"}, {"event", "loaded"}, {"name", "StartMenu"}}), 0);
}

}  // namespace
}  // namespace app
