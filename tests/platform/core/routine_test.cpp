/*
 * Exercises coroutines started on a component: when the different waits resume, what ends a
 * routine, and how nested or awaited routines order their steps. A test starts a routine through
 * its Host, runs frames on the engine, then checks what the routine wrote through the pointers it
 * was given. Frames have a fixed length, so the expected results are exact frame numbers, counted
 * from 0 before the first frame has run. The variables a routine writes to are locals of the test
 * and have to outlive its last step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// Where a routine step ran: the frame and whether it was inside a fixed step or after the
// frame's LateUpdate.
struct Stamp {
  // Stays -1 when a routine never got past its wait, since real frame numbers start at 0.
  int64_t frame = -1;
  bool fixed = false;
  bool after_late_update = false;
  friend bool operator==(const Stamp&, const Stamp&) = default;
  friend void PrintTo(const Stamp& s, std::ostream* os) {
    *os << "frame " << s.frame << (s.fixed ? ", in a fixed step" : "")
        << (s.after_late_update ? ", after LateUpdate" : "");
  }
};

class Host : public Component {
  RC_COMPONENT(Host)

 public:
  // Now() compares this with the current frame. Before the first frame both are 0, so a stamp
  // taken then reads as after LateUpdate; the test that compares whole stamps therefore starts its
  // routines in frame 1.
  int64_t late_update_frame = 0;
  Stamp Now() const {
    return {Time::frameCount(), Time::inFixedTimeStep(), late_update_frame == Time::frameCount()};
  }

 protected:
  void LateUpdate() override { late_update_frame = Time::frameCount(); }
};

// Sets a flag when the coroutine frame holding it is freed.
struct FreedFlag {
  explicit FreedFlag(bool* flag) : flag_(flag) {}
  ~FreedFlag() { *flag_ = true; }
  bool* flag_;
};

// Records the current frame at each step, so the vector shows exactly when the routine was
// stepped. It never returns by itself and has to be stopped from outside.
Routine Ticker(Host* host, std::vector<int64_t>* frames, bool* freed = nullptr) {
  // Held in the coroutine frame, so its destructor runs when that frame is destroyed although the
  // loop never ends. It stays empty when no flag was passed.
  std::unique_ptr<FreedFlag> guard;
  if (freed) guard = std::make_unique<FreedFlag>(freed);
  while (true) {
    frames->push_back(host->Now().frame);
    co_yield nullptr;
  }
}

// Suspends count times and then ends: started in frame n, it ends in frame n + count. With 0 it
// finishes during the start itself.
Routine Frames(int count) {
  for (int i = 0; i < count; ++i)
    co_yield nullptr;
}

class CountingWait : public CustomYieldInstruction {
 public:
  explicit CountingWait(int64_t until_frame) : until_(until_frame) {}
  bool KeepWaiting() override {
    ++calls;
    // The comparison is strict, so the wait is over in until_ itself: CountingWait(3) still waits
    // in frame 2 and lets go in frame 3.
    return Time::frameCount() < until_;
  }
  int calls = 0;

 private:
  int64_t until_;
};

class ThrowingWait : public CustomYieldInstruction {
 public:
  bool KeepWaiting() override {
    // Waits normally in frames 0 and 1, so the exception comes from a later check of the wait and
    // not from the yield that started it.
    if (Time::frameCount() >= 2) throw std::runtime_error("wait broke");
    return true;
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Frames of 0.1 s and fixed steps of 0.05 s: two fixed steps per frame.
  RoutineTest() : engine_(test::FixtureOptions(0.1)) {
    Time::SetFixedDeltaTime(0.05f);
    host_object_ = GameObject::Create("Host");
    host_ = host_object_->AddComponent<Host>();
  }

  // Declared first, so the engine exists before the log and the host are set up and is destroyed
  // after them.
  Engine engine_;
  LogCapture log_;
  GameObject* host_object_;
  Host* host_;
};

struct WaitCase {
  const char* name;
  // A factory and not a ready wait, because the handle cases need the host to start a second
  // routine at the moment of the yield.
  std::function<YieldInstruction(Host*)> wait;
  Stamp resumed;
};

// Takes the function by value: the routine outlives this call, and a reference could dangle by the
// time the body uses it. Host and resumed stay plain pointers, so the caller keeps them alive.
Routine WaitOnce(Host* host, std::function<YieldInstruction(Host*)> wait, Stamp* resumed) {
  co_yield wait(host);
  *resumed = host->Now();
}

// For 0.25 s, a wait begun at 0.1 s is due at 0.35 s; frame 3 is at 0.3 s, so it resumes in frame
// 4. Frames(2) suspends in frames 1 and 2 and ends in 3. Waits with nothing left to wait for, such
// as zero seconds or an empty handle, still cost one frame, while a custom wait that is already
// done goes on within frame 1.
TEST(RoutineWaitTest, EachWaitResumesAtItsFrame) {
  // Each routine starts during frame 1's Update, at 0.1 s; frames are 0.1 s long.
  const std::vector<WaitCase> cases = {
      {"null", [](Host*) { return nullptr; }, {2, false, false}},
      {"next frame", [](Host*) { return NextFrame{}; }, {2, false, false}},
      {"seconds", [](Host*) { return WaitForSeconds{0.25}; }, {4, false, false}},
      {"zero seconds", [](Host*) { return WaitForSeconds{0}; }, {2, false, false}},
      {"realtime", [](Host*) { return WaitForSecondsRealtime{0.25}; }, {4, false, false}},
      {"end of frame", [](Host*) { return WaitForEndOfFrame{}; }, {1, false, true}},
      {"fixed update", [](Host*) { return WaitForFixedUpdate{}; }, {2, true, false}},
      {"custom", [](Host*) { return std::make_shared<CountingWait>(3); }, {3, false, false}},
      {"custom done at once",
       [](Host*) { return std::make_shared<CountingWait>(0); },
       {1, false, false}},
      {"nested", [](Host*) { return Frames(2); }, {3, false, false}},
      {"empty nested", [](Host*) { return Routine(); }, {2, false, false}},
      {"handle", [](Host* h) { return h->StartCoroutine(Frames(2)); }, {3, false, false}},
      {"finished handle", [](Host* h) { return h->StartCoroutine(Frames(0)); }, {2, false, false}},
      {"null handle", [](Host*) { return RoutineHandle(); }, {2, false, false}},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case makes the frame count start over, which the check for frame 1
    // below depends on.
    Engine engine(test::FixtureOptions(0.1));
    LogCapture log;
    GameObject* go = GameObject::Create("Host");
    Host* host = go->AddComponent<Host>();
    Stamp resumed;
    // Starting from a probe's update puts the first step inside Update, after frame 1's fixed
    // steps. That is why the fixed update case resumes in frame 2.
    go->AddComponent<test::Probe>()->on_update = [&](test::Probe&) {
      if (Time::frameCount() == 1) host->StartCoroutine(WaitOnce(host, c.wait, &resumed));
    };
    // Two frames more than the latest expected resume, which is frame 4.
    engine.RunFrames(6);
    EXPECT_EQ(resumed, c.resumed);
    EXPECT_TRUE(log.entries().empty());
  }
}

TEST_F(RoutineTest, RoutineRunsAtOnceUpToItsFirstYield) {
  std::vector<int64_t> frames;
  RoutineHandle h = host_->StartCoroutine(Ticker(host_, &frames));
  EXPECT_THAT(frames, ElementsAre(0));
  EXPECT_TRUE(h.IsRunning());
  engine_.RunFrames(2);
  EXPECT_THAT(frames, ElementsAre(0, 1, 2));
}

TEST_F(RoutineTest, CustomWaitIsAskedWhenYieldedAndThenOncePerFrame) {
  auto wait = std::make_shared<CountingWait>(4);
  bool resumed = false;
  // The pointers are parameters and not captures: parameters are copied into the coroutine frame,
  // while captures live in the lambda object, which is gone after this statement. The other
  // routines here written as lambdas follow the same rule.
  host_->StartCoroutine([](std::shared_ptr<CountingWait> w, bool* done) -> Routine {
    co_yield w;
    *done = true;
  }(wait, &resumed));
  EXPECT_EQ(wait->calls, 1);
  engine_.RunFrames(3);
  // One question at the yield and one in each of frames 1, 2 and 3. The fifth, in frame 4, gets
  // false and resumes the routine, after which the wait is not asked again.
  EXPECT_EQ(wait->calls, 4);
  EXPECT_FALSE(resumed);
  engine_.RunFrame();
  EXPECT_EQ(wait->calls, 5);
  EXPECT_TRUE(resumed);
  engine_.RunFrames(2);
  EXPECT_EQ(wait->calls, 5);
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealtimeWaitsRun) {
  Time::SetTimeScale(0);
  Stamp scaled, real, fixed;
  host_->StartCoroutine(WaitOnce(
      host_, [](Host*) { return WaitForSeconds{0.2}; }, &scaled));
  host_->StartCoroutine(WaitOnce(
      host_, [](Host*) { return WaitForSecondsRealtime{0.2}; }, &real));
  host_->StartCoroutine(WaitOnce(
      host_, [](Host*) { return WaitForFixedUpdate{}; }, &fixed));
  engine_.RunFrames(10);
  // Real time goes on at 0.1 s per frame, so 0.2 s is reached in frame 2.
  EXPECT_EQ(real.frame, 2);
  EXPECT_EQ(scaled.frame, -1);
  EXPECT_EQ(fixed.frame, -1);

  Time::SetTimeScale(1);
  engine_.RunFrames(3);
  // Scaled time stood still through frame 10. Frames 11 and 12 add 0.1 s each to reach 0.2 s, and
  // the first fixed step comes in frame 11.
  EXPECT_EQ(scaled.frame, 12);
  EXPECT_EQ(fixed.frame, 11);
}

TEST_F(RoutineTest, RoutineStopsWhenItsHostGoesAway) {
  struct Case {
    const char* name;
    std::function<void(GameObject* parent, GameObject* go, Host* host)> act;
    // Disabling the component is the one case that leaves the routine running; deactivating its
    // object or a parent ends it.
    bool keeps_running;
  };
  const std::vector<Case> cases = {
      {"object destroyed", [](GameObject*, GameObject* go, Host*) { Object::Destroy(go); }, false},
      {"host destroyed", [](GameObject*, GameObject*, Host* h) { Object::Destroy(h); }, false},
      {"parent destroyed", [](GameObject* p, GameObject*, Host*) { Object::Destroy(p); }, false},
      {"object deactivated", [](GameObject*, GameObject* go, Host*) { go->SetActive(false); },
       false},
      {"parent deactivated", [](GameObject* p, GameObject*, Host*) { p->SetActive(false); }, false},
      {"host disabled", [](GameObject*, GameObject*, Host* h) { h->SetEnabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Handles and not raw pointers, because some cases destroy these objects and the checks
    // further down ask whether they still exist.
    Handle<GameObject> parent = GameObject::Create("Parent");
    Handle<GameObject> go = GameObject::Create("Go", parent.Get());
    Host* host = go->AddComponent<Host>();
    std::vector<int64_t> frames;
    bool freed = false;
    RoutineHandle h = host->StartCoroutine(Ticker(host, &frames, &freed));
    engine_.RunFrame();
    // Two entries by now, one from the start and one from the frame just run. Sizes are compared
    // and not frame numbers, because the cases share one engine and its count keeps rising.
    const size_t before = frames.size();
    c.act(parent.Get(), go.Get(), host);
    engine_.RunFrames(2);
    EXPECT_EQ(h.IsRunning(), c.keeps_running);
    EXPECT_EQ(frames.size(), c.keeps_running ? before + 2 : before);
    EXPECT_EQ(freed, !c.keeps_running) << "the coroutine frame is freed once it stops";
    // Coming back does not bring the routine back.
    if (parent) parent->SetActive(true);
    if (go) go->SetActive(true);
    engine_.RunFrame();
    EXPECT_EQ(h.IsRunning(), c.keeps_running);
    // Takes the child and its host along, which also ends the routine that outlived the disabled
    // host, so the flag is set in all cases.
    Object::Destroy(parent.Get());
    engine_.RunFrame();
    EXPECT_TRUE(freed);
  }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFails) {
  host_object_->SetActive(false);
  std::vector<int64_t> frames;
  RoutineHandle h = host_->StartCoroutine(Ticker(host_, &frames));
  // The start is refused before the body runs: the handle is empty, not even the first step is
  // recorded, and an error is logged.
  EXPECT_FALSE(h);
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
  std::vector<int64_t> ticks;
  RoutineHandle ticker = host_->StartCoroutine(Ticker(host_, &ticks));
  RoutineHandle failing = host_->StartCoroutine([](Host* h) -> Routine {
    co_yield nullptr;
    // The first resume falls in frame 1, so this throws one frame before ThrowingWait does. The
    // order of the two log entries checked below rests on that.
    if (h->Now().frame == 1) throw std::runtime_error("spilled milk");
    co_yield nullptr;
  }(host_));
  bool after_wait = false;
  RoutineHandle broken_wait = host_->StartCoroutine([](bool* after) -> Routine {
    co_yield std::make_shared<ThrowingWait>();
    *after = true;
  }(&after_wait));
  engine_.RunFrames(3);
  EXPECT_FALSE(failing.IsRunning());
  EXPECT_FALSE(broken_wait.IsRunning());
  EXPECT_FALSE(after_wait);
  EXPECT_TRUE(ticker.IsRunning());
  EXPECT_THAT(ticks, ElementsAre(0, 1, 2, 3));
  // An assertion and not an expectation, since the entries are indexed right after it.
  ASSERT_EQ(log_.Count(LogLevel::Exception), 2);
  EXPECT_EQ(log_.entries()[0].text, "spilled milk");
  EXPECT_NE(log_.entries()[0].stack.find("Host"), std::string::npos);
  EXPECT_EQ(log_.entries()[1].text, "wait broke");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterResumes) {
  std::vector<std::string> trace;
  auto inner = [](std::vector<std::string>* t) -> Routine {
    t->push_back("inner start");
    co_yield nullptr;
    t->push_back("inner end");
  };
  host_->StartCoroutine([](std::vector<std::string>* t, auto make_inner) -> Routine {
    t->push_back("outer start");
    co_yield make_inner(t);
    t->push_back("outer resumed at " + std::to_string(Time::frameCount()));
  }(&trace, inner));
  // Yielding a routine runs its first step at once, before any frame has passed. When the inner
  // one ends in frame 1, the outer goes on in that same frame and not in the next.
  EXPECT_THAT(trace, ElementsAre("outer start", "inner start"));
  engine_.RunFrame();
  EXPECT_THAT(trace, ElementsAre("outer start", "inner start", "inner end", "outer resumed at 1"));
}

TEST_F(RoutineTest, ExceptionInANestedRoutineEndsTheWholeRoutine) {
  bool outer_resumed = false;
  RoutineHandle h = host_->StartCoroutine([](bool* resumed) -> Routine {
    co_yield []() -> Routine {
      co_yield nullptr;
      // Thrown in frame 1, while the outer routine is suspended on the inner one. The outer never
      // gets to its next statement, and the handle of the whole routine reports that it has ended.
      throw std::logic_error("nested failure");
    }();
    *resumed = true;
  }(&outer_resumed));
  engine_.RunFrames(2);
  EXPECT_FALSE(outer_resumed);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log_.Contains(LogLevel::Exception, "nested failure"));
}

TEST_F(RoutineTest, WaitingOnAHandleResumesWhenThatRoutineEnds) {
  // The waiter is started before the routine it waits for, so it is stepped first.
  std::vector<std::string> trace;
  // Still empty when the waiter starts, so the waiter gets a pointer to it and yields once before
  // reading it. By frame 1 the handle has been assigned.
  RoutineHandle worker;
  host_->StartCoroutine([](RoutineHandle* w, std::vector<std::string>* t) -> Routine {
    co_yield nullptr;
    co_yield *w;
    t->push_back("waiter resumed at " + std::to_string(Time::frameCount()));
  }(&worker, &trace));
  worker = host_->StartCoroutine([](std::vector<std::string>* t) -> Routine {
    // Suspends in frames 0, 1 and 2 and ends in frame 3. The waiter comes first in the stepping
    // order and still resumes in frame 3, after the worker's entry.
    for (int i = 0; i < 3; ++i)
      co_yield nullptr;
    t->push_back("worker done at " + std::to_string(Time::frameCount()));
  }(&trace));
  engine_.RunFrames(4);
  EXPECT_THAT(trace, ElementsAre("worker done at 3", "waiter resumed at 3"));

  // Stopped from outside, the waiter sees it on the next frame.
  trace.clear();
  RoutineHandle endless = host_->StartCoroutine(Frames(1000));
  host_->StartCoroutine([](RoutineHandle w, std::vector<std::string>* t) -> Routine {
    co_yield w;
    t->push_back("resumed at " + std::to_string(Time::frameCount()));
  }(endless, &trace));
  // This is frame 5. The stop happens between frames and shows on the handle at once, while the
  // waiter resumes in frame 6.
  engine_.RunFrame();
  host_->StopCoroutine(endless);
  EXPECT_FALSE(endless.IsRunning());
  engine_.RunFrames(2);
  EXPECT_THAT(trace, ElementsAre("resumed at 6"));
}

TEST_F(RoutineTest, RoutineCanStopItselfOrAllOfItsHost) {
  std::vector<int64_t> ticks;
  RoutineHandle other = host_->StartCoroutine(Ticker(host_, &ticks));
  // Passed by pointer, because StartCoroutine runs the first step before it returns the handle
  // that the routine needs to stop itself.
  RoutineHandle self;
  int steps = 0;
  self = host_->StartCoroutine([](Host* h, RoutineHandle* me, int* n) -> Routine {
    while (true) {
      ++*n;
      co_yield nullptr;
      // Reached with 1 in frame 1, which loops round and counts to 2, and with 2 in frame 2, which
      // stops the routine. The step in progress still runs on to its next yield.
      if (*n == 2) h->StopCoroutine(*me);
      if (*n == 1) continue;
      co_yield nullptr;  // never resumed: the stop takes effect at this yield
      ++*n;
    }
  }(host_, &self, &steps));
  engine_.RunFrames(4);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(self.IsRunning());
  EXPECT_TRUE(other.IsRunning());

  host_->StartCoroutine([](Host* h) -> Routine {
    co_yield nullptr;
    // Covers the calling routine as well as the ticker, so the engine is left with no active
    // routine.
    h->StopAllCoroutines();
    co_yield nullptr;
  }(host_));
  engine_.RunFrames(2);
  EXPECT_FALSE(other.IsRunning());
  EXPECT_EQ(engine_.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStartedInsideARoutineWaitForTheNextFrame) {
  std::vector<int64_t> inner_frames;
  host_->StartCoroutine([](Host* h, std::vector<int64_t>* f) -> Routine {
    co_yield nullptr;
    h->StartCoroutine(Ticker(h, f));
  }(host_, &inner_frames));
  engine_.RunFrames(3);
  // The inner routine takes its first step at once, in frame 1, but is not stepped a second time
  // in that frame; otherwise 1 would appear twice.
  EXPECT_THAT(inner_frames, ElementsAre(1, 2, 3));
}

}  // namespace
}  // namespace platform
