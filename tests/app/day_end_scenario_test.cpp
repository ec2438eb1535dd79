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
// failed-day lines to end so that the panel takes touches again. Left alone, the first day
// waits for its tutorial's steps; these start on the second.
constexpr std::string_view kPlayDayTwo = R"(
    {"set_pref": {"key": "CURRENT_LEVEL", "int": 1}},)";
constexpr std::string_view kLoseTheDay = R"(
    {"until": {"type": "result"}, "timeout": 400},
    {"until": {"type": "sound", "event": "complete", "name": "uv-hp-47"}, "timeout": 20},
    {"frames": 2})";

// The second day lost three times in a row, each time retried from the results panel: every
// attempt is 15 s longer than the one before, up to 165 s for the fourth, because each loss
// stores one more failure; the day number itself is never stored by a loss.
TEST_F(DayEndScenario, EachLostAttemptMakesTheRetryFifteenSecondsLonger) {
  std::string script = "[" + std::string(kPlayDayTwo);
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
    EXPECT_EQ(d.stored.count("CURRENT_LEVEL"), 0u) << "a loss stores no day";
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
                                 {"fields", {{"message", "Level 2 lose"}}}}),
            3);

  platform::PrefsStore store(Path("data") + "/prefs.json");
  store.Load();
  EXPECT_EQ(store.GetInt("FAILED_TIMES_FOR_ROUND"), 3);
  EXPECT_EQ(store.GetInt("CURRENT_LEVEL", 0), 1);
}

// A lost second day, then the bot at the results panel: it retries (the retry lasts 135 s),
// wins, and goes on to day 3 by the next-day button. The win stores the next day number and
// clears the failure count, so day 3 is back to 120 s; the bank and the total hold the day's
// earnings.
TEST_F(DayEndScenario, AWinAfterALossStoresTheNextDayAndClearsTheFailures) {
  const RunResult r = RunScript("[" + std::string(kPlayDayTwo) + std::string(kLoseTheDay) + R"(,
    {"autoplay": {"skill": 1}},
    {"until": {"type": "day", "event": "start", "day": 3}, "timeout": 400}
  ])",
                                {"--first-scene", "PlayGround", "--seed", "4"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<Event> events = Trace();
  const std::vector<DayRecord> days = Days(events);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[0].result, "lose");
  EXPECT_EQ(days[0].stored.at("FAILED_TIMES_FOR_ROUND"), 1);
  EXPECT_EQ(days[0].stored.count("CURRENT_LEVEL"), 0u);

  const DayRecord& won = days[1];
  EXPECT_EQ(won.length, 135);
  ASSERT_EQ(won.result, "win");
  EXPECT_GT(won.earned, 45);
  EXPECT_EQ(won.stored.at("CURRENT_LEVEL"), 2);
  EXPECT_EQ(won.stored.at("FAILED_TIMES_FOR_ROUND"), 0);
  EXPECT_EQ(won.stored.at("BANK_MONEY"), won.earned);
  EXPECT_EQ(won.stored.at("TOTAL_MONEY"), won.earned);
  EXPECT_EQ(days[2].length, 120);

  const int lose = FindEvent(
      events,
      {{"type", "analytics"}, {"name", "Custom"}, {"fields", {{"message", "Level 2 lose"}}}});
  const int win = FindEvent(
      events,
      {{"type", "analytics"}, {"name", "Custom"}, {"fields", {{"message", "Level 2 win"}}}});
  EXPECT_GE(lose, 0);
  EXPECT_GT(win, lose);
  const int retry = FindEvent(events, {{"type", "button"}, {"name", "ResultRestartButton"}});
  const int next = FindEvent(events, {{"type", "button"}, {"name", "NextDayButton"}}, win);
  EXPECT_GE(retry, 0);
  EXPECT_GT(next, win) << "day 3 came from the results panel";
}

}  // namespace
}  // namespace app
