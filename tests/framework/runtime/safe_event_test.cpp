/*
 * Checks an event that calls its listeners in the order they were added and keeps going when one
 * of them throws. Listeners write to a shared list of calls, so the tests can compare both order
 * and arguments, and the remaining count shows who is still subscribed. Two tests change the event
 * from inside a running pass, which is where its rules are least obvious.
 */
#include "framework/runtime/safe_event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/runtime/runtime_fixture.h"

namespace framework {
namespace {

using platform::LogLevel;
using Event = SafeEvent<void(int)>;

using SafeEventTest = RuntimeTest;

TEST_F(SafeEventTest, DuplicatesAreIgnoredAndRemovalTakesOne) {
  std::vector<std::string> calls;
  Event::Listener a = [&](int v) { calls.push_back("a" + std::to_string(v)); };
  Event::Listener b = [&](int v) { calls.push_back("b" + std::to_string(v)); };
  Event e;
  e += a;
  e += b;
  e += a;  // a copy of the same delegate
  // An empty listener is ignored, like the duplicate above, so the count stays at 2.
  e += Event::Listener();
  EXPECT_EQ(e.Count(), 2);
  e.Invoke(1);
  // The duplicate was not stored, so a single removal is enough to silence this listener.
  e -= a;
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
  e -= b;
  EXPECT_FALSE(e);
  e.Invoke(3);  // nobody listens
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SafeEventTest, ThrowerIsLoggedAndRemovedWhileOthersRun) {
  std::vector<std::string> calls;
  Event e;
  e += [&](int) { calls.push_back("first"); };
  e += [&](int) {
    calls.push_back("thrower");
    throw std::runtime_error("boom");
  };
  e += [&](int) { calls.push_back("last"); };
  e.Invoke(0);
  e.Invoke(0);
  // Three calls in the first pass and two in the second: the thrower ran once, was removed, and
  // the listener behind it wasn't held up.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "thrower", "last", "first", "last"}));
  EXPECT_EQ(LogLines(LogLevel::Exception, "SafeEvent runtime_error - boom"), 1);
  EXPECT_EQ(e.Count(), 2);
}

TEST_F(SafeEventTest, ListenerMayUnsubscribeItselfOrTheNextDuringAPass) {
  std::vector<std::string> calls;
  Event e;
  // Declared before they are assigned because the first lambda captures both by reference. They
  // must stay alive as long as the event may call it.
  Event::Listener self, next;
  self = [&](int) {
    calls.push_back("self");
    e -= self;
    // The next listener hasn't had its turn yet, and a removal during the pass already counts, so
    // it is skipped, while the one after it still runs.
    e -= next;
  };
  next = [&](int) { calls.push_back("next"); };
  e += self;
  e += next;
  e += [&](int) { calls.push_back("after"); };
  e.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "after"}));
  EXPECT_EQ(e.Count(), 1);
}

TEST_F(SafeEventTest, InvokeAndClearCallsOnceAndDefersNewSubscriptions) {
  std::vector<std::string> calls;
  Event e;
  Event::Listener late = [&](int v) { calls.push_back("late" + std::to_string(v)); };
  e += [&](int v) {
    calls.push_back("early" + std::to_string(v));
    // Added while the pass is running: it isn't called by this pass and isn't cleared with the old
    // listeners, so it waits for the next one.
    e += late;
  };
  e += [&](int) { throw std::runtime_error("bad"); };
  e.InvokeAndClear(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"early1"}));
  EXPECT_EQ(LogLines(LogLevel::Exception, "SafeEvent runtime_error - bad"), 1);
  EXPECT_EQ(e.Count(), 1);  // only the listener added during the pass
  e.InvokeAndClear(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"early1", "late2"}));
  EXPECT_FALSE(e);
}

}  // namespace
}  // namespace framework
