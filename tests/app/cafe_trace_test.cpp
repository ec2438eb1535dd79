#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

class CafeTrace : public AppTest {};

// Taps reach the cafe's objects by their stable names, and the waiter's and tables' events
// come out in the trace.
TEST_F(CafeTrace, TappedTablesSendTheWaiterAndTheTraceSaysSo) {
  const RunResult r = RunScript(R"([
    {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 5},
    {"switch_scene": "PlayGround"},
    {"until": {"type": "transition", "event": "visible", "target": "PlayGround"}, "timeout": 10},
    {"tap": "Cafe/Table 2"},
    {"tap": "Cafe/Table 1"},
    {"until": {"type": "waiter", "event": "arrive"}, "timeout": 5},
    {"tap": "Cafe/Wastebasket"},
    {"until": {"type": "waiter", "event": "arrive", "target": "Wastebasket"}, "timeout": 5}
  ])");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  std::vector<Event> waiter;
  for (const Event& e : ParseTrace(ReadText(Path("trace.jsonl")))) {
    if (e["type"] == "waiter") waiter.push_back(e);
    // Ours only: the frame's other channels have their own say on a desktop run.
    if (e["type"] == "log" && e["text"].get<std::string>().starts_with("KRY Game")) {
      EXPECT_EQ(e["level"], "info") << e["text"];
    }
  }
  ASSERT_EQ(waiter.size(), 5u);
  EXPECT_EQ(waiter[0]["event"], "move");
  EXPECT_EQ(waiter[0]["target"], "Table 2");
  EXPECT_GT(waiter[0]["length"].get<double>(), 1.0);
  EXPECT_EQ(waiter[1]["event"], "ignored");
  EXPECT_EQ(waiter[1]["target"], "Table 1");
  EXPECT_EQ(waiter[2]["event"], "arrive");
  EXPECT_EQ(waiter[2]["target"], "Table 2");
  EXPECT_EQ(waiter[3]["target"], "Wastebasket");
  EXPECT_EQ(waiter[4]["event"], "arrive");
}

}  // namespace
}  // namespace app
