/*
 * Plays clips through the audio controller's static calls and checks, group by group, the times
 * they return, what is playing, and how mute and volume are kept. The playing tests make their
 * clips with the fixture's Clip and move time on with Seconds or Frames, so what a check sees
 * depends on the time stepped before it.
 */
#include "game/audio/audio_controller.h"

#include <gtest/gtest.h>

#include "framework/audio/audio_fixture.h"
#include "platform/core/prefs.h"

namespace game {
namespace {

class GameAudioTest : public framework::AudioTest {};

TEST_F(GameAudioTest, NamesPlayInTheGroupTheyAreGiven) {
  Clip("hp-1", 1.0);
  Clip("hp-2", 0.5);
  const auto line = AudioController::PlaySound(std::vector<std::string>{"hp-1", "hp-2"},
                                               StreamGroup::VOICE, 0.25f);
  // Each name waits the interval first: 0.25 + 1 + 0.25 + 0.5, and a little for the frames.
  EXPECT_GE(static_cast<float>(line), 2.0f);
  EXPECT_LT(static_cast<float>(line), 2.2f);
  // Half a second in, the first 0.25 s wait is over and the 1 s clip runs until 1.25 s, so hp-1 is
  // caught in mid-play.
  Seconds(0.5);
  EXPECT_TRUE(AudioController::IsSoundPlaying("hp-1", StreamGroup::VOICE));
  EXPECT_FALSE(AudioController::IsSoundPlaying("hp-1", StreamGroup::FX));

  const auto fx = AudioController::PlaySound("hp-2", StreamGroup::FX, 0.5f);
  EXPECT_NEAR(static_cast<float>(fx), 0.5f, kFrame);
  EXPECT_EQ(AudioController::StopSound("hp-2", StreamGroup::FX), 1);
  AudioController::Release(StreamGroup::VOICE);
  Frames(1);
  EXPECT_FALSE(AudioController::IsSoundPlaying("hp-1", true));
}

TEST_F(GameAudioTest, OnACallersSourceTheResultIsTheTimeLeft) {
  auto clip = Clip("Door", 2.0);
  auto* source = platform::GameObject::Create("Door")->AddComponent<platform::AudioSource>();
  bool completed = false;
  const float left = AudioController::PlaySound(clip, source, StreamGroup::FX, 1.f, false, 2.f,
                                                [&] { completed = true; });
  EXPECT_NEAR(left, 1.0f, kFrame);  // twice as fast
  // 1.2 s is past the 1 s of double-speed play but short of the clip's own 2 s, so a callback
  // timed by the clip's length would not have come yet.
  Seconds(1.2);
  EXPECT_TRUE(completed);
}

TEST_F(GameAudioTest, MusicSwitchIsStoredAndTheSettingsReadTheirGroups) {
  AudioController::EnableMusic(false);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("krygroupmutedMUSIC", 0), 1);
  EXPECT_TRUE(Common::IsGroupSettingsMuted(StreamGroup::MUSIC));
  EXPECT_FALSE(Common::IsGroupSettingsMuted(StreamGroup::VOICE));  // follows the effects

  AudioController::SetStreamsVolume(StreamGroup::FX, 0.5f);
  EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::FX), 0.5f);
  // SetStreamsVolume changes the group's current volume without storing it.
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("krygroupvolumeFX"));
  EXPECT_TRUE(Common::IsMusicLikeGroup(StreamGroup::MUSIC));
  EXPECT_FALSE(Common::IsMusicLikeGroup(StreamGroup::FX));
}

}  // namespace
}  // namespace game
