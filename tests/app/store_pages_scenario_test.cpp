#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

// This build is 0.1.0. Each run waits for the start menu's update check, which comes once the
// remote document is read on the service's own thread: a long timeout in game time, which a
// headless run passes in well under a second.
const char* kUntilChecked = R"(
  {"until": {"type": "store", "event": "update_check"}, "timeout": 300},
  {"wait": 0.5})";
const char* kCardCross = "ServiceContainer/ServiceCanvas/UpdateCard/Panel/Close";
const char* kGateCross = "ServiceContainer/ServiceCanvas/ParentalGate/Panel/Close";

class StorePagesScenario : public AppTest {
 protected:
  // A phone whose remote document names these versions.
  std::vector<std::string> Phone(const std::string& remote) {
    const std::string doc = Write("remote.json", remote);
    const std::string settings = Write("settings.json", R"({"first_scene_name": "StartMenu",
        "locale_text_format": "JsonSingleRoot", "remote_config_url": ")" +
                                                            doc + "\"}");
    return {"--platform", "android", "--settings", settings};
  }
  // The store events of a run, as "event:detail".
  std::vector<std::string> StoreEvents(const std::string& trace) const {
    std::vector<std::string> out;
    for (const Event& e : ParseTrace(ReadText(Path(trace))))
      if (e["type"] == "store")
        out.push_back(e["event"].get<std::string>() + ":" + e["detail"].get<std::string>());
    return out;
  }
  int Count(const std::string& trace, const std::string& type) const {
    int n = 0;
    for (const Event& e : ParseTrace(ReadText(Path(trace))))
      n += e["type"] == type;
    return n;
  }
  std::string Script(const std::string& steps = "", const std::string& before = "") {
    return "[" + before + kUntilChecked + steps + "]";
  }
};

TEST_F(StorePagesScenario, ANewerVersionShowsTheCardOnceADay) {
  const auto args = Phone(R"({"newest_version": "0.2", "lowest_supported_version": "0.1"})");
  const std::string close = std::string(R"(, {"tap": ")") + kCardCross + R"("}, {"frames": 2})";
  ASSERT_EQ(RunScript(Script(close), args, "first.jsonl").status, kExitOk);
  EXPECT_EQ(StoreEvents("first.jsonl"),
            (std::vector<std::string>{"update_check:newer", "card_shown:newer", "card_closed:"}));
  // The same day: not again.
  ASSERT_EQ(RunScript(Script(), args, "second.jsonl").status, kExitOk);
  EXPECT_EQ(StoreEvents("second.jsonl"), (std::vector<std::string>{"update_check:newer"}));
  // Shown on an earlier day: again.
  const std::string yesterday = R"({"set_pref": {"key": "AppUpdate:card_day", "int": 1}},)";
  ASSERT_EQ(RunScript(Script("", yesterday), args, "third.jsonl").status, kExitOk);
  EXPECT_EQ(StoreEvents("third.jsonl"),
            (std::vector<std::string>{"update_check:newer", "card_shown:newer"}));
  EXPECT_EQ(Count("third.jsonl", "open_url"), 0);
}

TEST_F(StorePagesScenario, AnUnsupportedVersionShowsTheCardEveryStartAndStillPlaysOffline) {
  const auto args = Phone(R"({"newest_version": "1.0", "lowest_supported_version": "0.9.1"})");
  ASSERT_EQ(RunScript(Script(), args, "first.jsonl").status, kExitOk);
  EXPECT_EQ(StoreEvents("first.jsonl"),
            (std::vector<std::string>{"update_check:required", "card_shown:required"}));
  // Offline the cached document still counts; the child closes the card and plays.
  auto offline = args;
  offline.push_back("--offline");
  const std::string play = std::string(R"(, {"tap": ")") + kCardCross + R"("}, {"frames": 2},
      {"tap": "PlayButton"},
      {"until": {"type": "transition", "event": "visible", "target": "Map"}, "timeout": 10})";
  const RunResult r = RunScript(Script(play), offline, "second.jsonl");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(
      StoreEvents("second.jsonl"),
      (std::vector<std::string>{"update_check:required", "card_shown:required", "card_closed:"}));
}

TEST_F(StorePagesScenario, ABadVersionChangesNothingButOneLine) {
  const auto args = Phone(R"({"newest_version": "0.2-beta", "lowest_supported_version": ""})");
  ASSERT_EQ(RunScript(Script(), args).status, kExitOk);
  EXPECT_EQ(StoreEvents("trace.jsonl"), (std::vector<std::string>{"update_check:none"}));
  int lines = 0;
  for (const Event& e : ParseTrace(ReadText(Path("trace.jsonl"))))
    lines +=
        e["type"] == "log" && e["text"].get<std::string>().find("0.2-beta") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// Every way out on the menu: the corner's button and the card's update button both bring the
// gate, and nothing opens while it is refused.
TEST_F(StorePagesScenario, TheGateComesBeforeTheCornerAndTheStorePage) {
  const auto args = Phone(R"({"newest_version": "0.2"})");
  const std::string steps = std::string(R"(,
      {"tap": "ServiceContainer/ServiceCanvas/UpdateCard/Panel/Update"},
      {"frames": 2},
      {"tap": ")") + kGateCross +
                            R"("}, {"frames": 2},
      {"tap": ")" + kCardCross +
                            R"("}, {"frames": 2},
      {"tap": "Canvas/SafeArea/Settings/SwitchesView/Switches/GrownUpsButton"},
      {"frames": 2},
      {"tap": ")" + kGateCross +
                            R"("}, {"frames": 2}
  )";
  const RunResult r = RunScript(Script(steps), args);
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(StoreEvents("trace.jsonl"),
            (std::vector<std::string>{"update_check:newer", "card_shown:newer", "card_closed:"}));
  EXPECT_EQ(Count("trace.jsonl", "open_url"), 0);
  int gates = 0;
  for (const Event& e : ParseTrace(ReadText(Path("trace.jsonl"))))
    gates += e["type"] == "sound" && e["event"] == "start" && e["name"] == "parental-gate";
  EXPECT_EQ(gates, 2);
}

}  // namespace
}  // namespace app
