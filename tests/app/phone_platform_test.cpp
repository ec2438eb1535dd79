/*
 * Runs the app through one scene switch and checks where its screen views end up: in the trace on
 * both platforms, and also in one file per analytics back end when the platform is android. The
 * names from the trace and from each file go into vectors that are compared whole, so a lost,
 * doubled or reordered view fails the test. The android test has to fill the data folder and write
 * its settings before it starts the run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

// The switch waits until the menu is fully visible, because a request made while another
// transition runs is refused.
const char* kSwitchScript = R"([
  {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
  {"switch_scene": "PlayGround"},
  {"until": {"type": "transition", "event": "visible", "target": "PlayGround"}, "timeout": 10}
])";

class PhonePlatform : public AppTest {
 protected:
  std::vector<std::string> ScreenViewsInTrace() const {
    std::vector<std::string> names;
    // The type is tested first because operator[] on a const JSON object requires the key to
    // exist, and events of other types may have no "name" or "fields".
    for (const Event& e : ParseTrace(ReadText(Path("trace.jsonl"))))
      if (e["type"] == "analytics" && e["name"] == "LogScreen")
        names.push_back(e["fields"]["message"].get<std::string>());
    return names;
  }
  std::vector<Event> Lines(const std::string& file) const {
    return ParseTrace(ReadText(Path("data/" + file)));
  }
};

// The fetch itself runs on its own thread and may end after this short run; the services'
// tests cover it.
TEST_F(PhonePlatform, APhoneWritesEachBackEndsEventsToItsOwnFile) {
  // The earlier run's values: every screen view is collected.
  std::filesystem::create_directories(Path("data"));
  Write("data/remote-config.json", "{\"\u0421uttingScreenViewEvent\": 1}");
  const std::string fresh = Write("fresh.json", R"({"KRYAdsDepthLevel": {"first": 1}})");
  const std::string settings = Write("settings.json", R"({"first_scene_name": "StartMenu",
      "locale_text_format": "JsonSingleRoot", "remote_config_url": ")" +
                                                          fresh + "\"}");

  const RunResult r = RunScript(kSwitchScript, {"--platform", "android", "--settings", settings});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  // The cafe adds the day's number as a screen of its own.
  const std::vector<std::string> expected{"InitScene", "StartMenu", "PlayGround", "1"};
  EXPECT_EQ(ScreenViewsInTrace(), expected);

  std::vector<std::string> mobile, engine;
  for (const Event& e : Lines("analytics-mobile.jsonl")) {
    ASSERT_EQ(e["event"], "screen_view") << e.dump();
    EXPECT_EQ(e["params"]["screen_class"], "game.scene");
    mobile.push_back(e["params"]["screen_name"]);
  }
  for (const Event& e : Lines("analytics-engine.jsonl")) {
    ASSERT_EQ(e["event"], "LogScreen") << e.dump();
    engine.push_back(e["data"]["screen"]);
  }
  EXPECT_EQ(mobile, expected);
  EXPECT_EQ(engine, expected);
}

TEST_F(PhonePlatform, TheDesktopTracesEventsButWritesNoEventFiles) {
  const RunResult r = RunScript(kSwitchScript);
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(ScreenViewsInTrace(),
            (std::vector<std::string>{"InitScene", "StartMenu", "PlayGround", "1"}));
  EXPECT_FALSE(std::filesystem::exists(Path("data/analytics-mobile.jsonl")));
  EXPECT_FALSE(std::filesystem::exists(Path("data/analytics-engine.jsonl")));
  EXPECT_FALSE(std::filesystem::exists(Path("data/remote-config.json")));
}

}  // namespace
}  // namespace app
