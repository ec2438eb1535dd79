/*
 * Checks that PrefsStore keeps a player's values through saving, loading, damaged files, failed
 * writes and sudden death of the process. Most file tests follow one path: write a file through a
 * store or by hand, load it into a fresh store, then compare the values, the log and the files
 * left in the folder. Damaged files are expected to move to ".bad" names, and a failed save must
 * leave the earlier file untouched. The last test forks a child that saves without pause and kills
 * it again and again.
 */
#include "platform/core/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/event_channel.h"
#include "platform/core/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PrefsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string;
    // afterwards it holds the real folder name.
    std::string pattern = testing::TempDir() + "prefs_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.json").string();
  }
  void TearDown() override {
    std::error_code ec;
    // A test may leave the folder without write permission, and its contents could not be deleted
    // then. Errors go to `ec`, so cleaning up never throws.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(PrefsFileTest, SavedValuesLoadBackExactly) {
  const std::vector<int32_t> ints = {0, -1, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()};
  // The hard cases for a text format: fractions with no exact decimal form, negative zero, the
  // smallest denormal, and the infinities, for which JSON has no number.
  const std::vector<float> floats = {0.1f,
                                     1.f / 3.f,
                                     -0.f,
                                     123456.789f,
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  // The string with a nul inside is given its length of 10, since a plain literal would end at the
  // nul. The last one looks like an entry of the file itself and must stay plain text.
  const std::vector<std::string> strings = {"",
                                            "say \"hi\" \\ back\\slash",
                                            "two\nlines\r\n\ttabbed",
                                            "caf\u00e9 \u732b \u0645\u0642\u0647\u0649 \U0001F370",
                                            std::string("nul\0inside", 10),
                                            R"({"key":"fake","int":1})"};
  PrefsStore out(path_);
  for (size_t i = 0; i < ints.size(); ++i)
    out.SetInt("int " + std::to_string(i), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i)
    out.SetFloat("float " + std::to_string(i), floats[i]);
  // NaN is kept out of the list because its bit pattern need not survive; isnan checks it below.
  out.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  // Awkward text as keys too: each string is stored under a key made from it.
  for (const std::string& s : strings)
    out.SetString("key " + s, s);

  LogCapture log;
  ASSERT_TRUE(out.Save());
  EXPECT_FALSE(out.dirty());
  EXPECT_FALSE(fs::exists(path_ + ".tmp"));

  PrefsStore in(path_);
  in.SetInt("stale", 1);  // loading replaces, it does not merge
  in.Load();
  EXPECT_TRUE(log.entries().empty());
  EXPECT_FALSE(in.dirty());
  EXPECT_EQ(in.size(), out.size());
  EXPECT_FALSE(in.HasKey("stale"));
  // The default of 7 is not among the saved values, so a lost key cannot pass as a correct one.
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(in.GetInt("int " + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i) {
    SCOPED_TRACE(floats[i]);
    // Bits are compared because -0.f == 0.f is true, and a lost sign would go unnoticed.
    EXPECT_EQ(std::bit_cast<uint32_t>(in.GetFloat("float " + std::to_string(i), 7.f)),
              std::bit_cast<uint32_t>(floats[i]));
  }
  EXPECT_TRUE(std::isnan(in.GetFloat("nan")));
  for (const std::string& s : strings)
    EXPECT_EQ(in.GetString("key " + s, "default"), s);
}

TEST_F(PrefsFileTest, InvalidUtf8IsSavedReplacedRatherThanLosingTheStore) {
  PrefsStore out(path_);
  out.SetString("name", "bad \xff byte");
  out.SetInt("coins", 12);
  LogCapture log;
  ASSERT_TRUE(out.Save());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "name"));
  // Only the invalid byte turns into U+FFFD; the text around it and the other key come back
  // unchanged.
  PrefsStore in(path_);
  in.Load();
  EXPECT_EQ(in.GetString("name"), "bad \uFFFD byte");
  EXPECT_EQ(in.GetInt("coins"), 12);
}

// The type is part of a stored value: no getter converts, so the int 5 read as a float gives the
// caller's default, not 5.0.
TEST(PrefsStoreTest, ReadingAKeyAsAnotherTypeGivesTheDefault) {
  PrefsStore s;
  s.SetInt("i", 5);
  s.SetFloat("f", 0.5f);
  s.SetString("s", "text");
  for (const char* key : {"f", "s", "missing"})
    EXPECT_EQ(s.GetInt(key, -3), -3) << key;
  for (const char* key : {"i", "s", "missing"})
    EXPECT_EQ(s.GetFloat(key, 2.5f), 2.5f) << key;
  for (const char* key : {"i", "f", "missing"})
    EXPECT_EQ(s.GetString(key, "def"), "def") << key;
  EXPECT_EQ(s.GetInt("i"), 5);

  // One value per key: a write of another type replaces it.
  s.SetString("i", "now text");
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(s.GetInt("i", -3), -3);
  EXPECT_EQ(s.GetString("i"), "now text");
}

TEST(PrefsStoreTest, WritesAreObservedAndTrackedUntilSaved) {
  PrefsStore s;  // in memory: Save writes nothing and succeeds
  std::vector<std::pair<std::string, PrefsStore::Value>> seen;
  EventChannel events;
  s.PublishWritesOn(&events);
  events.Subscribe<PrefWritten>([&](const PrefWritten& w) { seen.emplace_back(w.key, w.value); });
  EXPECT_FALSE(s.dirty());
  s.SetInt("a", 1);
  s.SetFloat("b", 2.f);
  s.SetString("c", "3");
  EXPECT_TRUE(s.dirty());
  EXPECT_TRUE(s.Save());
  EXPECT_FALSE(s.dirty());

  s.SetInt("a", 1);  // same value: still observed, but nothing new to save
  EXPECT_FALSE(s.dirty());
  s.DeleteKey("missing");
  EXPECT_FALSE(s.dirty());
  // Removing a key that exists is a change to save, unlike removing the missing one above.
  s.DeleteKey("a");
  EXPECT_TRUE(s.dirty());
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_TRUE(s.Save());
  s.DeleteAll();
  EXPECT_TRUE(s.dirty());
  EXPECT_EQ(s.size(), 0u);

  // The second write of "a" is listed although it changed nothing, and the variants must match in
  // type as well as value.
  const std::vector<std::pair<std::string, PrefsStore::Value>> expected = {
      {"a", int32_t{1}}, {"b", 2.f}, {"c", std::string("3")}, {"a", int32_t{1}}};
  EXPECT_EQ(seen, expected);  // deletes are not writes
}

// This is the state of a first run, so it must stay silent and must not produce a ".bad" file.
TEST_F(PrefsFileTest, MissingFileIsAnEmptyStoreWithoutWarning) {
  LogCapture log;
  PrefsStore s(path_);
  s.Load();
  EXPECT_EQ(s.size(), 0u);
  EXPECT_TRUE(log.entries().empty());
  EXPECT_FALSE(fs::exists(path_ + ".bad"));
}

TEST_F(PrefsFileTest, HandWrittenFileWithLooseNumbersIsAccepted) {
  // Covers what a person may write and Save might not: an unknown field, an integer for a float,
  // an infinity as text, and a key given twice, where the later entry wins even with another type.
  WriteBytes(path_, R"({"note":"edited","format":1,"prefs":[
    {"key":"f","float":2}, {"key":"i","int":-7}, {"key":"down","float":"-inf"},
    {"key":"dup","int":1}, {"key":"dup","string":"last wins"}]})");
  LogCapture log;
  PrefsStore s(path_);
  s.Load();
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(s.GetFloat("f"), 2.f);
  EXPECT_EQ(s.GetInt("i"), -7);
  EXPECT_EQ(s.GetFloat("down"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.GetString("dup"), "last wins");
}

TEST_F(PrefsFileTest, BadFileGivesDefaultsAWarningAndIsKeptAside) {
  PrefsStore good(path_);
  for (int i = 0; i < 20; ++i)
    good.SetString("key" + std::to_string(i), "value");
  ASSERT_TRUE(good.Save());
  // A real saved file, cut in half below to make the truncated case.
  const std::string saved = ReadBytes(path_);

  // Damage to the file as a whole, from which no entry is taken even if one could be read, as in
  // "array at top". The garbage text is given a length because it starts with a nul.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"garbage bytes", std::string("\x00\xff\xfe{ garbage \x01", 15)},
      {"truncated", saved.substr(0, saved.size() / 2)},
      {"array at top", R"([{"key":"a","int":1}])"},
      {"no format", R"({"prefs":[]})"},
      {"newer format", R"({"format":2,"prefs":[]})"},
      {"prefs not a list", R"({"format":1,"prefs":{"a":1}})"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    WriteBytes(path_, bytes);
    // Both files are rewritten in each round, so the move from ".bad" to ".bad.1" is checked
    // afresh whatever the round before left.
    WriteBytes(path_ + ".bad", "an older bad file");
    LogCapture log;
    PrefsStore s(path_);
    // A failed load must also drop what the store held before it.
    s.SetInt("before", 1);
    s.Load();
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.GetInt("a", 42), 42);
    // An ASSERT, because the next check reads entries()[0] for its message.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, path_)) << log.entries()[0].text;
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(ReadBytes(path_ + ".bad"), bytes);
    EXPECT_EQ(ReadBytes(path_ + ".bad.1"), "an older bad file") << "the earlier one is kept";
  }
}

TEST_F(PrefsFileTest, ABadEntryCostsOnlyItselfAndTheFileStaysUntilTheNextSave) {
  // A child at day 11 with 2,000 in total, and one damaged entry beside them.
  const std::string good = R"({"key":"CURRENT_LEVEL","int":11},{"key":"TOTAL_MONEY","int":2000},)"
                           R"({"key":"volume","float":0.5},{"key":"name","string":"Ann"})";
  // Each entry is valid JSON but not a valid preference. 2147483648 is one more than an int32_t
  // can hold, and 1e300 is beyond the largest float.
  const struct {
    const char* name;
    std::string entry;
  } cases[] = {
      {"int of true", R"({"key":"bad","int":true})"},
      {"int of a fraction", R"({"key":"bad","int":1.5})"},
      {"int out of range", R"({"key":"bad","int":2147483648})"},
      {"int far below range", R"({"key":"bad","int":-1e12})"},
      {"int of an object", R"({"key":"bad","int":{}})"},
      {"int of null", R"({"key":"bad","int":null})"},
      {"int holding text", R"({"key":"bad","int":"1"})"},
      {"float holding a bool", R"({"key":"bad","float":true})"},
      {"float out of range", R"({"key":"bad","float":1e300})"},
      {"string holding a number", R"({"key":"bad","string":1})"},
      {"no key", R"({"int":1})"},
      {"number as key", R"({"key":3,"int":1})"},
      {"no value", R"({"key":"bad"})"},
      {"two kinds of value", R"({"key":"bad","int":1,"string":"1"})"},
      {"not an object", R"(5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from an empty folder, so that a ".bad" file from the previous case cannot satisfy the
    // check below.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The four good entries have indexes 0 to 3, so the bad one is entry 4, the number expected in
    // the log.
    const std::string bytes = R"({"format":1,"prefs":[)" + good + "," + c.entry + "]}";
    WriteBytes(path_, bytes);
    LogCapture log;
    PrefsStore s(path_);
    s.Load();
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(s.GetInt("CURRENT_LEVEL"), 11);
    EXPECT_EQ(s.GetInt("TOTAL_MONEY"), 2000);
    EXPECT_EQ(s.GetFloat("volume"), 0.5f);
    EXPECT_EQ(s.GetString("name"), "Ann");
    EXPECT_FALSE(s.HasKey("bad"));
    // One line names the entry, one sums up; both name the file.
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "entry 4")) << log.entries()[0].text;
    // Entries without a usable text key cannot be named, so for them the index alone is checked.
    if (c.entry.find("\"key\":\"bad\"") != std::string::npos) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "'bad'")) << log.entries()[0].text;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, path_), 2);
    EXPECT_EQ(ReadBytes(path_), bytes) << "whole on disk until the next save";
    EXPECT_EQ(ReadBytes(path_ + ".bad"), bytes) << "the damaged original is kept";

    ASSERT_TRUE(s.Save()) << "what was kept is written even with no change";
    PrefsStore back(path_);
    // Loading without a warning shows that the save replaced the damaged file with a good one.
    LogCapture quiet;
    back.Load();
    EXPECT_TRUE(quiet.entries().empty());
    EXPECT_EQ(back.size(), 4u);
    EXPECT_EQ(back.GetInt("TOTAL_MONEY"), 2000);
  }
}

TEST_F(PrefsFileTest, WholeNumbersWrittenWithAPointReadAsIntegers) {
  // The form of the number does not matter, its value does: 345.0 and -2e3 are whole and in range,
  // 2147483647.0 is the largest int32_t, and 2147483648.0 is one too many.
  WriteBytes(path_, R"({"format":1,"prefs":[{"key":"a","int":345.0},{"key":"b","int":-2e3},)"
                    R"({"key":"c","int":2147483647.0},{"key":"d","int":2147483648.0}]})");
  LogCapture log;
  PrefsStore s(path_);
  s.Load();
  EXPECT_EQ(s.GetInt("a"), 345);
  EXPECT_EQ(s.GetInt("b"), -2000);
  EXPECT_EQ(s.GetInt("c"), 2147483647);
  EXPECT_FALSE(s.HasKey("d"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'d'"));
}

TEST_F(PrefsFileTest, AtMostFiveDamagedStoresAreKept) {
  // Each load moves the damaged file to ".bad" and shifts the older ones up a number. After rounds
  // 0 to 6, ".bad" holds 6, ".bad.1" to ".bad.4" hold 5 down to 2, and 0 and 1 are gone.
  for (int i = 0; i < 7; ++i) {
    WriteBytes(path_, "damaged " + std::to_string(i));
    LogCapture log;
    PrefsStore s(path_);
    s.Load();
  }
  EXPECT_EQ(ReadBytes(path_ + ".bad"), "damaged 6");
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(ReadBytes(path_ + ".bad." + std::to_string(n)), "damaged " + std::to_string(6 - n));
  EXPECT_FALSE(fs::exists(path_ + ".bad.5"));
  // Five files in all also means that nothing is left under the store's own name.
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_))
    ++files;
  EXPECT_EQ(files, 5u);
}

TEST_F(PrefsFileTest, AStoreUnchangedSinceItsFileWasReadOrWrittenIsNotWrittenAgain) {
  // Every save replaces the file by a rename, so a new inode means it was written.
  const auto inode = [&] {
    struct stat st {};
    // Returns 0 for a missing file, which the comparisons below would show as a difference.
    return ::stat(path_.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  PrefsStore s(path_);
  s.SetInt("day", 3);
  ASSERT_TRUE(s.Save());
  const ino_t written = inode();
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(inode(), written);
  s.SetInt("day", 3);  // the same value is no change
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(inode(), written);

  // A store filled by Load counts as equal to its file, so saving it right away must not write
  // either.
  PrefsStore loaded(path_);
  loaded.Load();
  ASSERT_TRUE(loaded.Save());
  EXPECT_EQ(inode(), written);
  loaded.SetInt("day", 4);
  ASSERT_TRUE(loaded.Save());
  // The new file exists beside the old one until the rename, so the two cannot share an inode
  // number.
  EXPECT_NE(inode(), written);

  // A file that could not be read is no copy of the store: the next save writes.
  WriteBytes(path_, "{ not json");
  // The load gives an empty store and moves the bad file away. Although nothing was set, the save
  // must put a regular file back.
  PrefsStore fresh(path_);
  LogCapture log;
  fresh.Load();
  ASSERT_TRUE(fresh.Save());
  EXPECT_TRUE(fs::is_regular_file(path_));
}

TEST_F(PrefsFileTest, SaveCreatesMissingFoldersAndReportsOnesItCannot) {
  const std::string deep = (dir_ / "a" / "b" / "prefs.json").string();
  PrefsStore s(deep);
  s.SetInt("k", 3);
  ASSERT_TRUE(s.Save());
  PrefsStore back(deep);
  back.Load();
  EXPECT_EQ(back.GetInt("k"), 3);

  // A plain file stands where a folder is needed, so creating "sub" below it fails for root too,
  // which a permission bit would not ensure.
  WriteBytes(dir_ / "file", "x");
  LogCapture log;
  PrefsStore blocked((dir_ / "file" / "sub" / "prefs.json").string());
  blocked.SetInt("k", 3);
  EXPECT_FALSE(blocked.Save());
  EXPECT_TRUE(blocked.dirty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, blocked.path()));
}

// Each fault makes one save fail. The store must stay dirty, log one error, keep the old file byte
// for byte, and save normally once the fault is undone.
TEST_F(PrefsFileTest, FailedSaveReportsAndLeavesTheOldFile) {
  struct Fault {
    const char* name;
    std::function<void()> inject;
    std::function<void()> undo;
  };
  rlimit file_size{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &file_size), 0);
  const std::vector<Fault> faults = {
      {"folder not writable",
       [&] { fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec); },
       [&] { fs::permissions(dir_, fs::perms::owner_all); }},
      {"temporary name taken by a folder", [&] { fs::create_directory(path_ + ".tmp"); },
       [&] { fs::remove(path_ + ".tmp"); }},
      // Stands in for a full disk: writes past the limit fail with EFBIG.
      {"disk full",
       [&] {
         // By default SIGXFSZ ends the process; when it is ignored, the write returns EFBIG and
         // the store can report it.
         signal(SIGXFSZ, SIG_IGN);
         rlimit small = file_size;
         // Only the soft limit is lowered, because a process without privileges may raise it again
         // up to the unchanged hard limit.
         small.rlim_cur = 64;
         setrlimit(RLIMIT_FSIZE, &small);
       },
       [&] {
         // The limit goes back before the signal's default action does, so no write can meet both
         // the small limit and a deadly signal.
         setrlimit(RLIMIT_FSIZE, &file_size);
         signal(SIGXFSZ, SIG_DFL);
       }},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    // Root ignores permission bits.
    if (std::string_view(f.name) == "folder not writable" && geteuid() == 0) continue;
    fs::remove(path_);
    PrefsStore s(path_);
    s.SetInt("a", 1);
    ASSERT_TRUE(s.Save());
    const std::string old_bytes = ReadBytes(path_);
    s.SetInt("a", 2);
    // 200 more entries push the store far beyond the 64 bytes allowed by the "disk full" fault.
    for (int i = 0; i < 200; ++i)
      s.SetInt("padding " + std::to_string(i), i);

    LogCapture log;
    f.inject();
    // The result is kept and the fault undone before any check, since a failed ASSERT returns at
    // once and would leave the limit or the permissions in place for later tests.
    const bool saved = s.Save();
    f.undo();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(s.dirty());
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_NE(log.entries()[0].text.find(path_), std::string::npos) << log.entries()[0].text;
    EXPECT_FALSE(fs::is_regular_file(path_ + ".tmp"));
    EXPECT_EQ(ReadBytes(path_), old_bytes);

    // Once the fault is gone, the same store saves.
    ASSERT_TRUE(s.Save());
    PrefsStore back(path_);
    back.Load();
    EXPECT_EQ(back.GetInt("a"), 2);
  }
}

constexpr int kCrashKeys = 200;

// Every value of one round is the round number, so a torn or mixed file shows as unequal values.
void FillRound(PrefsStore& s, int32_t round) {
  // The types rotate with the key number: key0 is an int, key1 a float, key2 a string, key3 an int
  // again. A mix of two rounds therefore shows in any kind of value.
  for (int k = 0; k < kCrashKeys; ++k) {
    const std::string key = "key" + std::to_string(k);
    if (k % 3 == 0)
      s.SetInt(key, round);
    else if (k % 3 == 1)
      s.SetFloat(key, static_cast<float>(round));
    else
      s.SetString(key, std::to_string(round));
  }
}

// The round a loaded store holds, or -1 when it is not one whole round.
int32_t RoundOf(const PrefsStore& s) {
  // A store with missing or extra keys is rejected before its values are looked at.
  if (s.size() != kCrashKeys) return -1;
  const int32_t round = s.GetInt("key0", -1);
  PrefsStore expected;
  FillRound(expected, round);
  for (int k = 0; k < kCrashKeys; ++k) {
    const std::string key = "key" + std::to_string(k);
    // Reading each key through all three getters checks its type too. In round 5, key1 must give 5
    // as a float and the defaults as an int and as a string.
    if (s.GetInt(key, -1) != expected.GetInt(key, -1) ||
        s.GetFloat(key, -1.f) != expected.GetFloat(key, -1.f) ||
        s.GetString(key, "none") != expected.GetString(key, "none"))
      return -1;
  }
  return round;
}

// Runs in the child: saves round after round and reports each finished save on `done_fd`.
[[noreturn]] void SaveForever(const std::string& path, int done_fd) {
  PrefsStore s(path);
  s.Load();
  // Going on from the round on disk keeps the numbers rising from one child to the next, which the
  // parent relies on to notice a lost save.
  int32_t round = s.GetInt("key0", 0);
  for (;;) {
    FillRound(s, ++round);
    // _exit skips the cleanup of the test program copied by fork. The codes 1 and 2 tell a failed
    // save from a failed report.
    if (!s.Save()) _exit(1);
    // The byte is sent after Save has returned, so a byte read by the parent stands for a finished
    // save.
    if (write(done_fd, "s", 1) != 1) _exit(2);
  }
}

TEST_F(PrefsFileTest, KillAtAnyMomentLeavesAWholeStore) {
  // The fixed seed repeats the same waits in each run, though the exact moment of a kill still
  // depends on the scheduler.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> saves_to_wait(0, 1);
  std::uniform_int_distribution<useconds_t> extra_delay_us(0, 3000);
  int32_t last_round = 0;  // nothing saved yet
  for (int kill_number = 0; kill_number < 200; ++kill_number) {
    SCOPED_TRACE(kill_number);
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(done[0]);
      SaveForever(path_, done[1]);
    }
    // The parent must close its own copy of the write end; otherwise a child that died early would
    // leave the read below waiting forever instead of seeing the end of the pipe.
    close(done[1]);
    // Waiting for whole saves first makes the kill land anywhere in the save cycle, on any disk.
    const int wait_for = saves_to_wait(rng);
    int saves_seen = 0;
    char c;
    while (saves_seen < wait_for && read(done[0], &c, 1) == 1)
      ++saves_seen;
    usleep(extra_delay_us(rng));
    kill(child, SIGKILL);
    int status = 0;
    // Once the child has been reaped it can no longer write, so the file checked below is final.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(done[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving child stopped by itself, status " << status;

    LogCapture log;
    PrefsStore s(path_);
    s.Load();
    // A torn file would be reported by Load, so an empty log is already part of the proof.
    ASSERT_TRUE(log.entries().empty()) << log.entries()[0].text;
    // A missing store is accepted only while no round has been confirmed, when the kill came
    // before the first file was in place.
    if (!fs::exists(path_)) {
      ASSERT_EQ(last_round, 0) << "the store vanished after a successful save";
      continue;
    }
    const int32_t round = RoundOf(s);
    ASSERT_NE(round, -1) << "the file mixes rounds";
    // With last_round 7 and one save seen, the file must hold round 8 or later. It may be later
    // because the child keeps saving during the extra delay.
    ASSERT_GE(round, last_round + saves_seen) << "a finished save was lost";
    last_round = round;
  }
  // Guards against a run in which no child ever got as far as a save, where the checks above would
  // have proved nothing.
  EXPECT_GT(last_round, 0);
}

}  // namespace
}  // namespace platform
