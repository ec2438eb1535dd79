/*
 * Checks the audio controller from the outside: the tests ask for sounds by clip name or by clip,
 * then look at the handler, the playing handle, the pooled source behind it, the stored
 * preferences and the log. A request goes from Play to an AudioHandler, which collects options,
 * and becomes a PlayingSound once started. The heard volume is a product of main, group and sound
 * levels; with all of them full an effect is heard at 0.8 and music at 0.3. Tests that preset
 * stored levels write them before their first controller call, and time moves on through Frames
 * and Seconds.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_fixture.h"
#include "framework/runtime/debug_menu.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/prefs.h"

namespace framework {
namespace {

using platform::LogLevel;
using platform::PlayerPrefs;
using Ctl = AudioControllerBase;

// Keeps the clip order and writes a null clip as "null", so a hole in the list shows up in a
// comparison instead of crashing it.
std::vector<std::string> Names(const AudioHandler& h) {
  std::vector<std::string> out;
  for (const auto& c : h.data().audio_clips)
    out.push_back(c ? c->name() : "null");
  return out;
}

TEST_F(AudioTest, NameResolutionWithPauseTokens) {
  Clip("a", 1.0);
  Clip("b", 1.0);
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> clips;
    std::vector<float> intervals;
  };
  // Entry i of the intervals is the pause before clip i, and pauses in a row add up: "||0.5" and
  // "||0.25" before b give 0.75. A pause after the last clip becomes one extra entry, so {"||1",
  // "a", "||2"} gives one clip and the intervals 1 and 2. A lone clip without pauses has an empty
  // list, not a zero.
  const std::vector<Case> cases = {
      {{"a"}, {"a"}, {}},
      {{"A"}, {"a"}, {}},  // the store ignores case
      {{"a", "b"}, {"a", "b"}, {0, 0}},
      {{"a", "||0.5", "||0.25", "b"}, {"a", "b"}, {0, 0.75f}},
      {{"||1", "a", "||2"}, {"a"}, {1, 2}},
      // An unknown name is skipped and its pause carries over.
      {{"a", "||0.5", "nope", "||0.5", "b"}, {"a", "b"}, {0, 1.0f}},
      // Tokens that are no number are ignored.
      {{"||x", "a", "||", "||0.5s", "b"}, {"a", "b"}, {0, 0}},
      {{"nope"}, {}, {}},
      {{"||0.5"}, {}, {}},
  };
  for (const Case& c : cases) {
    const AudioHandler h = Ctl::Play(c.names);
    EXPECT_EQ(Names(h), c.clips) << c.names.front() << " (" << c.names.size() << ")";
    EXPECT_EQ(h.data().intervals, c.intervals) << c.names.front();
  }
  // The one-entry lists above that found nothing did not log this line. The list of three below
  // does, and its message repeats the pause tokens along with the names.
  EXPECT_EQ(LogLines(LogLevel::Error, "No sound was found for a queue!"), 0);
  Ctl::Play({"nope", "||1", "missing"});
  EXPECT_EQ(
      LogLines(LogLevel::Error, "No sound was found for a queue! Sound Names: nope, ||1, missing"),
      1);
  // The vector type is spelled out because a bare {} would not tell the overload for names from
  // the one for clips. The handler is dropped without a call to Start, and the error must be
  // logged all the same.
  Ctl::Play(std::vector<std::string>{});
  EXPECT_EQ(LogLines(LogLevel::Error, "ArgumentNull - Audio clip names can not be empty!"), 1);
  Ctl::Play(std::vector<AudioClipPtr>{});
  EXPECT_EQ(LogLines(LogLevel::Error, "ArgumentNull - AudioClips can not be empty!"), 1);
  Ctl::Play(std::vector<AudioClipPtr>{nullptr});
  EXPECT_EQ(LogLines(LogLevel::Error, "You're trying to play a NULL AudioClip! Check it."), 1);
}

TEST_F(AudioTest, RequestWithoutClipsRunsItsCallbacksNextFrame) {
  int completes = 0, stops = 0;
  // With no clip there is nothing to play, so the handle is Empty, yet a caller waiting on either
  // callback must not wait forever. Both run, but on the next frame and not inside the start, so
  // the caller has finished its own set-up by then.
  AudioHandler h = Ctl::Play({"nope"});
  h.OnComplete([&] { ++completes; }).OnStop([&] { ++stops; });
  EXPECT_FLOAT_EQ(static_cast<float>(h), 0.1f);  // converting starts it
  EXPECT_EQ(h.data().playingSound, PlayingSound::Empty);
  EXPECT_EQ(completes + stops, 0);
  Frames(1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(stops, 1);
}

TEST_F(AudioTest, CalculateFullLength) {
  auto a = Clip("a", 2.0);
  auto b = Clip("b", 3.0);
  Frames(1);  // a frame time to add
  const float dt = platform::Time::deltaTime();
  struct Case {
    std::vector<AudioClipPtr> clips;
    std::vector<float> intervals;
    float pitch;
    float expected;
  };
  // Each length is a fixed 0.1, the clips divided by the pitch without its sign, the pauses, and
  // one frame time per real clip. The first case is 0.1 + 2 + 3 + 1 = 6.1 and two frames; at pitch
  // 2 or -2 the clips take 5 / 2 = 2.5. A null clip adds neither length nor frame, but its pause
  // of 0.25 still counts after 0.5 + 2.
  const std::vector<Case> cases = {
      {{a, b}, {0, 1.0f}, 1.f, 6.1f + 2 * dt},
      {{a, b}, {0, 1.0f, 5.0f}, 1.f, 6.1f + 2 * dt},  // the pause after the last is left out
      {{a, b}, {}, 2.f, 0.1f + 2.5f + 2 * dt},
      {{a, b}, {}, -2.f, 0.1f + 2.5f + 2 * dt},
      {{a, nullptr}, {0.5f, 0.25f}, 1.f, 0.1f + 2.5f + dt + 0.25f},  // pending pause kept
  };
  for (const Case& c : cases) {
    AudioHandler h(c.clips);
    h.Intervals(c.intervals).Pitch(c.pitch).DisableWarning();
    EXPECT_NEAR(h.CalculateFullLength(), c.expected, 1e-4) << c.pitch;
  }
  // A sequence reports its full length as its time left.
  PlayingSound s = AudioHandler({a, b}).Intervals({0, 1.0f}).Start();
  EXPECT_NEAR(s.TimeLeft(), 6.1f + 2 * dt, 1e-4);
}

TEST_F(AudioTest, IntervalsAndRefusedChangesAfterStart) {
  auto a = Clip("a", 1.0);
  AudioHandler h({a});
  // Added intervals are summed entry by entry with those already set: 0.5 + 0.25 = 0.75, while the
  // 1.0 has no partner and is not kept. A list that is still empty takes over the added values as
  // they are, as the handler below shows.
  h.Intervals({0.5f}).AddIntervals({0.25f, 1.0f});
  EXPECT_EQ(h.data().intervals, std::vector<float>{0.75f});
  AudioHandler fresh({a});
  fresh.AddIntervals({}).AddIntervals({0.25f});
  EXPECT_EQ(fresh.data().intervals, std::vector<float>{0.25f});

  // After the start a handler refuses to move to another group, with an info line and its group id
  // unchanged, but a new volume still reaches the running sound.
  AudioHandler started({a});
  PlayingSound s = started.Start();
  started.Group(2).Volume(0.5f);
  EXPECT_EQ(LogLines(LogLevel::Info, "Can't be changed Group after start"), 1);
  EXPECT_EQ(started.data().stream_group_id, 0);
  EXPECT_FLOAT_EQ(s.Volume(), 0.5f);
  EXPECT_TRUE(Group(0).IsSoundPlaying("a"));
  EXPECT_FALSE(Group(2).IsSoundPlaying("a"));
}

TEST_F(AudioTest, FreshInstallLevels) {
  Clip("Music - Menu", 4.0);
  Clip("Coin", 1.0);
  EXPECT_FLOAT_EQ(Ctl::GetVolume(), 1.f);
  for (AudioStreamContainer* g : Ctl::GetGroups()) {
    EXPECT_FLOAT_EQ(g->Volume(), 1.f);
    EXPECT_FALSE(g->IsMuted());
  }
  PlayingSound music = Ctl::PlayMusic("Music - Menu");
  PlayingSound fx = Ctl::Play({"Coin"}).Start();
  // Main and group volume are 1 here, so these are the plain levels of music and effects.
  EXPECT_NEAR(SourceOf(music)->audibleVolume(), 0.3f, 1e-5);
  EXPECT_NEAR(SourceOf(fx)->audibleVolume(), 0.8f, 1e-5);
  // The flag picks music groups or the others. The ids used throughout these tests follow from it:
  // 0 is FX, 1 is VOICE and 2 is MUSIC, and an id past the end throws.
  ASSERT_EQ(Ctl::GetGroups(false).size(), 2u);
  EXPECT_EQ(Ctl::GetGroups(false)[0]->stream_type_name, "FX");
  EXPECT_EQ(Ctl::GetGroups(false)[1]->stream_type_name, "VOICE");
  ASSERT_EQ(Ctl::GetGroups(true).size(), 1u);
  EXPECT_EQ(Ctl::GetGroups(true)[0]->stream_type_name, "MUSIC");
  EXPECT_EQ(Group(2).holder()->name(), "[MUSIC] AudioSources");
  EXPECT_THROW(Ctl::GetGroup(3), std::out_of_range);
}

TEST_F(AudioTest, StoredVolumesAndMutesAreReadAtStart) {
  PlayerPrefs::SetFloat("KRYMainVolume", 0.5f);
  PlayerPrefs::SetFloat("krygroupvolumeFX", 0.25f);
  PlayerPrefs::SetInt("krygroupmutedMUSIC", 1);
  PlayerPrefs::SetInt("krygroupmutedVOICE", 2);  // only 1 means muted
  // Starts out as true, the opposite of what is expected, so the check below passes only if the
  // receiver has really been called with false. A main volume of 0.5 is not muted.
  bool ads_muted = true;
  Ctl::SetMuteSoundsReceiver([&](bool m) { ads_muted = m; });
  EXPECT_FLOAT_EQ(Ctl::GetVolume(), 0.5f);
  EXPECT_FALSE(ads_muted);
  EXPECT_FLOAT_EQ(Group(0).Volume(), 0.25f);
  EXPECT_TRUE(Group(2).IsMuted());
  EXPECT_FALSE(Group(1).IsMuted());
  Clip("Coin", 1.0);
  PlayingSound fx = Ctl::Play({"Coin"}).Start();
  EXPECT_NEAR(SourceOf(fx)->audibleVolume(), 0.5f * 0.25f * 0.8f, 1e-5);
}

// Stored values can be anything, so each is brought into 0 to 1 when read: -2 becomes 0, while
// infinity and 1e30 become 1. NaN has no nearest bound and falls back to full volume. Each key
// gets one warning that names it.
TEST_F(AudioTest, StoredVolumesOutsideZeroToOneAreHeldThereWithALine) {
  PlayerPrefs::SetFloat("KRYMainVolume", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetFloat("krygroupvolumeFX", -2.f);
  PlayerPrefs::SetFloat("krygroupvolumeVOICE", std::numeric_limits<float>::infinity());
  PlayerPrefs::SetFloat("krygroupvolumeMUSIC", 1e30f);
  EXPECT_FLOAT_EQ(Ctl::GetVolume(), 1.f);
  EXPECT_FLOAT_EQ(Group(0).Volume(), 0.f);
  EXPECT_FLOAT_EQ(Group(1).Volume(), 1.f);
  EXPECT_FLOAT_EQ(Group(2).Volume(), 1.f);
  for (const char* key : {"'KRYMainVolume'", "'krygroupvolumeFX'", "'krygroupvolumeVOICE'",
                          "'krygroupvolumeMUSIC'"})
    EXPECT_EQ(LogLines(LogLevel::Warning, key), 1) << key;
}

TEST_F(AudioTest, MuteAndVolumeStoreOnlyWhenAsked) {
  Clip("Music - Menu", 4.0);
  Clip("Coin", 1.0);
  PlayingSound music = Ctl::PlayMusic("Music - Menu");
  Group(2).Mute(true, true);  // what EnableMusic(false) does
  EXPECT_EQ(PlayerPrefs::GetInt("krygroupmutedMUSIC", -1), 1);
  EXPECT_FLOAT_EQ(SourceOf(music)->audibleVolume(), 0.f);
  EXPECT_TRUE(music.IsPlaying());
  Group(2).Mute(false);
  // The second argument decides about storing. Unmuting without it leaves the stored 1 behind, so
  // the stored and the current state may differ.
  EXPECT_EQ(PlayerPrefs::GetInt("krygroupmutedMUSIC", -1), 1);
  EXPECT_GT(SourceOf(music)->audibleVolume(), 0.f);
  // A sound muted on its own stays muted when the group unmutes.
  music.Mute(true);
  // The group's mute and the sound's own are separate states. Were they one flag, this pair of
  // calls would make the sound audible again.
  Group(2).Mute(true);
  Group(2).Mute(false);
  EXPECT_FLOAT_EQ(SourceOf(music)->audibleVolume(), 0.f);

  PlayingSound fx = Ctl::Play({"Coin"}).Start();
  Group(0).Volume(0.5f);
  EXPECT_FALSE(PlayerPrefs::HasKey("krygroupvolumeFX"));
  EXPECT_NEAR(SourceOf(fx)->audibleVolume(), 0.4f, 1e-5);
  Group(0).SetVolume(0.25f, true);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("krygroupvolumeFX"), 0.25f);

  bool ads_muted = false;
  Ctl::SetMuteSoundsReceiver([&](bool m) { ads_muted = m; });
  // A main volume of 0 counts as muted, but setting it this way neither stores it nor tells the
  // receiver. Mute(true, true) below does both, and what it stores is the volume 0 and not a mute
  // flag of its own.
  Ctl::SetVolume(0.f);
  EXPECT_FALSE(PlayerPrefs::HasKey("KRYMainVolume"));
  EXPECT_FALSE(ads_muted);
  EXPECT_TRUE(Ctl::IsMuted());
  EXPECT_FALSE(Ctl::IsEnabledSounds());
  Ctl::Mute(true, true);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("KRYMainVolume", -1), 0.f);
  EXPECT_TRUE(ads_muted);
  Ctl::Mute(false, true);
  EXPECT_FALSE(ads_muted);
  // Muted groups alone are enough to make the sounds count as disabled, and EnableSounds(true) has
  // to lift that too.
  Ctl::MuteAllStreams(true);
  EXPECT_FALSE(Ctl::IsEnabledSounds());
  Ctl::EnableSounds(true);
  EXPECT_TRUE(Ctl::IsEnabledSounds());
}

TEST_F(AudioTest, GroupVolumeFadeTicksFiveTimesASecond) {
  Clip("Coin", 5.0);
  PlayingSound fx = Ctl::Play({"Coin"}).Loop(true).Start();
  std::vector<float> seen;
  Group(0).SubscribeOnGroupVolumeChanged([&](float v) { seen.push_back(v); });
  // One second at five ticks makes steps of 0.2, and the first is taken inside the call: 0.8 at
  // once, then 0.6, 0.4, 0.2 and 0. Listeners hear each step, hence five values in the end. The
  // stored value is the target from the beginning, so it does not depend on the fade reaching its
  // end.
  Group(0).SetVolume(0.f, 1.0f, true);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("krygroupvolumeFX", -1), 0.f);  // the target, at once
  ASSERT_EQ(seen.size(), 1u);                                           // first tick right away
  EXPECT_NEAR(Group(0).Volume(), 0.8f, 1e-5);
  Seconds(0.5);
  // Three ticks are expected by now, which gives 0.4. The tolerance allows one tick more or less.
  EXPECT_NEAR(Group(0).Volume(), 0.4f, 0.21f);
  EXPECT_NEAR(SourceOf(fx)->volume(), Group(0).Volume() * 0.8f, 1e-5);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(Group(0).Volume(), 0.f);
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_FLOAT_EQ(seen.back(), 0.f);
  // A new fade cancels the running one.
  Group(0).SetVolume(1.f, 1.0f);
  Seconds(0.3);
  // A fade of zero length sets the value directly. The wait of a second afterwards outlasts what
  // was left of the old fade, whose ticks would otherwise carry the volume on towards 1.
  Group(0).SetVolume(0.5f, 0.f);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(Group(0).Volume(), 0.5f);
}

TEST_F(AudioTest, FailingGroupListenerIsLoggedAndTheChangeCompletes) {
  // The throwing listener is subscribed first on purpose: the second one is reached only if the
  // exception is caught for each listener and not around the whole round.
  Group(0).SubscribeOnGroupVolumeChanged([](float) { throw std::runtime_error("boom"); });
  int later = 0;
  Group(0).SubscribeOnGroupVolumeChanged([&](float) { ++later; });
  Group(0).SetVolume(0.5f);
  EXPECT_FLOAT_EQ(Group(0).Volume(), 0.5f);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(LogLines(LogLevel::Exception, "Audio group FX"), 1);
}

TEST_F(AudioTest, SoloMusicAndDuplicates) {
  Clip("Music - Menu", 4.0);
  Clip("Music - Cafe", 4.0);
  PlayingSound menu = Ctl::PlayMusic("Music - Menu");
  Seconds(1.0);
  // The same music again continues: same stream, new volume and looping, no restart.
  PlayingSound again = Ctl::PlayMusic("Music - Menu", 0.5f, false);
  EXPECT_EQ(again, menu);
  // A restart would put the position back near 0, so a time of about one second proves that the
  // stream went on.
  EXPECT_NEAR(menu.Time(), 1.0f, 2 * kFrame);
  EXPECT_FLOAT_EQ(menu.Volume(), 0.5f);
  EXPECT_FALSE(menu.Loop());
  // Different music replaces it at once.
  PlayingSound cafe = Ctl::PlayMusic("Music - Cafe");
  EXPECT_FALSE(menu.IsPlaying());
  EXPECT_TRUE(cafe.IsPlaying());
  EXPECT_EQ(Group(2).GetAllPlaying().size(), 1u);

  // A solo sound waiting for its completion is kept, with an error.
  int done = 0;
  cafe.OnComplete([&] { ++done; });
  // Stopping the other music would mean that its OnComplete never comes, so it stays and both
  // tracks play at once. The error line is the only sign of it.
  PlayingSound menu2 = Ctl::PlayMusic("Music - Menu");
  EXPECT_TRUE(cafe.IsPlaying());
  EXPECT_TRUE(menu2.IsPlaying());
  EXPECT_EQ(LogLines(LogLevel::Error,
                     "[MUSIC] Sound Music - Cafe cannot be stopped due to SOLO playback, as it "
                     "has listeners for OnComplete."),
            1);

  // Duplicates in a non-solo group: allowed by default, reused when refused.
  Clip("Coin", 1.0);
  PlayingSound c1 = Ctl::Play({"Coin"}).Start();
  PlayingSound c2 = Ctl::Play({"Coin"}).Start();
  EXPECT_NE(c1, c2);
  int extra_stop = 0;
  // The name matches without regard to case, and the refused duplicate gets the handle of the
  // first running sound, not the second. Its own OnStop is not lost: it has run once after both
  // sounds are stopped.
  PlayingSound c3 = Ctl::Play({"coin"}).AllowDuplicate(false).OnStop([&] { ++extra_stop; }).Start();
  EXPECT_EQ(c3, c1);
  EXPECT_EQ(Group(0).GetAllPlaying().size(), 2u);
  EXPECT_EQ(Ctl::StopSound("COIN"), 2);
  EXPECT_EQ(extra_stop, 1);
}

TEST_F(AudioTest, ReleaseKeepsMusicOnlyWhenAsked) {
  Clip("Music - Menu", 4.0);
  Clip("Coin", 4.0);
  Clip("Hello", 4.0);
  PlayingSound music = Ctl::PlayMusic("Music - Menu");
  PlayingSound fx = Ctl::Play({"Coin"}).Start();
  PlayingSound voice = Ctl::PlayVoice("Hello");
  EXPECT_TRUE(Ctl::IsSoundPlaying("hello"));
  // The flag spares the music group alone, so effects and voice end here. The plain call
  // afterwards stops the music as well.
  Ctl::Release(true);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FALSE(fx.IsPlaying());
  EXPECT_FALSE(voice.IsPlaying());
  Ctl::Release();
  EXPECT_FALSE(music.IsPlaying());
}

TEST_F(AudioTest, CounterEventsLetListenersAnswer) {
  // Both questions pass a counter by reference through the listeners, so code that plays sounds by
  // other means can add its own. No sound runs in this test, so the true answer and the count of 3
  // come from the listeners alone.
  Group(1).SubscribeOnSoundPlayingRequest([](const std::string& name, int& counter) {
    if (name == "Elsewhere") ++counter;
  });
  EXPECT_TRUE(Ctl::IsSoundPlaying("Elsewhere"));
  EXPECT_FALSE(Ctl::IsSoundPlaying("Nowhere"));
  EXPECT_FALSE(Ctl::IsSoundPlaying(""));
  Group(0).SubscribeOnStopSound([](const std::string&, int& counter) { counter += 3; });
  EXPECT_EQ(Ctl::StopSound("Anything"), 3);
}

TEST_F(AudioTest, HiddenMenuMusicToggle) {
  Ctl::AddMuteMusicToHiddenMenu();
  const DebugMenu::Entry* toggle = DebugMenu::Find("Sound", "Enable Music");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->get());
  // The menu toggle acts on the group's mute without storing it, so switching music off here
  // leaves the player's stored choice as it was.
  toggle->set(false);
  EXPECT_TRUE(Group(2).IsMuted());
  EXPECT_FALSE(PlayerPrefs::HasKey("krygroupmutedMUSIC"));
  EXPECT_FALSE(toggle->get());
}

TEST_F(AudioTest, ObserverSeesStartStopCompleteAndVolume) {
  Clip("Coin", 0.5);
  Clip("Music - Menu", 4.0);
  std::vector<std::string> events;
  // Volumes are turned into whole percent, rounded by the added 0.5, because 0.5 * 0.8 as a float
  // may fall just short of 0.4 and would then be cut to 39.
  platform::Events().Subscribe<SoundEvent>([&](const SoundEvent& e) {
    events.push_back(std::string(e.event) + " " + e.name + " " + e.group + " " +
                     std::to_string(static_cast<int>(e.volume * 100 + 0.5f)));
  });
  Ctl::Play({"Coin"}).Volume(0.5f).Start();
  PlayingSound m = Ctl::PlayMusic("Music - Menu");
  // Longer than the 0.5 s clip, so Coin ends by itself and reports "complete", while the music,
  // stopped by hand, reports "stop". Each sound reports one kind of end, not both.
  Seconds(0.6);
  m.Stop();
  EXPECT_EQ(events,
            (std::vector<std::string>{"start Coin FX 40", "start Music - Menu MUSIC 30",
                                      "complete Coin FX 40", "stop Music - Menu MUSIC 30"}));
}

}  // namespace
}  // namespace framework
