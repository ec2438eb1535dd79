#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_runner.h"
#include "app/trace.h"

namespace app {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// The program's whole run, in this process, with its output captured.
inline RunResult RunInProcess(const std::vector<std::string>& args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  RunResult r;
  r.status = RunApp(views, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// A scratch folder per test, and the program run in-process against it.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "/rcapp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(std::string_view name) const { return dir_ + "/" + std::string(name); }

  std::string Write(std::string_view name, std::string_view text) const {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  static RunResult Run(const std::vector<std::string>& args) { return RunInProcess(args); }

  // A headless run of `script` with its trace and stored preferences in the scratch folder.
  RunResult RunScript(std::string_view script, std::vector<std::string> extra = {},
                      std::string_view trace = "trace.jsonl", std::string_view data = "data") {
    std::vector<std::string> args = {"--headless", "--script",  Write("script.json", script),
                                     "--trace",    Path(trace), "--data-dir",
                                     Path(data)};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }

  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static std::vector<nlohmann::ordered_json> ParseTrace(const std::string& text) {
    std::vector<nlohmann::ordered_json> events;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      events.push_back(nlohmann::ordered_json::parse(line));
    return events;
  }

  // Every state each guest entered, in order, by the guest's name.
  static std::map<std::string, std::vector<std::string>> CustomerStates(
      const std::vector<nlohmann::ordered_json>& events) {
    std::map<std::string, std::vector<std::string>> states;
    for (const auto& e : events)
      if (e["type"] == "customer") states[e["name"]].push_back(e["state"]);
    return states;
  }

  std::string dir_;
};

// The index of the first trace event from `from` on with every field of `pattern`, or -1.
inline int Find(const std::vector<nlohmann::ordered_json>& events,
                const nlohmann::ordered_json& pattern, int from = 0) {
  for (int i = from; i < static_cast<int>(events.size()); ++i) {
    bool all = true;
    for (const auto& [key, value] : pattern.items())
      all = all && events[i].contains(key) && events[i][key] == value;
    if (all) return i;
  }
  return -1;
}

// Script steps (no brackets) that serve the seated first guest of the day as quickly as the cafe
// allows: its order, the dish from the bar (takeable half a second after it came), the
// clearing.
inline constexpr std::string_view kServeFirstGuest = R"(
    {"until": {"type": "customer", "name": "Customer 1", "state": "WAITING_WAITER"}, "timeout": 30},
    {"tap": "Cafe/Table 1"},
    {"until": {"type": "dish", "event": "on_bar", "customer": "Customer 1"}, "timeout": 30},
    {"wait": 0.6},
    {"tap": "Cafe/BarPlace 1"},
    {"until": {"type": "dish", "event": "taken", "customer": "Customer 1"}, "timeout": 30},
    {"tap": "Cafe/Table 1"},
    {"until": {"type": "customer", "name": "Customer 1", "state": "GOING_AWAY"}, "timeout": 30},
    {"tap": "Cafe/Table 1"},
    {"until": {"type": "table", "name": "Table 1", "state": "FREE"}, "timeout": 30})";

// The index of the first event from `from` on that has every field of `pattern`, or -1.
inline int FindEvent(const std::vector<nlohmann::ordered_json>& events,
                     const nlohmann::ordered_json& pattern, int from = 0) {
  for (int i = from; i < static_cast<int>(events.size()); ++i)
    if (EventMatches(events[i], pattern)) return i;
  return -1;
}

inline int CountEvents(const std::vector<nlohmann::ordered_json>& events,
                       const nlohmann::ordered_json& pattern) {
  int n = 0;
  for (const auto& e : events)
    n += EventMatches(e, pattern) ? 1 : 0;
  return n;
}

// One line, prefixed with the program's name: what a user sees on a bad start.
inline ::testing::AssertionResult IsOneLineProblem(const std::string& err) {
  if (err.rfind("rollercafe: ", 0) != 0 || err.empty() || err.back() != '\n' ||
      err.find('\n') != err.size() - 1)
    return ::testing::AssertionFailure() << "not a one-line message: \"" << err << "\"";
  return ::testing::AssertionSuccess();
}

}  // namespace app
