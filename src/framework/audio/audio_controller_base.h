#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "framework/audio/audio_handler.h"
#include "framework/audio/audio_stream_container.h"
#include "framework/audio/playing_sound.h"

namespace framework {

// For tools that watch sounds (the headless trace): "start", "stop" (interrupted), "complete"
// (natural end) and "refused" (the play gate was closed), with the clip's name, the group's name
// and the sound's loudness before the master volume (group volume × group multiplier × the
// sound's own volume; the request's volume for "refused"). Not part of the game's logic.
struct SoundEvent {
  std::string_view event;
  const std::string& name;
  const std::string& group;
  float volume;
};

// The one way to play sound: requests by clip or by name, the master volume, the groups, and
// the play gate around scene changes. Initialised on first use; the groups and their pooled
// sources then live as long as the engine context.
class AudioControllerBase {
 public:
  static constexpr const char* main_volume_settings_pref = "KRYMainVolume";
  static constexpr const char* PAUSE = "||";

  // Start-up hook: initialises the facade now instead of at its first use, so the first scene
  // change already releases sounds.
  static void Init();

  // ---- requests (nothing plays until started)
  static AudioHandler Play(const std::vector<AudioClipPtr>& clip,
                           std::source_location caller = std::source_location::current());
  static AudioHandler Play(const std::vector<std::string>& sound,
                           std::source_location caller = std::source_location::current());
  static AudioHandler Play(std::initializer_list<const char*> sound,
                           std::source_location caller = std::source_location::current());
  static AudioHandler PlayRandom(const std::vector<std::string>& sound);
  static AudioHandler PlayRandom(std::initializer_list<const char*> sound);
  static AudioHandler PlayRandom(const std::vector<AudioClipPtr>& clip);
  static PlayingSound PlayMusic(const std::string& name, float volume = 1.f, bool loop = true);
  static PlayingSound PlayMusic(AudioClipPtr clip, float volume = 1.f, bool loop = true);
  static PlayingSound PlayVoice(const std::string& snd_name, float volume_override = 1.f,
                                bool loop = false);
  static AudioClipPtr GetSound(std::string_view snd_name);

  // ---- master volume and pause
  static void SetVolume(float volume, bool save_prefs = false);
  static float GetVolume();
  static void Mute(bool main_mute, bool save_prefs = false);
  static bool IsMuted();
  static void Pause(bool param);
  static bool IsPaused();

  // ---- groups
  static void SetSoundsVolume(float volume, bool save_prefs = false);
  static void SetMusicVolume(float volume, bool save_prefs = false);
  static void MuteAllStreams(bool mute, bool save_prefs = false);
  static void EnableSounds(bool enable, bool save_prefs = false) {
    MuteAllStreams(!enable, save_prefs);
  }
  static bool IsEnabledSounds();
  // An index outside the groups is a caller error (std::out_of_range).
  static AudioStreamContainer& GetGroup(int index);
  static std::vector<AudioStreamContainer*> GetGroups();
  static std::vector<AudioStreamContainer*> GetGroups(bool music_like);
  static int GroupCount();
  // The hidden menu's "Enable Music" switch; `parent` is the menu's content, unused while the
  // menu keeps a plain list.
  static void AddMuteMusicToHiddenMenu(void* parent = nullptr);

  // ---- stopping and queries
  static int StopSound(const std::string& snd_name) { return StopSound(snd_name, 0); }
  static int StopSound(const std::string& snd_name, float fade_duration);
  static void Release(bool leave_music = false);
  static void ReleaseLeaveMusic();
  static bool IsSoundPlaying(const std::string& snd_name, bool searchInWholeSequence = false);
  static void ReleaseOnChangeScene(bool enabled);
  // Asked by every start: closed from the screen being obscured until loading is past half
  // or the transition is over.
  static bool IsValidPlay();

  // Where the master volume's "mute the advertisements" flag goes (the advertising layer).
  static void SetMuteSoundsReceiver(std::function<void(bool)> receiver);

  // Emits a SoundEvent on the engine's event channel.
  static void NotifyObserver(std::string_view event, const std::string& name,
                             const std::string& group, float volume);

 private:
  static void Check();
};

}  // namespace framework
