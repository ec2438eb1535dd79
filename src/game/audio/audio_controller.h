/*
 * Gives game code a static interface to sound in which a StreamGroup stands where the framework
 * takes a bare index. The PlaySound overloads fall into two sets: without a source they return a
 * PlayingSound, with one they return a float and also accept a pitch and a completion callback.
 * Volume, mute, stop and query calls use the same enum, and the base's own versions stay callable
 * beside them. Two helper classes answer questions about a group and let code that builds its own
 * handler use the enum.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/audio/audio_controller_base.h"

namespace platform {
// A forward declaration is enough, because the source is only passed by pointer here.
class AudioSource;
}

namespace game {

// The game's sound groups, by index into the settings' audio groups.
enum class StreamGroup { FX = 0, VOICE = 1, MUSIC = 2 };

// The game's front to the framework's audio: every operation names a StreamGroup.
class AudioController : public framework::AudioControllerBase {
 public:
  using AudioClipPtr = framework::AudioClipPtr;
  using PlayingSound = framework::PlayingSound;
  using AudioStreamContainer = framework::AudioStreamContainer;

  static PlayingSound PlaySound(AudioClipPtr clip, StreamGroup group = StreamGroup::FX,
                                float volume_override = 1.f, bool loop = false);
  static PlayingSound PlaySound(const std::string& snd_name, StreamGroup group = StreamGroup::FX,
                                float volume_override = 1.f, bool loop = false);
  // Intervals are given as a full list, while the overload for names takes one number and repeats
  // it.
  static PlayingSound PlaySound(const std::vector<AudioClipPtr>& clips,
                                StreamGroup group = StreamGroup::FX,
                                std::vector<float> intervals = {}, float volume_override = 1.f,
                                bool loop = false);
  // The default interval of 0 sets no pauses.
  static PlayingSound PlaySound(const std::vector<std::string>& snd_name,
                                StreamGroup group = StreamGroup::FX, float interval = 0.f,
                                float volume_override = 1.f, bool loop = false);

  // On the caller's own source; the result is the seconds the sound has left.
  static float PlaySound(AudioClipPtr clip, platform::AudioSource* source, StreamGroup group,
                         float volume_override = 1.f, bool loop = false, float pitch = 1.f,
                         std::function<void()> on_complete = nullptr);
  // The second argument separates the two sets of overloads: a StreamGroup there selects the
  // version without a source, an AudioSource pointer selects this one.
  static float PlaySound(const std::string& snd_name, platform::AudioSource* source,
                         StreamGroup group = StreamGroup::FX, float volume_override = 1.f,
                         bool loop = false, float pitch = 1.f,
                         std::function<void()> on_complete = nullptr);
  static float PlaySound(const std::vector<AudioClipPtr>& clips, platform::AudioSource* source,
                         StreamGroup group = StreamGroup::FX, std::vector<float> intervals = {},
                         float volume_override = 1.f, bool loop = false, float pitch = 1.f,
                         std::function<void()> on_complete = nullptr);
  static float PlaySound(const std::vector<std::string>& snd_name, platform::AudioSource* source,
                         StreamGroup group = StreamGroup::FX, float interval = 0.f,
                         float volume_override = 1.f, bool loop = false, float pitch = 1.f,
                         std::function<void()> on_complete = nullptr);

  // Declaring this name hides the base's GetGroup, so the using-declaration further down is needed
  // to keep the index version visible. The same holds for Release, StopSound and IsSoundPlaying.
  static AudioStreamContainer& GetGroup(StreamGroup group);
  // Not stored.
  static void SetStreamsVolume(StreamGroup group, float volume);
  // Accepts the arguments in the other order. A scoped enum does not convert to bool, so a
  // StreamGroup can't slip into the is_music overload below.
  static void SetStreamsVolume(float volume, StreamGroup group) { SetStreamsVolume(group, volume); }
  // A plain integer does convert to bool, so pass the enum when a group is meant:
  // SetStreamsVolume(0.5f, 1) sets the music volume, although 1 is the index of VOICE.
  static void SetStreamsVolume(float volume, bool is_music);
  // Unless save_settings is passed as true, the container is told not to save the change;
  // EnableMusic passes true.
  static void MuteStreams(StreamGroup group, bool param, bool save_settings = false);
  // Stored.
  static void EnableMusic(bool param);
  static int StopSound(const std::string& snd_name, StreamGroup group);
  static void Release(StreamGroup group);
  static float GetGroupVolume(StreamGroup group);
  static float GetStreamVolume(StreamGroup group) { return GetGroupVolume(group); }
  static bool IsSoundPlaying(const std::string& snd_name, StreamGroup group);

  using AudioControllerBase::GetGroup;
  using AudioControllerBase::IsSoundPlaying;
  using AudioControllerBase::Release;
  using AudioControllerBase::StopSound;
};

// Small questions about a group.
class Common {
 public:
  static bool IsMusicLikeGroup(StreamGroup group);
  static float GetGroupVolume(StreamGroup group);
  static bool IsSoloGroup(StreamGroup group);
  // The settings screen switches two groups: music for music-like groups, effects otherwise.
  static bool IsGroupSettingsMuted(StreamGroup group);
};

// Adapters for code that holds an AudioHandler, whose own Group takes an integer. They return
// references, so a chain of setters can go on after them.
class AudioHandlerExtensions {
 public:
  static framework::AudioStreamContainer& Container(StreamGroup type);
  static framework::AudioHandler& Group(framework::AudioHandler& handler,
                                        StreamGroup group = StreamGroup::FX);
  // A second name for Group with the same default, FX.
  static framework::AudioHandler& SetGroup(framework::AudioHandler& handler,
                                           StreamGroup group = StreamGroup::FX) {
    return Group(handler, group);
  }
};

}  // namespace game
