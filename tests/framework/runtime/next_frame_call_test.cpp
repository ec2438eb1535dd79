/*
 * Checks the queue of actions that run on the main thread in a later frame. Actions are added from
 * the test or from other threads, and a frame of the engine flushes them, provided the agent
 * object exists; a call on the main thread makes it. The tests follow the order of actions,
 * removal of duplicates, failures, threads and the joining of several requests to save the
 * preferences. All but the last use the 60 frames per second fixture; the last makes its own
 * engine because it needs a real preferences file.
 */
#include "framework/runtime/next_frame_call.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/runtime/runtime_fixture.h"
#include "platform/core/prefs.h"

namespace framework {
namespace {

using platform::LogLevel;
using platform::PlayerPrefs;
using Action = NextFrameCall::Action;

using NextFrameCallTest = RuntimeTest;

// A plain function, so that two Actions made from it separately count as equal; Contains and
// AddOneTimeCall depend on that. It can't capture a counter, hence the global, which tests must
// reset before they count.
int g_calls = 0;
void CountCall() {
  ++g_calls;
}

TEST_F(NextFrameCallTest, AddRunsEveryCallOneTimeCallOnce) {
  struct Case {
    const char* name;
    void (*queue)(Action);
    int expected;
  };
  for (const Case& c : {Case{"Add", &NextFrameCall::Add, 3},
                        Case{"AddOneTimeCall", &NextFrameCall::AddOneTimeCall, 1}}) {
    SCOPED_TRACE(c.name);
    g_calls = 0;
    for (int i = 0; i < 3; ++i)
      c.queue(Action(&CountCall));
    // This Action is a new object, so it is found by what it calls, not by identity.
    EXPECT_TRUE(NextFrameCall::Contains(Action(&CountCall)));
    EXPECT_EQ(g_calls, 0);
    engine.RunFrame();
    EXPECT_EQ(g_calls, c.expected);
    EXPECT_FALSE(NextFrameCall::Contains(Action(&CountCall)));
  }
}

TEST_F(NextFrameCallTest, AddMakesTheAgentAndActionsRunInOrderDespiteFailures) {
  EXPECT_EQ(NextFrameCall::Instance(), nullptr);
  std::vector<int> order;
  NextFrameCall::Add([&] { order.push_back(1); });
  // The failure is logged once and must not keep the action behind it from running.
  NextFrameCall::Add([] { throw std::runtime_error("broken action"); });
  NextFrameCall::Add([&] { order.push_back(3); });
  EXPECT_NE(NextFrameCall::Instance(), nullptr);
  engine.RunFrame();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_EQ(LogLines(LogLevel::Exception, "NextFrameCall runtime_error - broken action"), 1);
}

TEST_F(NextFrameCallTest, ActionQueuedByAnActionRunsOneFrameLater) {
  std::vector<int64_t> frames;
  NextFrameCall::Add([&] {
    frames.push_back(platform::Time::frameCount());
    NextFrameCall::Add([&] { frames.push_back(platform::Time::frameCount()); });
  });
  engine.RunFrames(3);
  // A flush takes the actions that were queued when it began. If it went on to new ones, both
  // entries would be frame 1, and an action that queues itself would never let the frame end.
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(NextFrameCallTest, EmptyActionIsReportedAndDropped) {
  NextFrameCall::Add(Action());
  NextFrameCall::AddOneTimeCall(nullptr);
  // Both are reported at once, before a frame is run, because the calls come from the main thread.
  EXPECT_EQ(LogLines(LogLevel::Error, "NextFrameCall Please remove call to empty Action"), 2);
  EXPECT_FALSE(NextFrameCall::Contains(Action()));
  engine.RunFrame();
  EXPECT_EQ(log.Count(LogLevel::Exception), 0);
}

TEST_F(NextFrameCallTest, ActionsFromOtherThreadsRunOnTheMainThread) {
  constexpr int kThreads = 4, kPerThread = 200;
  // The agent has to exist before the threads start, since a call from another thread only queues
  // and would leave nobody to flush.
  NextFrameCall::CheckAgent();
  const std::thread::id main = std::this_thread::get_id();
  // Plain integers are enough because the queued actions, the only code that changes them, run on
  // the main thread. The count of finished threads is changed by the threads themselves and so is
  // atomic.
  int runs = 0, off_main = 0;
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) {
        NextFrameCall::Add([&] {
          ++runs;
          if (std::this_thread::get_id() != main) ++off_main;
        });
        // These two calls go to the same queue, to mix other reads and writes with the adding.
        NextFrameCall::SavePrefs();
        NextFrameCall::Contains(Action(&CountCall));
      }
      ++finished;
    });
  }
  // Frames keep flushing while the threads queue.
  while (finished.load() < kThreads)
    engine.RunFrame();
  for (auto& th : threads)
    th.join();
  // Actions added after the last flush of the loop are still waiting, so one more frame is needed
  // to reach all 800.
  engine.RunFrame();
  EXPECT_EQ(runs, kThreads * kPerThread);
  EXPECT_EQ(off_main, 0);
}

TEST_F(NextFrameCallTest, OtherThreadsOnlyQueueAndTheNextMainThreadCallMakesTheAgent) {
  NextFrameCall::Contains(Action(&CountCall));  // first use, on the main thread
  g_calls = 0;
  std::thread([] { NextFrameCall::Add(Action(&CountCall)); }).join();
  EXPECT_EQ(NextFrameCall::Instance(), nullptr);
  engine.RunFrame();
  EXPECT_EQ(g_calls, 0);  // no agent, no flush
  NextFrameCall::Add(Action(&CountCall));
  ASSERT_NE(NextFrameCall::Instance(), nullptr);
  engine.RunFrame();
  // The call from the other thread wasn't lost while there was no agent; it runs together with the
  // new one.
  EXPECT_EQ(g_calls, 2);
}

TEST_F(NextFrameCallTest, EmptyActionFromAnotherThreadIsReportedOnTheMainThread) {
  NextFrameCall::CheckAgent();
  std::thread([] { NextFrameCall::Add(Action()); }).join();
  // The other thread logs nothing itself; the report waits for the next flush.
  EXPECT_EQ(log.entries().size(), 0u);
  engine.RunFrame();
  EXPECT_EQ(LogLines(LogLevel::Error, "NextFrameCall Please remove call to empty Action"), 1);
}

// Reads the file as bytes. A file that can't be opened gives an empty string, so a search for a
// key in it finds nothing.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(NextFrameCallSave, SavePrefsFromSeveralWritersSavesOnceAtTheNextFlush) {
  std::string dir = testing::TempDir() + "nextframe_XXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs the string's own writable
  // buffer.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  {
    platform::EngineOptions o;
    o.data_dir = dir;
    platform::Engine engine(std::move(o));
    const auto file = std::filesystem::path(engine.prefs().path());

    PlayerPrefs::SetInt("audio", 1);
    NextFrameCall::SavePrefs();
    // Queued after the save: written only if a second save ran after it.
    NextFrameCall::Add([] { PlayerPrefs::SetInt("late", 1); });
    // Set after the first request, yet it must be in the file: the save writes the values as they
    // stand at the flush, not at the request.
    PlayerPrefs::SetInt("language", 2);
    NextFrameCall::SavePrefs();
    NextFrameCall::SavePrefs();
    EXPECT_FALSE(std::filesystem::exists(file));

    engine.RunFrame();
    const std::string saved = ReadFile(file);
    EXPECT_NE(saved.find("\"audio\""), std::string::npos);
    EXPECT_NE(saved.find("\"language\""), std::string::npos);
    // The three requests made one save, in the place of the first. The action that sets "late"
    // came after it, so the value is still unsaved and the preferences are dirty.
    EXPECT_EQ(saved.find("\"late\""), std::string::npos);
    EXPECT_TRUE(engine.prefs().dirty());

    NextFrameCall::SavePrefs();
    engine.RunFrame();
    EXPECT_NE(ReadFile(file).find("\"late\""), std::string::npos);
  }
  // Runs after the inner block has destroyed the engine, so it no longer uses the directory.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace framework
