/*
 * Checks which engine events a Trace listens for and the exact JSON lines it produces.
 * ConnectTrace ties a trace to the engine's event channel; from then on its output stream and its
 * observers decide which event types have a listener. Emitters such as RoundTrace::Emit then send
 * events through that channel to the observers or the stream.
 */
#include "app/trace.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/audio/audio_controller_base.h"
#include "game/round/round_trace.h"
#include "platform/core/engine.h"
#include "platform/core/engine_test_support.h"

namespace app {
namespace {

using platform::Events;

// A trace without a file builds nothing unless an observer wants that type of event; the
// engine's event channel then has no listener, so the emitters build nothing either.
TEST(TraceTest, WithoutAFileOnlyTheTypesAnObserverWantsAreListenedFor) {
  Trace trace(nullptr);
  platform::Engine engine(platform::test::FixtureOptions());
  ConnectTrace(engine, trace);
  EXPECT_FALSE(Events().Listening<game::RoundEvent>());
  EXPECT_FALSE(Events().Listening<framework::SoundEvent>());
  EXPECT_FALSE(Events().Listening<platform::PrefWritten>());
  EXPECT_FALSE(trace.Wants("log"));

  std::vector<std::string> seen;
  // Round events share one channel type whatever their name, so wanting "day" opens the channel to
  // "waiter" too. The trace has to filter by name, which is why only the second Emit below reaches
  // the observer.
  const int day =
      trace.AddObserver([&](const Trace::Event& e) { seen.push_back(e.dump()); }, "day");
  EXPECT_TRUE(Events().Listening<game::RoundEvent>()) << "the round's types are open-ended";
  EXPECT_FALSE(Events().Listening<framework::SoundEvent>());
  game::RoundTrace::Emit("waiter", {{"event", "move"}});
  game::RoundTrace::Emit("day", {{"event", "over"}, {"earned", 12}});
  // The clock fields are zero because no frame has run, and the emitter's own fields follow in the
  // order given.
  EXPECT_EQ(seen, std::vector<std::string>{
                      R"({"frame":0,"t":0.0,"rt":0.0,"type":"day","event":"over","earned":12})"});

  const int sound = trace.AddObserver([](const Trace::Event&) {}, "sound");
  EXPECT_TRUE(Events().Listening<framework::SoundEvent>());
  trace.RemoveObserver(day);
  EXPECT_FALSE(Events().Listening<game::RoundEvent>());
  // An observer added without a type wants every type, so even preference writes gain a listener.
  const int any = trace.AddObserver([](const Trace::Event&) {});
  EXPECT_TRUE(Events().Listening<platform::PrefWritten>());
  trace.RemoveObserver(any);
  trace.RemoveObserver(sound);
  EXPECT_FALSE(Events().Listening<framework::SoundEvent>());
}

TEST(TraceTest, WithAFileEveryEventIsWrittenUntilClosed) {
  std::ostringstream out;
  Trace trace(&out);
  platform::Engine engine(platform::test::FixtureOptions());
  ConnectTrace(engine, trace);
  const std::string name = "Coin", group = "FX";
  // The float 0.1f must be written as 0.1; widened to a double it would print as
  // 0.10000000149011612.
  framework::AudioControllerBase::NotifyObserver("start", name, group, 0.1f);
  game::RoundTrace::Emit("table", {{"name", std::string("Table 1")}, {"money", 2.5f}});
  platform::PlayerPrefs::SetFloat("Volume", 0.3f);
  EXPECT_EQ(
      out.str(),
      R"({"frame":0,"t":0.0,"rt":0.0,"type":"sound","event":"start","name":"Coin","group":"FX","volume":0.1})"
      "\n"
      R"({"frame":0,"t":0.0,"rt":0.0,"type":"table","name":"Table 1","money":2.5})"
      "\n"
      R"({"frame":0,"t":0.0,"rt":0.0,"type":"pref","key":"Volume","value":0.3})"
      "\n");

  // Closing must drop the listeners although the stream is still there.
  trace.Close();
  EXPECT_FALSE(Events().Listening<framework::SoundEvent>());
  EXPECT_FALSE(Events().Listening<game::RoundEvent>());
}

}  // namespace
}  // namespace app
