#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

class GuestVisitScenario : public AppTest {
 protected:
  std::vector<Event> Trace() { return ParseTrace(ReadText(Path("trace.jsonl"))); }
};

// The first guest of the first day, served by taps on it, its table and the bar place, from
// the door to the cleared table (a dish on the bar can be taken half a second after it came),
// whose coins then fly to the register.
TEST_F(GuestVisitScenario, OneGuestIsSeatedServedPaysAndTheTableIsCleared) {
  const RunResult r = RunScript(std::string(R"([
    {"until": {"type": "customer", "name": "Customer 1", "state": "WAITING_TABLE"}, "timeout": 30},
    {"tap": "Customers/Customer 1"},
    {"tap": "Cafe/Table 1"},)") + std::string(kServeFirstGuest) +
                                    R"(, {"wait": 3}])",
                                {"--first-scene", "PlayGround"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  EXPECT_EQ(CustomerStates(events)["Customer 1"],
            (std::vector<std::string>{"COMMING_IN", "WAITING_TABLE", "MOVING", "CHOOSING",
                                      "WAITING_WAITER", "WAITING_ORDER", "EATING", "GOING_AWAY"}));
  std::vector<std::string> dish;
  int paid = 0;
  for (const Event& e : events) {
    if (e["type"] == "dish" && e.value("customer", "") == "Customer 1") dish.push_back(e["event"]);
    if (e["type"] == "table" && e["name"] == "Table 1")
      paid = std::max(paid, e["money"].get<int>());
  }
  EXPECT_EQ(dish, (std::vector<std::string>{"ordered", "cooked", "on_bar", "taken", "served",
                                            "eaten", "cleared"}));
  EXPECT_GT(paid, 0) << "the guest left money on the table";
  int earned = 0;
  for (const Event& e : events)
    if (e["type"] == "money") earned = e["day"];
  EXPECT_EQ(earned, paid) << "the waiter brought it to the register";
  int bursts = 0, clinks = 0;
  for (const Event& e : events) {
    if (e["type"] == "coins" && e["table"] == "Table 1" && e["coins"].get<int>() > 0) ++bursts;
    if (e["type"] == "sound" && e["event"] == "start" &&
        e["name"].get<std::string>().starts_with("CoinDrop_"))
      ++clinks;
  }
  EXPECT_EQ(bursts, 1) << "the cleared table's coins burst out";
  EXPECT_GT(clinks, 0) << "and land in the register";
}

}  // namespace
}  // namespace app
