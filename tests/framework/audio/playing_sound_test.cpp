/*
 * Follows sounds from start to stop through the handles that Start() returns, on simulated time. A
 * handle stays attached while its stream plays; when the sound ends it detaches, stop callbacks
 * run before completion callbacks, and the pooled stream can serve another sound. Waits are set
 * slightly short of or past an expected moment, because the clock moves in frames of a sixtieth of
 * a second. Clips must be added before they are played by name, while AudioHandler takes them
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_fixture.h"

namespace framework {
namespace {

using platform::LogLevel;
using Ctl = AudioControllerBase;

TEST_F(AudioTest, SingleClipTimeLeftAndStopBeforeComplete) {
  Clip("Coin", 1.0);
  std::vector<std::string> order;
  PlayingSound during_complete;
  // The lambda captures the handle by reference although Start() has not yet returned it;
  // completion comes a second later, when it has been assigned.
  PlayingSound sound = Ctl::Play({"Coin"})
                           .OnStop([&] { order.push_back("stop"); })
                           .OnComplete([&] {
                             order.push_back("complete");
                             during_complete = sound;
                           })
                           .Start();
  ASSERT_TRUE(sound.IsPlaying());
  EXPECT_NEAR(static_cast<float>(sound), 1.0f, 1e-4);
  Seconds(0.5);
  EXPECT_NEAR(sound.TimeLeft(), 0.5f, 2 * kFrame);
  // Now at 0.95 of 1.0 seconds, so no callback may have run; the next 0.1 crosses the end.
  Seconds(0.45);
  EXPECT_TRUE(order.empty());
  Seconds(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"stop", "complete"}));
  EXPECT_FALSE(sound.IsPlaying());
  // A detached handle reports a fixed 0.1 for time left and length instead of zero.
  EXPECT_FLOAT_EQ(sound.TimeLeft(), 0.1f);
  EXPECT_FLOAT_EQ(sound.Length(), 0.1f);
  EXPECT_FALSE(during_complete.IsPlaying());  // detached before completion callbacks ran
}

TEST_F(AudioTest, InterruptedSoundRunsOnlyItsStopCallbacks) {
  Clip("Coin", 1.0);
  int stops = 0, completes = 0;
  PlayingSound sound =
      Ctl::Play({"Coin"}).OnStop([&] { ++stops; }).OnComplete([&] { ++completes; }).Start();
  Seconds(0.2);
  sound.Stop();
  // The clip would have ended 0.8 seconds after the stop, so this wait covers the moment when a
  // wrong completion would come.
  Seconds(1.5);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(completes, 0);
}

TEST_F(AudioTest, TimeLeftFollowsPitch) {
  Clip("Coin", 2.0);
  // Times are given as heard, not as clip length: 2.0 seconds at pitch 2 last 1.0 second.
  PlayingSound sound = Ctl::Play({"Coin"}).Pitch(2.f).Start();
  EXPECT_NEAR(sound.TimeLeft(), 1.0f, 1e-4);
  EXPECT_NEAR(sound.Length(), 1.0f, 1e-4);
  Seconds(0.5);
  // Half a second of playing at double speed leaves half a second.
  EXPECT_NEAR(sound.TimeLeft(), 0.5f, 2 * kFrame);
  int completes = 0;
  // A callback may also be added while the sound is running; it fires at the end, 1.0 second after
  // the start.
  sound.OnComplete([&] { ++completes; });
  Seconds(0.55);
  EXPECT_EQ(completes, 1);
}

TEST_F(AudioTest, SequenceWaitsIntervalsAndTrailingPause) {
  auto a = Clip("a", 1.0);
  auto b = Clip("b", 1.0);
  float completed_at = -1;
  // Two clips take three intervals: one before each clip and one after the last, which delays
  // completion though nothing is heard.
  PlayingSound sound = AudioHandler({a, b})
                           .Intervals({0.5f, 1.0f, 0.25f})
                           .OnComplete([&] { completed_at = Now(); })
                           .Start();
  ASSERT_TRUE(sound.IsSequence());
  platform::AudioSource* src = SourceOf(sound);
  ASSERT_NE(src, nullptr);
  // Gives the name of the audible clip, or an empty string during the silent intervals.
  auto heard = [&] { return src->isPlaying() && src->clip() ? src->clip()->name() : ""; };
  struct Probe {
    double at;
    std::string clip;
  };
  // Silence 0.5, a, silence 1.0, b, silence 0.25, completion at 3.75.
  const std::vector<Probe> probes = {{0.25, ""}, {0.75, "a"}, {1.4, "a"}, {1.75, ""},
                                     {2.4, ""},  {2.75, "b"}, {3.4, "b"}, {3.65, ""}};
  double t = 0;
  for (const Probe& p : probes) {
    // Probe times count from the start, while Seconds() takes a duration, so only the difference
    // from the last probe is run.
    Seconds(p.at - t);
    t = p.at;
    EXPECT_EQ(heard(), p.clip) << "at " << p.at;
    EXPECT_LT(completed_at, 0) << "at " << p.at;
  }
  EXPECT_TRUE(sound.IsPlaying());
  // Goes from 3.65 to 3.9, past the completion due at 3.75.
  Seconds(0.25);
  EXPECT_NEAR(completed_at, 3.75f, 4 * kFrame);
  EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(AudioTest, LoopsAndRepeats) {
  auto coin = Clip("Coin", 0.5);
  {
    int completes = 0;
    // Loops(3) means three plays in all, 1.5 seconds: still playing at 1.4, and completed once,
    // not once per pass, by 1.6.
    PlayingSound s = AudioHandler({coin}).Loops(3).OnComplete([&] { ++completes; }).Start();
    EXPECT_TRUE(s.IsSequence());
    Seconds(1.4);
    EXPECT_TRUE(s.IsPlaying());
    Seconds(0.2);
    EXPECT_EQ(completes, 1);
  }
  {
    // Loop(false) after Loops(3) clears the repeat count: one play.
    AudioHandler once({coin});
    once.Loops(3).Loop(false);
    EXPECT_EQ(once.data().repeats, 0);
    PlayingSound s = once.Start();
    EXPECT_FALSE(s.IsSequence());
    Seconds(0.55);
    EXPECT_FALSE(s.IsPlaying());
  }
  {
    PlayingSound s = AudioHandler({coin}).Loop(true).Start();
    Seconds(2.0);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_TRUE(s.Loop());
    // Endless looping reads as a loop count of -1.
    EXPECT_EQ(s.Loops(), -1);
    s.Loops(3);  // refused on a started single clip
    EXPECT_EQ(LogLines(LogLevel::Error, "Set repetitions not supported for started single play"),
              1);
    EXPECT_TRUE(s.Loop());
    // Turning the loop off lets the current pass play out, which takes at most the clip's 0.5
    // seconds.
    s.Loop(false);
    Seconds(0.55);
    EXPECT_FALSE(s.IsPlaying());
  }
}

TEST_F(AudioTest, LoopingSequenceKeepsLoopingUntilStopped) {
  auto a = Clip("a", 0.25);
  auto b = Clip("b", 0.25);
  // One pass is a and b together, 0.5 seconds, so after 2.0 seconds the sequence has repeated
  // several times.
  PlayingSound s = AudioHandler({a, b}).Loop(true).Start();
  Seconds(2.0);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_TRUE(s.Loop());
  s.Loops(0);  // the current pass is the last
  Seconds(0.6);
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, HandlesDetachAndCompare) {
  auto coin = Clip("Coin", 0.5);
  PlayingSound first = Ctl::Play({"Coin"}).Start();
  // Lookup by name ignores case and returns a handle equal to the first, with the same hash, as
  // hashed containers require.
  PlayingSound same = Group(0).GetPlaying("coin");
  EXPECT_EQ(first, same);
  EXPECT_EQ(std::hash<PlayingSound>()(first), std::hash<PlayingSound>()(same));
  EXPECT_EQ(PlayingSound(), PlayingSound::Empty);
  EXPECT_NE(first, PlayingSound::Empty);
  Seconds(0.6);
  EXPECT_EQ(first, PlayingSound::Empty);  // detached compares as empty

  // The pooled stream is reused; the old handle must not reach the new sound.
  PlayingSound second = Ctl::Play({"Coin"}).Start();
  // Still a single element: the second sound took over the stream of the first, which is why the
  // old handle must know that it is detached.
  EXPECT_EQ(Group(0).elements.size(), 1u);
  EXPECT_NE(first, second);
  // Both chained calls have no effect on the new sound; they only log that the stream has
  // completed.
  first.Volume(0.1f).Stop();
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_FLOAT_EQ(second.Volume(), 1.f);
  EXPECT_GE(LogLines(LogLevel::Info, "Can not access the stream because it is already completed!"),
            1);

  // Callbacks added to a detached handle still run, one frame later.
  int late = 0;
  first.OnComplete([&] { ++late; }).OnStop([&] { ++late; });
  EXPECT_EQ(late, 0);
  Frames(1);
  EXPECT_EQ(late, 2);
}

TEST_F(AudioTest, StreamFadesAndFadedStops) {
  Clip("Coin", 3.0);
  Clip("Loop", 1.0);
  PlayingSound s = Ctl::Play({"Coin"}).Start();
  s.FadeVolume(0.f, 1.0f);
  Seconds(0.5);
  EXPECT_NEAR(s.Volume(), 0.5f, 0.03f);
  // A second fade replaces the first.
  bool done = false;
  // Starts from the current volume of about 0.5 and rises to 1 in half a second; had the first
  // fade gone on, the volume would not settle at 1.
  s.FadeVolume(1.f, 0.5f, [&] { done = true; });
  Seconds(0.55);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(s.Volume(), 1.f);

  // A fading stop never outlasts the clip: 0.5 s left → faded out over 0.5 s.
  PlayingSound end = Ctl::Play({"Coin"}).Start();
  Seconds(2.5);
  int stopped = 0, completed = 0;
  end.OnStop([&] { ++stopped; }).OnComplete([&] { ++completed; });
  end.Stop(2.0f);
  Seconds(0.25);
  // Half of the shortened fade has passed. A fade over the full 2.0 seconds would still be near
  // 0.875 here.
  EXPECT_NEAR(end.Volume(), 0.5f, 0.05f);
  Seconds(0.3);
  EXPECT_EQ(stopped, 1);
  // A fading stop counts as an interruption even when it ends together with the clip, so
  // completion callbacks stay silent.
  EXPECT_EQ(completed, 0);

  // A looping clip fades over the whole duration asked for.
  PlayingSound loop = Ctl::Play({"Loop"}).Loop(true).Start();
  loop.Stop(2.0f);
  Seconds(1.0);
  // The 1-second clip wraps during the fade, so the clip's remaining time must not limit it: 1.0
  // of 2.0 seconds gives half volume.
  EXPECT_NEAR(loop.Volume(), 0.5f, 0.03f);
  EXPECT_TRUE(loop.IsPlaying());
  Seconds(1.05);
  EXPECT_FALSE(loop.IsPlaying());
  // Stopping a fading sound cancels its fade: the reused stream keeps its new volume.
  PlayingSound next = Ctl::Play({"Loop"}).Loop(true).Start();
  next.FadeVolume(0.f, 1.f);
  next.Stop();
  PlayingSound again = Ctl::Play({"Loop"}).Loop(true).Start();
  // A leftover fade would have brought the volume down to about 0.5 by now.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(again.Volume(), 1.f);
}

TEST_F(AudioTest, PausedSoundDoesNotComplete) {
  Clip("Coin", 0.5);
  int completes = 0;
  PlayingSound s = Ctl::Play({"Coin"}).OnComplete([&] { ++completes; }).Start();
  Seconds(0.2);
  s.Pause(true);
  EXPECT_TRUE(s.IsPaused());
  Seconds(1.0);
  EXPECT_EQ(completes, 0);
  s.Pause(false);
  // Played time is 0.2 before the pause plus 0.35 after it, 0.55 in all, just past the clip's 0.5;
  // the paused second does not count.
  Seconds(0.35);
  EXPECT_EQ(completes, 1);
  s.Pause(true);  // on a finished sound: nothing
}

TEST_F(AudioTest, CallerSourceLeavesThePoolWhenItStops) {
  auto coin = Clip("Coin", 0.5);
  platform::AudioSource* own = platform::test::MakeSource(nullptr, "own");
  // The caller's own source joins the group's elements while it plays, but TryGetSource does not
  // offer it as a pooled source. It is removed at the stop instead of being kept for reuse.
  PlayingSound s = AudioHandler({coin}).Start(own);
  EXPECT_TRUE(own->isPlaying());
  EXPECT_EQ(Group(0).elements.size(), 1u);
  EXPECT_EQ(SourceOf(s), nullptr);  // not a pooled source
  Seconds(0.6);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(Group(0).elements.empty());
}

}  // namespace
}  // namespace framework
