/*
 * Runs out of disk space on purpose and checks which files give way so that the player's progress
 * can still be written. The fixture gives a test its own temporary folder and can make it behave
 * like a small disk through the write fault; one test mounts a really small tmpfs instead. The
 * save tests create a PrefsStore, take the space away, save, and then look at the files, the log
 * and, where the save had to make room, a second store loaded from disk.
 */
#include "platform/core/disk_space.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/core/application.h"
#include "platform/core/durable_file.h"
#include "platform/core/engine_test_support.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/services/local_services.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Errors end the walk through `ec` instead of throwing, so a missing folder counts as 0 bytes.
uintmax_t BytesIn(const fs::path& dir) {
  uintmax_t total = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  return total;
}

class DiskFullTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "diskfull_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The fault installed by LimitDiskTo captures `this`, so it must be gone before the fixture is
    // destroyed.
    WriteFault() = nullptr;
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The folder behaves as a disk of `bytes`: a durable write that would pass it fails.
  void LimitDiskTo(uintmax_t bytes) {
    // The folder is measured anew at each write, so deleting a file makes room at once. With a
    // limit of 100 and 60 bytes present, a write of 40 passes and one of 41 gets ENOSPC.
    WriteFault() = [this, bytes](const std::string&, size_t size) {
      return BytesIn(dir_) + size > bytes ? ENOSPC : 0;
    };
  }
  // Progress worth keeping: a few KB of entries.
  static void FillProgress(PrefsStore& s) {
    s.SetInt("CURRENT_LEVEL", 30);
    for (int i = 0; i < 100; ++i)
      s.SetInt("Skip_level_" + std::to_string(i), 1);
  }

  fs::path dir_;
};

TEST_F(DiskFullTest, EventFilesGiveWayAndTheProgressIsSaved) {
  // 150 lines of 50 bytes make 7,500 bytes, well past the limit of 4,000, so older lines must have
  // moved to the ".1" file that is to be sacrificed.
  BoundedJsonLinesFile events((dir_ / "analytics-mobile.jsonl").string(), 4000);
  for (int i = 0; i < 150; ++i)
    events.Append(std::string(49, 'e'));  // 50 bytes a line: both parts nearly full
  ASSERT_TRUE(fs::exists(events.path() + ".1"));
  PrefsStore progress((dir_ / "prefs.json").string());
  FillProgress(progress);
  // No room for the progress until the older events go.
  LimitDiskTo(BytesIn(dir_) + 1000);

  LogCapture log;
  ASSERT_TRUE(progress.Save());
  EXPECT_FALSE(progress.save_failed());
  EXPECT_FALSE(fs::exists(events.path() + ".1")) << "the oldest file went";
  EXPECT_TRUE(events.stopped());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "disk is full"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "analytics-mobile.jsonl.1' dropped"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  const auto size = fs::file_size(events.path());
  events.Append("{}");
  EXPECT_EQ(fs::file_size(events.path()), size) << "no more events in this run";
  // A second store reads the file back, so the check does not rest on what `progress` holds in
  // memory.
  PrefsStore back(progress.path());
  back.Load();
  EXPECT_EQ(back.GetInt("CURRENT_LEVEL"), 30);
}

TEST_F(DiskFullTest, TheRemoteConfigurationCacheAndTheCacheFolderGiveWayToo) {
  EngineOptions options = test::FixtureOptions();
  options.data_dir = dir_.string();  // the cache folder under it, not the user's
  Engine engine(std::move(options));
  const fs::path cache = fs::path(Application::temporaryCachePath());
  ASSERT_EQ(cache, dir_ / "cache");
  fs::create_directories(cache / "CachedText");
  std::ofstream(cache / "CachedText" / "old.t") << std::string(3000, 'o');
  std::ofstream(cache / "CachedText" / "new.t") << "n";
  // The age is set relative to the other file, so which one is older does not depend on how finely
  // the file system keeps time.
  fs::last_write_time(cache / "CachedText" / "old.t",
                      fs::last_write_time(cache / "CachedText" / "new.t") - std::chrono::hours(1));
  std::ofstream(dir_ / "remote-config.json") << R"({"k": 1})";
  LocalRemoteConfigurationOptions o;
  o.cache_path = (dir_ / "remote-config.json").string();
  LocalRemoteConfiguration remote(o);

  LogCapture log;
  const std::vector<std::string> given = GiveUpSpace();
  ASSERT_EQ(given.size(), 2u);
  EXPECT_NE(given[0].find("remote-config.json' dropped"), std::string::npos) << given[0];
  EXPECT_NE(given[1].find("old.t' dropped (3000 bytes)"), std::string::npos) << given[1];
  EXPECT_TRUE(fs::exists(cache / "CachedText" / "new.t"));
  EXPECT_TRUE(CacheWritesStopped());
  EXPECT_TRUE(GiveUpSpace().empty()) << "each gives way once a run";
}

TEST_F(DiskFullTest, WhenNothingCanGiveWayTheFailureIsKeptUntilASaveSucceeds) {
  PrefsStore progress((dir_ / "prefs.json").string());
  FillProgress(progress);
  // The hundred "Skip_level_" keys alone take over 1,000 bytes, so the save cannot fit even in an
  // empty folder.
  LimitDiskTo(100);
  LogCapture log;
  EXPECT_FALSE(progress.Save());
  EXPECT_TRUE(progress.save_failed());
  EXPECT_TRUE(progress.dirty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "nothing else could give way"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, progress.path()));
  EXPECT_FALSE(fs::exists(progress.path()));

  // Nothing is set again before the second save: the store stayed dirty, and that is enough for it
  // to write.
  WriteFault() = nullptr;
  ASSERT_TRUE(progress.Save());
  EXPECT_FALSE(progress.save_failed());
}

// On a real full file system (a small tmpfs; needs root, skipped otherwise).
TEST_F(DiskFullTest, OnARealFullFileSystemTheEventsGiveWay) {
  const fs::path mnt = dir_ / "disk";
  fs::create_directories(mnt);
  if (geteuid() != 0 || ::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=128k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  // Unmounts on every way out of the test, a failed ASSERT included, before TearDown removes the
  // folder. It is declared ahead of the stores, so it is destroyed after them.
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{mnt};
  BoundedJsonLinesFile events((mnt / "analytics-engine.jsonl").string(), 80 * 1024);
  // The events take the disk, as they did when 30 won days were lost.
  bool full = false;
  // 10,000 lines of 200 bytes are about 2 MB against a disk of 128 KB. The loop ends at the first
  // append that throws, and the assert after it fails if the events never filled the disk.
  for (int i = 0; i < 10000 && !full; ++i) {
    try {
      events.Append(std::string(199, 'e'));
    } catch (const std::runtime_error&) {
      full = true;
    }
  }
  ASSERT_TRUE(full);
  PrefsStore progress((mnt / "prefs.json").string());
  FillProgress(progress);
  LogCapture log;
  ASSERT_TRUE(progress.Save());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "disk is full"));
  PrefsStore back(progress.path());
  back.Load();
  EXPECT_EQ(back.GetInt("CURRENT_LEVEL"), 30);
}

}  // namespace
}  // namespace platform
