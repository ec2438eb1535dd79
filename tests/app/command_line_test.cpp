/*
 * Checks how the program's arguments become options and how bad ones are reported. Parse runs the
 * parser alone, and its tests assert ok() before they read the options. Help, version and bad
 * input go through RunInProcess instead, which takes the arguments through the whole program and
 * gives back the exit status and the captured text a user would see.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

// The viewed text must outlive the result in case it keeps the views; string literals do, while a
// temporary string would not.
ParsedCommandLine Parse(std::vector<std::string_view> args) {
  return ParseCommandLine(args);
}

TEST(CommandLine, DefaultsWithoutArguments) {
  const ParsedCommandLine p = Parse({});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_FALSE(p.options.headless);
  EXPECT_DOUBLE_EQ(p.options.frame_time, 1.0 / 60.0);
  EXPECT_EQ(p.options.seed, 0u);
  EXPECT_FALSE(p.options.size.has_value());
  EXPECT_FALSE(p.options.safe_area.has_value());
  EXPECT_FALSE(p.options.autoplay.has_value());
}

TEST(CommandLine, AutoplaySkillIsOptional) {
  const ParsedCommandLine plain = Parse({"--autoplay"});
  ASSERT_TRUE(plain.ok()) << plain.error;
  // -1 is outside the 0 to 1 range of a skill, so an option left unset fails the comparison.
  EXPECT_FLOAT_EQ(plain.options.autoplay.value_or(-1), 0.7f);
  const ParsedCommandLine given = Parse({"--autoplay=0.25"});
  ASSERT_TRUE(given.ok()) << given.error;
  EXPECT_FLOAT_EQ(given.options.autoplay.value_or(-1), 0.25f);
}

TEST(CommandLine, ReadsEveryOption) {
  // Both spellings are mixed, a value as the next argument and a value after an equals sign. The
  // seed is 2^64 - 1, the largest 64-bit unsigned value, so parsing it through a signed type or a
  // double would not give it back. --frame-time is accepted here because --headless is present
  // too.
  const ParsedCommandLine p = Parse({"--headless",     "--script",     "s.json",
                                     "--trace=-",      "--seed",       "18446744073709551615",
                                     "--data-dir",     "/tmp/d",       "--frame-time",
                                     "0.02",           "--settings",   "x.json",
                                     "--lang",         "Russian",      "--fullscreen",
                                     "--size",         "1280x720",     "--safe-area=10,20,30,0",
                                     "--first-scene",  "Map",          "--offline",
                                     "--platform=ios", "--debug-graph"});
  ASSERT_TRUE(p.ok()) << p.error;
  const CommandLine& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script_path, "s.json");
  EXPECT_EQ(o.trace_path, "-");
  EXPECT_EQ(o.seed, 18446744073709551615u);
  EXPECT_EQ(o.data_dir, "/tmp/d");
  EXPECT_DOUBLE_EQ(o.frame_time, 0.02);
  EXPECT_EQ(o.settings_path, "x.json");
  EXPECT_EQ(o.lang, "Russian");
  EXPECT_EQ(o.first_scene, "Map");
  EXPECT_TRUE(o.offline);
  EXPECT_EQ(o.platform, "ios");
  EXPECT_TRUE(o.debug_graph);
  EXPECT_TRUE(o.fullscreen);
  ASSERT_TRUE(o.size.has_value());
  EXPECT_EQ(o.size->width, 1280);
  EXPECT_EQ(o.size->height, 720);
  ASSERT_TRUE(o.safe_area.has_value());
  // The four numbers are left, top, right and bottom; a zero inset is valid, unlike a zero width
  // in --size.
  EXPECT_EQ(o.safe_area->left, 10);
  EXPECT_EQ(o.safe_area->top, 20);
  EXPECT_EQ(o.safe_area->right, 30);
  EXPECT_EQ(o.safe_area->bottom, 0);
}

TEST(CommandLine, HelpAndVersionExitCleanly) {
  RunResult help = RunInProcess({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_NE(help.out.find("--safe-area"), std::string::npos);

  RunResult version = RunInProcess({"--version"});
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(version.out.rfind("rollercafe ", 0), 0u) << version.out;
  EXPECT_EQ(version.err, "");
}

struct BadCase {
  std::vector<std::string> args;
  std::string names;  // part of the message
};

TEST(CommandLine, BadInputExitsWithTwoAndSaysWhy) {
  // Some values pass a careless parser: strtoull would wrap -1 to a huge seed, and nan compares
  // false with both ends of a range, so a check for below or above lets it through. The seed of
  // twenty nines is past 2^64 - 1.
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"stray"}, "unknown option stray"},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "12ab"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "99999999999999999999"}, "--seed"},
      {{"--headless", "--frame-time", "0"}, "--frame-time"},
      {{"--headless", "--frame-time", "nan"}, "--frame-time"},
      {{"--headless", "--frame-time", "fast"}, "--frame-time"},
      {{"--frame-time", "0.1"}, "--frame-time needs --headless"},
      {{"--size", "800"}, "--size"},
      {{"--size", "0x600"}, "--size"},
      {{"--size", "800x600x2"}, "--size"},
      {{"--safe-area", "1,2,3"}, "--safe-area"},
      {{"--safe-area", "1,2,-3,4"}, "--safe-area"},
      {{"--lang", "Klingon"}, "Klingon"},
      {{"--lang", "None"}, "--lang"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--offline=1"}, "--offline takes no value"},
      {{"--platform", "windows"}, "--platform needs android or ios"},
      {{"--platform"}, "--platform needs a value"},
      {{"--data-dir="}, "--data-dir needs a value"},
      {{"--autoplay=1.5"}, "--autoplay needs a skill from 0 to 1"},
      {{"--autoplay=-0.1"}, "--autoplay"},
      {{"--autoplay=nan"}, "--autoplay"},
      {{"--autoplay="}, "--autoplay"},
      {{"--first-scene="}, "--first-scene needs a value"},
      {{"--settings", "/nonexistent/settings.json"}, "/nonexistent/settings.json"},
      {{"--headless", "--script", "/nonexistent/script.json"}, "/nonexistent/script.json"},
      {{"--headless", "--trace", "/nonexistent/dir/trace.jsonl"}, "/nonexistent/dir/trace.jsonl"},
  };
  for (const BadCase& c : cases) {
    std::string joined;
    for (const auto& a : c.args)
      joined += a + " ";
    // Names the arguments in a failure below; the checks are EXPECT, so one failed case does not
    // stop the others.
    SCOPED_TRACE(joined);
    const RunResult r = RunInProcess(c.args);
    EXPECT_EQ(r.status, kExitBadInput);
    EXPECT_TRUE(IsOneLineProblem(r.err));
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace app
