/*
 * Checks how a source moves through its clip and what ends, holds or silences it. The tests put
 * clips generated in memory on sources, step the engine by whole frames and compare the sample
 * position reached. On the simulated device playback advances as frames run, so a value read right
 * after a call shows the effect of that call alone. Listener volume and pause, the time scale and
 * the device are reached through static calls and act beyond a single source, while pitch, loop,
 * mute and position belong to each source.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine_test_support.h"

namespace platform {
namespace {

using test::MakeSource;
using test::Tone;

// Frames of 1/8 s over 8000 Hz clips: 1000 samples a frame, exact in binary.
class AudioSourceTest : public ::testing::Test {
 protected:
  // A member, so each test gets a new engine, built before its body and destroyed after it.
  Engine engine{test::FixtureOptions(0.125)};
};

TEST_F(AudioSourceTest, TestsRunOnTheSimulatedDevice) {
  EXPECT_EQ(AudioSystem::backend(), AudioBackend::Simulated);
}

TEST_F(AudioSourceTest, PositionAdvancesWithFramesAtThePitchRate) {
  struct Case {
    float pitch;
    int frames;
    int samples;
  };
  // Samples are frames * 1000 * pitch, all kept below the clip's 8000 so that nothing ends. Pitch
  // 0 stands still yet counts as playing, and pitch -1 moves forward at the rate of 1.
  for (const Case& c : {Case{1.f, 3, 3000}, Case{2.f, 3, 6000}, Case{0.5f, 3, 1500},
                        Case{0.f, 3, 0}, Case{-1.f, 2, 2000}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
    AudioSource* s = MakeSource(Tone(1.0));
    s->SetPitch(c.pitch);
    s->Play();
    EXPECT_EQ(s->timeSamples(), 0);  // nothing has played within the frame it started
    engine.RunFrames(c.frames);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), c.samples);
    EXPECT_FLOAT_EQ(s->time(), c.samples / 8000.f);
    Object::Destroy(s->gameObject());
  }
}

TEST_F(AudioSourceTest, PitchChangeMidwayKeepsThePositionReached) {
  AudioSource* s = MakeSource(Tone(1.0));
  s->Play();
  engine.RunFrames(2);
  s->SetPitch(3.f);
  engine.RunFrames(1);
  // Only the frame after the change runs at pitch 3. Applying the new pitch to all three frames
  // would give 9000, past the end of the clip.
  EXPECT_EQ(s->timeSamples(), 2000 + 3000);
}

TEST_F(AudioSourceTest, ANonLoopingClipEndsOnTheFrameItRunsOut) {
  struct Case {
    double frame_time;
    float pitch;
    int frames_to_end;
  };
  // 1/60 s does not add up exactly in binary; the clip must still end on frame 60, not 61.
  for (const Case& c : {Case{0.125, 1.f, 8}, Case{0.125, 2.f, 4}, Case{1.0 / 60.0, 1.f, 60}}) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame_time << " pitch " << c.pitch);
    // The step is changed on the fixture's running engine. The cast is unchecked and relies on the
    // fixture options giving the engine a simulated clock.
    static_cast<SimulatedClock&>(engine.clock()).SetStep(c.frame_time);
    AudioSource* s = MakeSource(Tone(1.0));
    s->SetPitch(c.pitch);
    s->Play();
    // Stops one frame short of the end: 7 * 1000 of 8000 samples in the first case, 3 * 2000 in
    // the second.
    engine.RunFrames(c.frames_to_end - 1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(s->time(), 0.f);
    engine.RunFrames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    EXPECT_EQ(s->timeSamples(), 0);  // rewound, as an end monitor expects
    // More frames show that an ended source neither moves nor starts again by itself.
    engine.RunFrames(3);
    EXPECT_EQ(s->timeSamples(), 0);
    s->Play();  // plays again from the start
    engine.RunFrames(1);
    EXPECT_TRUE(s->isPlaying());
    Object::Destroy(s->gameObject());
  }
}

TEST_F(AudioSourceTest, ALoopWrapsAndNeverEnds) {
  AudioSource* s = MakeSource(Tone(1.0));
  s->SetLoop(true);
  s->Play();
  // 26 frames are 26000 samples; three rounds take 24000 and leave 2000.
  engine.RunFrames(8 * 3 + 2);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 2000);
  // Turning the loop off lets it end at the next clip end.
  s->SetLoop(false);
  // From 2000, five frames reach 7000 and the sixth reaches 8000, where the clip now ends.
  engine.RunFrames(5);
  EXPECT_TRUE(s->isPlaying());
  engine.RunFrames(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayRestarts) {
  AudioSource* s = MakeSource(Tone(1.0));
  s->Play();
  engine.RunFrames(2);
  s->Pause();
  engine.RunFrames(10);  // longer than the clip: a paused source never ends
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  EXPECT_EQ(s->timeSamples(), 2000);
  s->UnPause();
  engine.RunFrames(1);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 3000);

  s->Play();  // on a playing source: from the start
  // Read before another frame runs: Play rewinds at once.
  EXPECT_EQ(s->timeSamples(), 0);
  engine.RunFrames(1);
  s->Pause();
  s->Play();  // and on a paused one
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);

  s->UnPause();  // on a playing source: nothing
  engine.RunFrames(1);
  EXPECT_EQ(s->timeSamples(), 1000);
}

TEST_F(AudioSourceTest, StopRewindsAndStaysPut) {
  AudioSource* s = MakeSource(Tone(1.0));
  s->Play();
  engine.RunFrames(3);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);
  engine.RunFrames(2);
  EXPECT_EQ(s->timeSamples(), 0);
  s->UnPause();  // a stopped source is not paused
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PositionWrittenWhileStoppedIsWherePlayStarts) {
  AudioSource* s = MakeSource(Tone(1.0));
  s->SetTime(0.5f);
  // Seconds become samples at the clip's rate: 0.5 * 8000.
  EXPECT_EQ(s->timeSamples(), 4000);
  s->Play();
  engine.RunFrames(1);
  EXPECT_EQ(s->timeSamples(), 5000);
  s->SetTimeSamples(7500);  // seeking while playing
  engine.RunFrames(1);
  EXPECT_FALSE(s->isPlaying());  // 7500 + 1000 is past the end
  s->SetTime(5.f);               // clamped to the clip
  // 5 s would be sample 40000. The upper limit is the clip's length, 8000, one past its last
  // sample; the lower limit is 0.
  EXPECT_EQ(s->timeSamples(), 8000);
  s->SetTimeSamples(-10);
  EXPECT_EQ(s->timeSamples(), 0);
}

TEST_F(AudioSourceTest, ANewClipStopsTheSource) {
  AudioSource* s = MakeSource(Tone(1.0));
  s->Play();
  engine.RunFrames(2);
  s->SetClip(Tone(2.0, 8000, 2, "other"));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);
  s->Play();
  // Nine frames are 9000 samples, past the end of the old clip but within the 16000 of the new
  // one.
  engine.RunFrames(9);
  EXPECT_TRUE(s->isPlaying());  // the two-second clip is the one playing
  EXPECT_EQ(s->clip()->name(), "other");
}

TEST_F(AudioSourceTest, ListenerPauseHoldsAllButThoseThatIgnoreIt) {
  AudioSource* held = MakeSource(Tone(1.0), "held");
  AudioSource* free = MakeSource(Tone(1.0), "free");
  free->SetIgnoreListenerPause(true);
  held->Play();
  free->Play();
  engine.RunFrames(1);
  AudioListener::SetPause(true);
  engine.RunFrames(3);
  EXPECT_TRUE(held->isPlaying());  // held, not paused
  EXPECT_FALSE(held->isPaused());
  // Unmoved since the one frame before the pause, while the free source has added three more.
  EXPECT_EQ(held->timeSamples(), 1000);
  EXPECT_EQ(held->audibleVolume(), 0.f);
  EXPECT_EQ(free->timeSamples(), 4000);
  EXPECT_EQ(free->audibleVolume(), 1.f);

  // A source started during the pause waits too.
  AudioSource* late = MakeSource(Tone(1.0), "late");
  late->Play();
  engine.RunFrames(1);
  EXPECT_EQ(late->timeSamples(), 0);

  AudioListener::SetPause(false);
  engine.RunFrames(1);
  // Both go on from where they were held, 1000 and 0; the time spent in the pause is not caught
  // up.
  EXPECT_EQ(held->timeSamples(), 2000);
  EXPECT_EQ(late->timeSamples(), 1000);
  // A user pause outlasts the listener's.
  held->Pause();
  // Switching the listener's pause on and off must not release a source that was paused by its own
  // call.
  AudioListener::SetPause(true);
  AudioListener::SetPause(false);
  engine.RunFrames(1);
  EXPECT_TRUE(held->isPaused());
  EXPECT_EQ(held->timeSamples(), 2000);
}

TEST_F(AudioSourceTest, VolumeMuteAndMasterVolumeSetWhatIsHeard) {
  AudioSource* s = MakeSource(Tone(1.0));
  s->SetVolume(0.5f);
  s->Play();
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(s->audibleVolume(), 0.5f);
  AudioListener::SetVolume(0.5f);
  // 0.5 * 0.5, with no frame run in between: the listener's volume counts at once.
  EXPECT_FLOAT_EQ(s->audibleVolume(), 0.25f);
  s->SetMute(true);
  engine.RunFrames(1);
  EXPECT_EQ(s->audibleVolume(), 0.f);
  EXPECT_EQ(s->timeSamples(), 2000);  // muted still advances
  s->SetMute(false);
  EXPECT_FLOAT_EQ(s->audibleVolume(), 0.25f);
  s->SetVolume(3.f);
  // Source volume is limited to 1 at the top, and listener volume to 0 at the bottom.
  EXPECT_EQ(s->volume(), 1.f);
  AudioListener::SetVolume(-1.f);
  EXPECT_EQ(AudioListener::volume(), 0.f);
  EXPECT_EQ(s->audibleVolume(), 0.f);
}

TEST_F(AudioSourceTest, OnlySourcesOnScaledTimeFollowTheTimeScale) {
  AudioSource* real = MakeSource(Tone(1.0), "real");
  AudioSource* scaled = MakeSource(Tone(1.0), "scaled");
  scaled->SetUseScaledTime(true);
  real->Play();
  scaled->Play();
  Time::SetTimeScale(0.5f);
  engine.RunFrames(2);
  // Two frames at full rate against two at half rate, 500 samples each.
  EXPECT_EQ(real->timeSamples(), 2000);
  EXPECT_EQ(scaled->timeSamples(), 1000);
  Time::SetTimeScale(0.f);
  // Long enough for the source on real time to run from 2000 past its end at 8000, while the
  // scaled one stands still without ending.
  engine.RunFrames(20);
  EXPECT_TRUE(scaled->isPlaying());
  EXPECT_EQ(scaled->timeSamples(), 1000);
  EXPECT_FALSE(real->isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlayAndDisablingStops) {
  LogCapture log;
  GameObject* go = GameObject::Create("quiet");
  auto* s = go->AddComponent<AudioSource>();
  s->SetClip(Tone(1.0));
  go->SetActive(false);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not play a disabled audio source"));

  go->SetActive(true);  // playOnAwake
  EXPECT_TRUE(s->isPlaying());
  engine.RunFrames(1);
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  // Disabling rewinds as well, just as Stop does.
  EXPECT_EQ(s->timeSamples(), 0);

  // The counterpart of the activation above: with the flag off, enabling the source starts
  // nothing.
  s->SetPlayOnAwake(false);
  s->SetEnabled(true);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, AHundredSourcesStartInOneFrameAndGiveTheirVoicesBack) {
  std::vector<AudioSource*> sources;
  // One clip serves all hundred sources; the position belongs to the source, not to the clip.
  auto clip = Tone(0.5);
  for (int i = 0; i < 100; ++i)
    sources.push_back(MakeSource(clip));
  for (AudioSource* s : sources)
    s->Play();
  // Voices are taken by Play itself, before any frame runs.
  EXPECT_EQ(AudioSystem::device().voiceCount(), 100);
  // The clip is 4000 samples long, so three frames leave each source playing and the fourth ends
  // it.
  engine.RunFrames(3);
  for (AudioSource* s : sources)
    EXPECT_EQ(s->timeSamples(), 3000);
  engine.RunFrames(1);
  for (AudioSource* s : sources)
    EXPECT_FALSE(s->isPlaying());
  for (AudioSource* s : sources)
    Object::Destroy(s->gameObject());
  // The count is read a frame after the destruction, so voices need not be back within the Destroy
  // call.
  engine.RunFrames(1);
  EXPECT_EQ(AudioSystem::device().voiceCount(), 0);
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlaysOrFails) {
  AudioSource* s = MakeSource(nullptr);
  s->Play();
  // Without a clip a written time does not stick: it reads back as 0 below.
  s->SetTime(1.f);
  s->Pause();
  s->UnPause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.f);
  EXPECT_EQ(s->timeSamples(), 0);
}

TEST_F(AudioSourceTest, TheDeviceCannotChangeUnderPlayingSources) {
  LogCapture log;
  AudioSource* s = MakeSource(Tone(1.0));
  s->Play();
  // Open returns the back end in use after the call, which here is not the one asked for.
  EXPECT_EQ(AudioSystem::Open(AudioBackend::OpenAL), AudioBackend::Simulated);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot change while sources hold voices"));
  // The refused change leaves the playing voice alone, and it advances as before.
  engine.RunFrames(1);
  EXPECT_EQ(s->timeSamples(), 1000);
}

}  // namespace
}  // namespace platform
