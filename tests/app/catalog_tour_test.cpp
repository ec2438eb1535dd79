/*
 * Runs the whole program headless from the Catalog scene with a chosen bank stored beforehand,
 * then judges it by the trace and, after a purchase, by the preferences left on disk. The
 * fixture's scratch folder links the steps: StartWithBank writes the preferences the run starts
 * from, and Trace reads what the run recorded. The bank therefore has to be written before
 * RunScript, and Trace called after it.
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

class CatalogTour : public AppTest {
 protected:
  void StartWithBank(int bank) {
    // An output stream does not create missing folders and Write does not check for failure, so
    // without this the bank would be lost silently. The folder is RunScript's default data folder.
    std::filesystem::create_directories(Path("data"));
    Write("data/prefs.json", R"({"format": 1, "prefs": [{"key": "BANK_MONEY", "int": )" +
                                 std::to_string(bank) + "}]}");
  }
  std::vector<Event> Trace() { return ParseTrace(ReadText(Path("trace.jsonl"))); }
};

// With 120 in the bank the tour walks a child through buying the first table and back to the
// cafe, where the bought third table takes the first guest; taps the tour does not ask for, or
// that come while a hint fades, change nothing.
TEST_F(CatalogTour, ATableIsBoughtThroughTheTourAndTheRestIsKept) {
  StartWithBank(120);
  // TabTables and BuyButton are each tapped twice: the first tap comes too early, as a hint has
  // just appeared or is changing, and the repeat after the wait is the one that counts.
  const RunResult r = RunScript(R"([
    {"until": {"type": "catalog", "event": "tour", "step": 0}, "timeout": 5},
    {"tap": "Book/Tabs/TabTables"},
    {"wait": 1.2},
    {"tap": "Book/Tabs/TabChairs"},
    {"tap": "Book/Tabs/TabTables"},
    {"tap": "Book/PageTables/Item1/BuyButton"},
    {"until": {"type": "catalog", "event": "tour", "step": 1}, "timeout": 2},
    {"wait": 1.1},
    {"tap": "Book/PageTables/Item1/BuyButton"},
    {"until": {"type": "catalog", "event": "tour", "step": 2}, "timeout": 2},
    {"wait": 1.1},
    {"tap": "PlayButton"},
    {"until": {"type": "scene", "event": "activated", "name": "PlayGround"}, "timeout": 5},
    {"until": {"type": "customer", "name": "Customer 1", "state": "WAITING_TABLE"}, "timeout": 30},
    {"tap": "Customers/Customer 1"},
    {"tap": "Cafe/Table 3"},
    {"wait": 1}
  ])",
                                {"--first-scene", "Catalog"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();

  EXPECT_EQ(CountEvents(events, {{"type", "catalog"}, {"event", "page"}}), 1)
      << "neither the tap during the first hint nor the other tab turned a page";
  EXPECT_EQ(CountEvents(events, {{"type", "catalog"}, {"event", "page"}, {"index", 1}}), 1);
  EXPECT_EQ(CountEvents(events, {{"type", "catalog"}, {"event", "buy"}}), 1)
      << "the buy tap during the hint change was ignored";
  // The price of 100 leaves 20 of the 120; the stored bank below must agree.
  EXPECT_GE(FindEvent(events, {{"type", "catalog"},
                               {"event", "buy"},
                               {"upgrade", "TABLE"},
                               {"level", 1},
                               {"price", 100},
                               {"bank", 20}}),
            0);
  EXPECT_GE(FindEvent(events, {{"type", "catalog"}, {"event", "tour"}, {"step", 3}}), 0)
      << "the purchase did not end the tour";

  const int cafe =
      FindEvent(events, {{"type", "scene"}, {"event", "activated"}, {"name", "PlayGround"}});
  // FindEvent starts at the index it is given, so going on with -1 would read before the first
  // event.
  ASSERT_GE(cafe, 0);
  EXPECT_GE(FindEvent(events, {{"type", "table"}, {"name", "Table 3"}, {"state", "BUSY"}}, cafe), 0)
      << "the third table stands in the next day's cafe";

  platform::PrefsStore store(Path("data") + "/prefs.json");
  store.Load();
  EXPECT_EQ(store.GetInt("TABLE_LEVEL"), 1);
  EXPECT_EQ(store.GetInt("BANK_MONEY"), 20);
  // The default of 1 tells a stored 0 from a key that was not stored at all.
  EXPECT_EQ(store.GetInt("catalog_tutorial", 1), 0);
}

TEST_F(CatalogTour, WithoutTheTourOnlyANewPageRustlesAndTooLittleMoneyIsRefused) {
  StartWithBank(70);
  const RunResult r = RunScript(R"([
    {"until": {"type": "transition", "event": "visible", "target": "Catalog"}, "timeout": 5},
    {"tap": "Book/Tabs/TabSkates"},
    {"tap": "Book/Tabs/TabChairs"},
    {"wait": 0.6},
    {"tap": "Book/PageChairs/Item1/BuyButton"}
  ])",
                                {"--first-scene", "Catalog"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  EXPECT_EQ(CountEvents(events, {{"type", "catalog"}, {"event", "tour"}}), 0);
  // Two tabs are tapped but one sound starts: TabChairs turns to page 2, while TabSkates makes no
  // sound.
  EXPECT_EQ(CountEvents(events, {{"type", "sound"}, {"event", "start"}, {"name", "Page - Turn"}}),
            1);
  EXPECT_EQ(CountEvents(events, {{"type", "catalog"}, {"event", "page"}, {"index", 2}}), 1);
  EXPECT_GE(FindEvent(events, {{"type", "catalog"},
                               {"event", "refused"},
                               {"upgrade", "CHAIR"},
                               {"level", 0},
                               {"price", 80},
                               {"bank", 70}}),
            0);
}

}  // namespace
}  // namespace app
