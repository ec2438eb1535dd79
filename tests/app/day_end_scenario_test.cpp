#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "platform/core/prefs.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

// What one cafe day left in the trace: from its `day` start to the next day's start.
struct DayRecord {
  double length = 0;          // the day's own length, from its start event
  double clock_seconds = -1;  // from the start panel's end to the clock's end
  std::string result;         // win, lose, or empty while still running
  int earned = -1;
  std::map<std::string, int> stored;  // the last value of every key stored that day
};

std::vector<DayRecord> Days(const std::vector<Event>& events) {
  std::vector<DayRecord> days;
  double ready = -1;
  for (const Event& e : events) {
    const bool day = e["type"] == "day";
    if (day && e["event"] == "start") {
      days.emplace_back().length = e["length"].get<double>();
      continue;
    }
    if (days.empty()) continue;
    DayRecord& d = days.back();
    if (day && e["event"] == "ready") ready = e["t"].get<double>();
    if (day && e["event"] == "over") {
      d.result = e["result"].get<std::string>();
      d.earned = e["earned"].get<int>();
    }
    if (e["type"] == "clock" && e["event"] == "over" && ready >= 0)
      d.clock_seconds = e["t"].get<double>() - ready;
    if (e["type"] == "pref" && e["value"].is_number_integer())
      d.stored[e["key"].get<std::string>()] = e["value"].get<int>();
  }
  return days;
}

class DayEndScenario : public AppTest {
 protected:
  std::vector<Event> Trace() { return ParseTrace(ReadText(Path("trace.jsonl"))); }
};

// Steps (no brackets) that wait for the results panel of a day nobody plays, and for its
// failed-day lines to end so that the panel takes touches again.
constexpr std::string_view kLoseTheDay = R"(
    {"until": {"type": "result"}, "timeout": 400},
    {"until": {"type": "sound", "event": "complete", "name": "uv-hp-47"}, "timeout": 20},
    {"frames": 2})";

// The first day lost three times in a row, each time retried from the results panel: every
// attempt is 15 s longer than the one before, up to 165 s for the fourth, because each loss
// stores one more failure; the day number itself is never stored by a loss.
TEST_F(DayEndScenario, EachLostAttemptMakesTheRetryFifteenSecondsLonger) {
  std::string script = "[";
  for (int i = 0; i < 3; ++i)
    script += std::string(kLoseTheDay) + R"(,
    {"tap": "ResultButtons/ResultRestartButton"},)";
  script += R"(
    {"until": {"type": "clock", "event": "over"}, "timeout": 400}
  ])";
  const RunResult r = RunScript(script, {"--first-scene", "PlayGround"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  const std::vector<DayRecord> days = Days(events);
  ASSERT_EQ(days.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("attempt " + std::to_string(i + 1));
    const DayRecord& d = days[i];
    EXPECT_EQ(d.length, 120 + 15 * i);
    EXPECT_NEAR(d.clock_seconds, 120 + 15 * i, 0.05) << "the clock ran for the whole length";
    EXPECT_EQ(d.stored.count("CURRENT_LEVEL"), 0u);
    if (i == 3) {
      EXPECT_EQ(d.result, "") << "the run ends with the fourth attempt's clock";
      continue;
    }
    EXPECT_EQ(d.result, "lose");
    EXPECT_EQ(d.earned, 0);
    EXPECT_EQ(d.stored.at("FAILED_TIMES_FOR_ROUND"), i + 1);
    EXPECT_EQ(d.stored.at("BANK_MONEY"), 0);
    EXPECT_EQ(d.stored.at("TOTAL_MONEY"), 0);
  }
  EXPECT_EQ(days[0].stored.at("Intro"), 0) << "the first finished day clears the map's intro";
  EXPECT_EQ(CountEvents(events,
                        {{"type", "button"}, {"name", "ResultRestartButton"}, {"kind", "Restart"}}),
            3);
  EXPECT_EQ(CountEvents(events, {{"type", "analytics"},
                                 {"name", "Custom"},
                                 {"fields", {{"message", "Level 1 lose"}}}}),
            3);

  for (const Event& e : events)
    if (e["type"] == "customer") {
      EXPECT_EQ(e["pair"], "") << "the first day has no pairs: " << e.dump();
    }

  platform::PrefsStore store(Path("data") + "/prefs.json");
  store.Load();
  EXPECT_EQ(store.GetInt("FAILED_TIMES_FOR_ROUND"), 3);
  EXPECT_EQ(store.GetInt("CURRENT_LEVEL", 0), 0);
}

// From day 11 on, guests keep coming while nobody is seated, and about a quarter of the
// arrivals are pairs: the two come in together, each naming the other.
TEST_F(DayEndScenario, TheEleventhDayBringsPairs) {
  const RunResult r = RunScript(R"([
    {"set_pref": {"key": "CURRENT_LEVEL", "int": 10}},
    {"until": {"type": "clock", "event": "over"}, "timeout": 200}
  ])",
                                {"--first-scene", "PlayGround"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  ASSERT_GE(FindEvent(events, {{"type", "day"}, {"event", "start"}, {"day", 11}, {"target", 145}}),
            0);
  std::map<std::string, std::pair<std::string, int>> arrivals;  // name: pair, frame
  for (const Event& e : events)
    if (e["type"] == "customer" && e["state"] == "COMMING_IN")
      arrivals.try_emplace(e["name"].get<std::string>(), e["pair"].get<std::string>(),
                           e["frame"].get<int>());
  int paired = 0;
  for (const auto& [name, arrival] : arrivals) {
    const auto& [partner, frame] = arrival;
    if (partner.empty()) continue;
    ++paired;
    ASSERT_EQ(arrivals.count(partner), 1u) << name;
    EXPECT_EQ(arrivals[partner].first, name);
    EXPECT_EQ(arrivals[partner].second, frame) << name << " and " << partner << " come together";
  }
  EXPECT_GE(arrivals.size(), 10u) << "arrivals go on after the longer interval";
  EXPECT_GE(paired, 2);
  EXPECT_LE(paired * 2, static_cast<int>(arrivals.size()));
}

}  // namespace
}  // namespace app
