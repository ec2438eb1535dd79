/*
 * Builds play requests, controls the master volume and pause, and passes group operations on to
 * the audio groups. Check prepares the shared state on first use: the stored volume, one container
 * per settings entry and the scene loading hooks. The Play overloads check clips or look them up
 * by name and return a handler that the caller still has to start. The scene hooks and IsValidPlay
 * share the valid_play flag, which is closed when the screen is obscured and opened again as
 * loading advances.
 */
#include "framework/audio/audio_controller_base.h"

#include <charconv>
#include <stdexcept>

#include "framework/localization/localization_manager.h"
#include "framework/runtime/debug_menu.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/kry_settings.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/bounded.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"

namespace framework {

namespace {

struct AudioControllerState {
  bool initialised = false;
  // A group's position here is its index. The unique_ptr keeps each container at a fixed address
  // while the vector grows, because GetGroup and GetGroups hand out references and raw pointers.
  std::vector<std::unique_ptr<AudioStreamContainer>> groups;
  bool valid_play = true;
  std::function<void(bool)> mute_sounds_receiver;
};

AudioControllerState& S() {
  return platform::Statics<AudioControllerState>();
}

// Stops the groups that are not music-like and then closes the play gate; music goes on over the
// scene change.
void OnScreenObscuredHandler() {
  AudioControllerBase::ReleaseLeaveMusic();
  S().valid_play = false;
}

// Exactly 0.5 still keeps the gate closed. This hook stays subscribed even when
// ReleaseOnChangeScene is switched off.
void OnLoadProgressHandler(float progress) {
  S().valid_play = progress > 0.5f;
}

// Volumes below 0.01 count as muted: 0.005 reports true, 0.01 reports false.
void SetMuteSounds(float volume) {
  if (S().mute_sounds_receiver) S().mute_sounds_receiver(volume < 0.01f);
}

// "||" followed by a decimal number; false for anything else.
bool ParsePause(const std::string& name, float& seconds) {
  constexpr std::string_view pause = AudioControllerBase::PAUSE;
  if (name.compare(0, pause.size(), pause) != 0) return false;
  const char* first = name.data() + pause.size();
  const char* last = name.data() + name.size();
  // Only spaces are trimmed, so "|| 1.5 " gives 1.5.
  while (first < last && *first == ' ')
    ++first;
  while (last > first && last[-1] == ' ')
    --last;
  if (first == last) return false;
  float value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  // The number must use up the whole rest: "||1.5s" is refused, and seconds keeps its old value.
  if (ec != std::errc() || end != last) return false;
  seconds = value;
  return true;
}

}  // namespace

void AudioControllerBase::Init() {
  Check();
}

void AudioControllerBase::Check() {
  AudioControllerState& s = S();
  if (s.initialised) return;
  // Set before the work below, because ReleaseOnChangeScene calls Check again and would otherwise
  // recurse without end.
  s.initialised = true;
  s.valid_play = true;
  // Without a stored value the master volume starts at 1.
  const float master = platform::WithinBounds(
      std::string("Stored '") + main_volume_settings_pref + "'",
      platform::PlayerPrefs::GetFloat(main_volume_settings_pref, 1.f), 0.f, 1.f, 1.f);
  platform::AudioListener::SetVolume(master);
  platform::AudioListener::SetPause(false);
  SetMuteSounds(master);
  const auto& table = KRYSettings::settings().audio_groups;
  for (size_t i = 0; i < table.size(); ++i) {
    const int index = static_cast<int>(i);
    s.groups.push_back(std::make_unique<AudioStreamContainer>(
        index, AudioGroupSettings::GetDefaultNameGroup(index), table[i]));
  }
  ReleaseOnChangeScene(true);
  SceneLoaderBase::SubscribeOnLoadProgressChange(&OnLoadProgressHandler);
}

// ---- requests

AudioHandler AudioControllerBase::Play(const std::vector<AudioClipPtr>& clip,
                                       std::source_location caller) {
  Check();
  if (clip.empty()) {
    // PlayMusic and PlayVoice chain on the result without a test, so a refused request logs an
    // error and still returns a handler.
    KRYDebugExtensions::Error(KRYDebug::Audio, "ArgumentNull - AudioClips can not be empty!");
    return AudioHandler();
  }
  if (!clip.front()) {
    KRYDebugExtensions::Error(KRYDebug::Audio, "You're trying to play a NULL AudioClip! Check it.");
    return AudioHandler();
  }
  return AudioHandler(clip, caller);
}

AudioHandler AudioControllerBase::Play(const std::vector<std::string>& sound,
                                       std::source_location caller) {
  Check();
  if (sound.empty()) {
    KRYDebugExtensions::Error(KRYDebug::Audio, "ArgumentNull - Audio clip names can not be empty!");
    return AudioHandler();
  }
  // A single name skips the queue logic: it gets no intervals, and a missing sound is not reported
  // here.
  if (sound.size() == 1) {
    AudioClipPtr clip = GetSound(sound.front());
    return clip ? AudioHandler({std::move(clip)}, caller) : AudioHandler();
  }
  // Pauses add up until the next clip. {"a", "||0.5", "||1", "b", "||2"} gives the clips a and b
  // with the intervals 0, 1.5 and 2.
  float pending = 0;
  std::vector<AudioClipPtr> clips;
  std::vector<float> intervals;
  for (const std::string& name : sound) {
    float seconds = 0;
    if (name.starts_with(PAUSE)) {
      // A malformed pause is dropped and is not looked up as a sound name.
      if (ParsePause(name, seconds)) pending += seconds;
      continue;
    }
    // A name without a clip adds no interval, so intervals and clips stay aligned, and the pause
    // collected before it carries over to the next clip found.
    if (AudioClipPtr clip = GetSound(name)) {
      intervals.push_back(pending);
      clips.push_back(std::move(clip));
      pending = 0;
    }
  }
  if (clips.empty()) {
    std::string names;
    for (const std::string& name : sound)
      names += (names.empty() ? "" : ", ") + name;
    KRYDebugExtensions::Error(KRYDebug::Audio,
                              "No sound was found for a queue! Sound Names: " + names);
    return AudioHandler();
  }
  // A trailing pause makes the list one entry longer than the clips, which AudioHandlerData reads
  // as the pause after the last one.
  if (pending > 0) intervals.push_back(pending);
  AudioHandler handler(std::move(clips), caller);
  handler.Intervals(std::move(intervals));
  return handler;
}

AudioHandler AudioControllerBase::Play(std::initializer_list<const char*> sound,
                                       std::source_location caller) {
  // The caller is passed on explicitly; the default argument would record this line instead of the
  // place that asked for the sound.
  return Play(std::vector<std::string>(sound.begin(), sound.end()), caller);
}

AudioHandler AudioControllerBase::PlayRandom(const std::vector<std::string>& sound) {
  // An empty list goes to Play, which logs the error, so no index is drawn from an empty range.
  if (sound.empty()) return Play(sound);
  const int i = platform::Random::Range(0, static_cast<int>(sound.size()));
  return Play(std::vector<std::string>{sound[static_cast<size_t>(i)]});
}

AudioHandler AudioControllerBase::PlayRandom(std::initializer_list<const char*> sound) {
  return PlayRandom(std::vector<std::string>(sound.begin(), sound.end()));
}

AudioHandler AudioControllerBase::PlayRandom(const std::vector<AudioClipPtr>& clip) {
  if (clip.empty()) return Play(clip);
  const int i = platform::Random::Range(0, static_cast<int>(clip.size()));
  return Play(std::vector<AudioClipPtr>{clip[static_cast<size_t>(i)]});
}

PlayingSound AudioControllerBase::PlayMusic(const std::string& name, float volume, bool loop) {
  // Start has to come last, since the handler refuses Group and AllowDuplicate once the sound has
  // started.
  return Play(std::vector<std::string>{name})
      .Group(AudioGroupSettings::MUSIC)
      .Volume(volume)
      .AllowDuplicate(false)
      .Loop(loop)
      .Start();
}

PlayingSound AudioControllerBase::PlayMusic(AudioClipPtr clip, float volume, bool loop) {
  return Play(std::vector<AudioClipPtr>{std::move(clip)})
      .Group(AudioGroupSettings::MUSIC)
      .Volume(volume)
      .AllowDuplicate(false)
      .Loop(loop)
      .Start();
}

PlayingSound AudioControllerBase::PlayVoice(const std::string& snd_name, float volume_override,
                                            bool loop) {
  return Play(std::vector<std::string>{snd_name})
      .Group(AudioGroupSettings::VOICE)
      .Volume(volume_override)
      .AllowDuplicate(false)
      .Loop(loop)
      .Start();
}

AudioClipPtr AudioControllerBase::GetSound(std::string_view snd_name) {
  return LocalizationManager::GetSound(snd_name);
}

// ---- master volume and pause

void AudioControllerBase::SetVolume(float volume, bool save_prefs) {
  Check();
  platform::AudioListener::SetVolume(volume);
  // Without save_prefs only the listener changes: the stored volume stays, and the mute receiver
  // is not told.
  if (save_prefs) {
    platform::PlayerPrefs::SetFloat(main_volume_settings_pref, volume);
    NextFrameCall::SavePrefs();
    SetMuteSounds(volume);
  }
}

float AudioControllerBase::GetVolume() {
  Check();
  return platform::AudioListener::volume();
}

// Unmuting sets full volume and does not bring back the earlier one: 0.4, muted and unmuted, ends
// at 1.
void AudioControllerBase::Mute(bool main_mute, bool save_prefs) {
  SetVolume(main_mute ? 0.f : 1.f, save_prefs);
}

// Compares with exactly 0, unlike the receiver's 0.01 limit: at 0.005 this is false although the
// receiver is told true on a saved change.
bool AudioControllerBase::IsMuted() {
  return GetVolume() == 0.f;
}

void AudioControllerBase::Pause(bool param) {
  Check();
  platform::AudioListener::SetPause(param);
}

bool AudioControllerBase::IsPaused() {
  Check();
  return platform::AudioListener::pause();
}

// ---- groups

void AudioControllerBase::SetSoundsVolume(float volume, bool save_prefs) {
  for (AudioStreamContainer* g : GetGroups(false))
    g->SetVolume(volume, save_prefs);
}

void AudioControllerBase::SetMusicVolume(float volume, bool save_prefs) {
  for (AudioStreamContainer* g : GetGroups(true))
    g->SetVolume(volume, save_prefs);
}

void AudioControllerBase::MuteAllStreams(bool mute, bool save_prefs) {
  for (AudioStreamContainer* g : GetGroups())
    g->Mute(mute, save_prefs);
}

// A master volume of 0 settles the answer first; after that one unmuted group is enough. With no
// groups the result is false.
bool AudioControllerBase::IsEnabledSounds() {
  if (GetVolume() == 0.f) return false;
  for (AudioStreamContainer* g : GetGroups())
    if (!g->IsMuted()) return true;
  return false;
}

AudioStreamContainer& AudioControllerBase::GetGroup(int index) {
  Check();
  auto& groups = S().groups;
  if (index < 0 || index >= static_cast<int>(groups.size()))
    throw std::out_of_range("audio group index " + std::to_string(index));
  return *groups[static_cast<size_t>(index)];
}

// The containers remain owned by the shared state, so callers must not delete these pointers.
std::vector<AudioStreamContainer*> AudioControllerBase::GetGroups() {
  Check();
  std::vector<AudioStreamContainer*> out;
  for (const auto& g : S().groups)
    out.push_back(g.get());
  return out;
}

std::vector<AudioStreamContainer*> AudioControllerBase::GetGroups(bool music_like) {
  Check();
  std::vector<AudioStreamContainer*> out;
  for (const auto& g : S().groups)
    if (g->IsMusicLike() == music_like) out.push_back(g.get());
  return out;
}

int AudioControllerBase::GroupCount() {
  Check();
  return static_cast<int>(S().groups.size());
}

void AudioControllerBase::AddMuteMusicToHiddenMenu(void* /*parent*/) {
  DebugMenu::RegisterToggle(
      "Sound", "Enable Music",
      [] {
        // GetGroup throws on a missing index, so the count is tested first; settings with too few
        // groups show the switch as off.
        return GroupCount() > AudioGroupSettings::MUSIC &&
               !GetGroup(AudioGroupSettings::MUSIC).IsMuted();
      },
      [](bool on) {
        // The switch says "enabled" while the group stores "muted", hence the negation. The change
        // is not saved to the preferences.
        if (GroupCount() > AudioGroupSettings::MUSIC)
          GetGroup(AudioGroupSettings::MUSIC).Mute(!on, false);
      });
}

// ---- stopping and queries

int AudioControllerBase::StopSound(const std::string& snd_name, float fade_duration) {
  // Adds up what each group returns, since the same name may be playing in several groups.
  int total = 0;
  for (AudioStreamContainer* g : GetGroups())
    total += g->StopSound(snd_name, fade_duration);
  return total;
}

void AudioControllerBase::Release(bool leave_music) {
  if (leave_music) {
    ReleaseLeaveMusic();
    return;
  }
  for (AudioStreamContainer* g : GetGroups())
    g->StopSounds(0);
}

void AudioControllerBase::ReleaseLeaveMusic() {
  for (AudioStreamContainer* g : GetGroups(false))
    g->StopSounds(0);
}

bool AudioControllerBase::IsSoundPlaying(const std::string& snd_name, bool searchInWholeSequence) {
  for (AudioStreamContainer* g : GetGroups())
    if (g->IsSoundPlaying(snd_name, searchInWholeSequence)) return true;
  return false;
}

void AudioControllerBase::ReleaseOnChangeScene(bool enabled) {
  Check();
  // Removing first keeps the handler from being registered twice when this is enabled repeatedly.
  // Disabling also ends the closing of the gate on an obscured screen.
  SceneLoaderBase::OnScreenObscured().Remove(&OnScreenObscuredHandler);
  if (enabled) SceneLoaderBase::OnScreenObscured().Add(&OnScreenObscuredHandler);
}

bool AudioControllerBase::IsValidPlay() {
  Check();
  AudioControllerState& s = S();
  // The query itself reopens a gate left closed once no level is loading, so a transition whose
  // progress never passed half cannot silence later sounds.
  if (!s.valid_play && !SceneLoaderBase::IsLoadingLevel()) s.valid_play = true;
  return s.valid_play;
}

// Storing a receiver does not tell it the present state. It is first called by the initialisation,
// if that is still to come, or by the next saved volume change.
void AudioControllerBase::SetMuteSoundsReceiver(std::function<void(bool)> receiver) {
  S().mute_sounds_receiver = std::move(receiver);
}

void AudioControllerBase::NotifyObserver(std::string_view event, const std::string& name,
                                         const std::string& group, float volume) {
  // The event is built only when someone listens. It refers to the caller's strings, so a listener
  // that keeps the name or group must copy them.
  if (auto& events = platform::Events(); events.Listening<SoundEvent>())
    events.Emit(SoundEvent{event, name, group, volume});
}

}  // namespace framework
