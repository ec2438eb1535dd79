/*
 * Checks how EventChannel delivers typed events: to the listeners of that type, in the order they
 * subscribed, even when a listener subscribes, unsubscribes or emits during delivery. Listeners
 * append to a local list, and the tests compare that list with the exact expected sequence. The
 * last test goes through a whole Engine, whose channel reports preference writes.
 */
#include "platform/core/event_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"

namespace platform {
namespace {

struct Said {
  std::string text;
};
struct Counted {
  int n;
};

TEST(EventChannelTest, EachTypeReachesOnlyItsListenersInOrderOfSubscription) {
  EventChannel events;
  EXPECT_FALSE(events.Listening<Said>());
  events.Emit(Said{"nobody hears this"});

  std::vector<std::string> heard;
  const auto a = events.Subscribe<Said>([&](const Said& e) { heard.push_back("a " + e.text); });
  events.Subscribe<Said>([&](const Said& e) { heard.push_back("b " + e.text); });
  EXPECT_TRUE(events.Listening<Said>());
  EXPECT_FALSE(events.Listening<Counted>()) << "a listener of one type is not one of another";
  events.Emit(Counted{1});
  events.Emit(Said{"hi"});
  EXPECT_EQ(heard, (std::vector<std::string>{"a hi", "b hi"}));

  events.Unsubscribe(a);
  events.Unsubscribe(a);  // twice: ignored
  events.Unsubscribe(12345);
  heard.clear();
  events.Emit(Said{"again"});
  EXPECT_EQ(heard, std::vector<std::string>{"b again"});
  EXPECT_TRUE(events.Listening<Said>());
}

// Listeners that change the listeners while an event is delivered: the running one is not
// destroyed under itself, one removed before its turn is skipped, one added waits for the next
// event, and a listener may emit again.
TEST(EventChannelTest, ListenersMayChangeTheListenersWhileAnEventIsDelivered) {
  EventChannel events;
  std::vector<std::string> heard;
  // Both ids are captured by reference because the listeners need them before or while Subscribe's
  // results are assigned; they are read only once an event is emitted.
  EventChannel::Id self = 0, later = 0;
  self = events.Subscribe<Counted>([&, tag = std::string("self")](const Counted& e) {
    events.Unsubscribe(self);
    heard.push_back(tag + " " + std::to_string(e.n));  // its own captures are still there
  });
  events.Subscribe<Counted>([&](const Counted& e) {
    heard.push_back("remover " + std::to_string(e.n));
    events.Unsubscribe(later);
    if (e.n == 1)
      events.Subscribe<Counted>(
          [&](const Counted& c) { heard.push_back("added " + std::to_string(c.n)); });
  });
  later = events.Subscribe<Counted>([&](const Counted&) { heard.push_back("later"); });
  events.Subscribe<Counted>([&](const Counted& e) {
    if (e.n == 1) events.Emit(Counted{2});
  });

  // Event 1 reaches "self", which leaves, then "remover", which drops "later" and adds "added".
  // The last listener then emits event 2 from inside event 1: "remover" and the new "added" hear
  // it, while "added" never hears event 1.
  events.Emit(Counted{1});
  EXPECT_EQ(heard, (std::vector<std::string>{"self 1", "remover 1", "remover 2", "added 2"}));
  EXPECT_TRUE(events.Listening<Counted>());
  heard.clear();
  events.Emit(Counted{3});
  EXPECT_EQ(heard, (std::vector<std::string>{"remover 3", "added 3"}));
}

TEST(EventChannelTest, EachEngineHasItsOwnChannelAndTellsItTheStoredPreferencesWrites) {
  std::vector<std::string> keys;
  {
    // The inner scope destroys this engine before the next one is made, so its listener must not
    // hear the later write of 4.
    Engine engine(test::FixtureOptions());
    Events().Subscribe<PrefWritten>([&](const PrefWritten& w) {
      keys.push_back(w.key + "=" + std::to_string(std::get<int32_t>(w.value)));
    });
    PlayerPrefs::SetInt("day", 3);
  }
  Engine engine(test::FixtureOptions());
  EXPECT_FALSE(Events().Listening<PrefWritten>()) << "a fresh engine, a fresh channel";
  PlayerPrefs::SetInt("day", 4);
  EXPECT_EQ(keys, std::vector<std::string>{"day=3"});
}

}  // namespace
}  // namespace platform
