/*
 * Turns game requests that name a StreamGroup into calls on the framework's audio handlers and
 * stream containers. Playing takes three steps: Play builds an AudioHandler from clips or names,
 * Configure sets its group, volume and loop, and Start begins playback, on the caller's own source
 * when the call goes through OnSource. Per-group volume, mute, stop, release and query calls reach
 * their container through GetGroup. Nothing is stored here; the enum's number serves as the group
 * index, so the two must stay in step.
 */
#include "game/audio/audio_controller.h"

namespace game {

namespace {

using framework::AudioHandler;

// StreamGroup is a scoped enum and does not convert to int by itself, so the cast to the
// framework's index is kept in this one place. MUSIC, for example, becomes 2.
int Index(StreamGroup group) {
  return static_cast<int>(group);
}

// Works on the handler passed in and hands back a reference for chaining. The handler must
// therefore outlive the chain, which is why callers hold it in a local variable.
AudioHandler& Configure(AudioHandler& h, StreamGroup group, float volume, bool loop) {
  return h.Group(Index(group)).Volume(volume).Loop(loop);
}

// A name list with the same pause before each name.
AudioHandler Names(const std::vector<std::string>& names, StreamGroup group, float interval,
                   float volume, bool loop) {
  AudioHandler h = AudioController::Play(names);
  Configure(h, group, volume, loop);
  // Builds one pause per name: three names with an interval of 0.5 give {0.5, 0.5, 0.5}. An
  // interval of zero or below adds no list at all.
  if (interval > 0) h.AddIntervals(std::vector<float>(names.size(), interval));
  return h;
}

// The clip counterpart of Names, except that the caller supplies the whole interval list. Its
// length is not compared with the number of clips here, and an empty list leaves the handler's
// intervals as Play made them.
AudioHandler Clips(const std::vector<AudioController::AudioClipPtr>& clips, StreamGroup group,
                   std::vector<float> intervals, float volume, bool loop) {
  AudioHandler h = AudioController::Play(clips);
  Configure(h, group, volume, loop);
  if (!intervals.empty()) h.Intervals(std::move(intervals));
  return h;
}

// Shared last step of the overloads that take a source. The handler comes by value, so a
// configured local is moved in and the result of Clips or Names is passed directly. Pitch and
// callback have to be set before Start, whose result goes back to the caller.
float OnSource(AudioHandler h, platform::AudioSource* source, float pitch,
               std::function<void()> on_complete) {
  h.Pitch(pitch);
  // An empty function is not registered, so the default nullptr means no callback.
  if (on_complete) h.OnComplete(std::move(on_complete));
  return h.Start(source);
}

}  // namespace

AudioController::PlayingSound AudioController::PlaySound(AudioClipPtr clip, StreamGroup group,
                                                         float volume_override, bool loop) {
  // A single clip travels as a list of one, so single sounds and sequences share the same handler
  // path.
  AudioHandler h = Play(std::vector<AudioClipPtr>{std::move(clip)});
  return Configure(h, group, volume_override, loop).Start();
}

AudioController::PlayingSound AudioController::PlaySound(const std::string& snd_name,
                                                         StreamGroup group, float volume_override,
                                                         bool loop) {
  AudioHandler h = Play(std::vector<std::string>{snd_name});
  return Configure(h, group, volume_override, loop).Start();
}

AudioController::PlayingSound AudioController::PlaySound(const std::vector<AudioClipPtr>& clips,
                                                         StreamGroup group,
                                                         std::vector<float> intervals,
                                                         float volume_override, bool loop) {
  return Clips(clips, group, std::move(intervals), volume_override, loop).Start();
}

AudioController::PlayingSound AudioController::PlaySound(const std::vector<std::string>& snd_name,
                                                         StreamGroup group, float interval,
                                                         float volume_override, bool loop) {
  return Names(snd_name, group, interval, volume_override, loop).Start();
}

float AudioController::PlaySound(AudioClipPtr clip, platform::AudioSource* source,
                                 StreamGroup group, float volume_override, bool loop, float pitch,
                                 std::function<void()> on_complete) {
  AudioHandler h = Play(std::vector<AudioClipPtr>{std::move(clip)});
  Configure(h, group, volume_override, loop);
  return OnSource(std::move(h), source, pitch, std::move(on_complete));
}

float AudioController::PlaySound(const std::string& snd_name, platform::AudioSource* source,
                                 StreamGroup group, float volume_override, bool loop, float pitch,
                                 std::function<void()> on_complete) {
  AudioHandler h = Play(std::vector<std::string>{snd_name});
  Configure(h, group, volume_override, loop);
  return OnSource(std::move(h), source, pitch, std::move(on_complete));
}

float AudioController::PlaySound(const std::vector<AudioClipPtr>& clips,
                                 platform::AudioSource* source, StreamGroup group,
                                 std::vector<float> intervals, float volume_override, bool loop,
                                 float pitch, std::function<void()> on_complete) {
  // Clips has already applied group, volume, loop and intervals by the time OnSource receives the
  // handler.
  return OnSource(Clips(clips, group, std::move(intervals), volume_override, loop), source, pitch,
                  std::move(on_complete));
}

float AudioController::PlaySound(const std::vector<std::string>& snd_name,
                                 platform::AudioSource* source, StreamGroup group, float interval,
                                 float volume_override, bool loop, float pitch,
                                 std::function<void()> on_complete) {
  return OnSource(Names(snd_name, group, interval, volume_override, loop), source, pitch,
                  std::move(on_complete));
}

framework::AudioStreamContainer& AudioController::GetGroup(StreamGroup group) {
  // The qualified name selects the base's version that takes an index; an unqualified call with
  // the enum would come straight back here.
  return AudioControllerBase::GetGroup(Index(group));
}

void AudioController::SetStreamsVolume(StreamGroup group, float volume) {
  GetGroup(group).Volume(volume);
}

// Goes through the base's music and sounds setters and not through one group's container, unlike
// the overload that takes a StreamGroup.
void AudioController::SetStreamsVolume(float volume, bool is_music) {
  if (is_music)
    SetMusicVolume(volume);
  else
    SetSoundsVolume(volume);
}

void AudioController::MuteStreams(StreamGroup group, bool param, bool save_settings) {
  GetGroup(group).Mute(param, save_settings);
}

void AudioController::EnableMusic(bool param) {
  // The parameter means on while Mute takes off, hence the negation: EnableMusic(false) becomes
  // Mute(true, true). The second argument asks for the choice to be saved.
  GetGroup(StreamGroup::MUSIC).Mute(!param, true);
}

int AudioController::StopSound(const std::string& snd_name, StreamGroup group) {
  return GetGroup(group).StopSound(snd_name, 0);
}

void AudioController::Release(StreamGroup group) {
  GetGroup(group).Release();
}

float AudioController::GetGroupVolume(StreamGroup group) {
  return GetGroup(group).Volume();
}

bool AudioController::IsSoundPlaying(const std::string& snd_name, StreamGroup group) {
  return GetGroup(group).IsSoundPlaying(snd_name, false);
}

bool Common::IsMusicLikeGroup(StreamGroup group) {
  return AudioController::GetGroup(group).IsMusicLike();
}
float Common::GetGroupVolume(StreamGroup group) {
  return AudioController::GetGroup(group).Volume();
}
// Read straight from the group's settings, so the answer does not depend on what is playing.
bool Common::IsSoloGroup(StreamGroup group) {
  return AudioController::GetGroup(group).group_settings.isSoloGroup;
}
bool Common::IsGroupSettingsMuted(StreamGroup group) {
  // The mute state comes from MUSIC or FX, not from the group asked about. If VOICE is not
  // music-like, asking about VOICE returns the state of FX, even when VOICE itself was muted
  // through MuteStreams.
  return AudioController::GetGroup(IsMusicLikeGroup(group) ? StreamGroup::MUSIC : StreamGroup::FX)
      .IsMuted();
}

framework::AudioStreamContainer& AudioHandlerExtensions::Container(StreamGroup type) {
  return AudioController::GetGroup(type);
}

framework::AudioHandler& AudioHandlerExtensions::Group(framework::AudioHandler& handler,
                                                       StreamGroup group) {
  return handler.Group(Index(group));
}

}  // namespace game
