#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/audio/audio_stream.h"
#include "framework/audio/playing_sound.h"
#include "framework/runtime/delegate.h"
#include "framework/runtime/safe_event.h"
#include "framework/values/audio_group_settings.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace framework {

// A listener that may add to the counter (sounds played or stopped elsewhere on the group's
// behalf). The name is empty for "any sound".
using CounterCallback = Delegate<void(const std::string& snd_name, int& counter)>;

// A listener list whose failures are logged against the group and never stop the operation.
template <class... A>
class GroupEvent {
 public:
  using Listener = Delegate<void(A...)>;
  void Add(Listener l) {
    if (!l) return;
    for (const auto& x : list_)
      if (x == l) return;
    list_.push_back(std::move(l));
  }
  void Remove(const Listener& l) {
    for (auto it = list_.begin(); it != list_.end(); ++it)
      if (*it == l) {
        list_.erase(it);
        return;
      }
  }
  int Count() const { return static_cast<int>(list_.size()); }
  void Invoke(const std::string& context, A... args);

 private:
  std::vector<Listener> list_;
};

void LogGroupListenerFailure(const std::string& context, const std::exception* e);

template <class... A>
void GroupEvent<A...>::Invoke(const std::string& context, A... args) {
  if (list_.empty()) return;
  const std::vector<Listener> copy = list_;  // a listener may unsubscribe
  for (const Listener& l : copy) {
    try {
      l(args...);
    } catch (const std::exception& e) {
      LogGroupListenerFailure(context, &e);
    } catch (...) {
      LogGroupListenerFailure(context, nullptr);
    }
  }
}

// One stream group (effects, voice, music, ...): its persistent volume and mute, its solo rule
// and its pool of streams on a holder object that lives as long as the process.
class AudioStreamContainer {
 public:
  AudioStreamContainer(int index, std::string name, const AudioGroupSettings& settings);
  AudioStreamContainer(const AudioStreamContainer&) = delete;
  AudioStreamContainer& operator=(const AudioStreamContainer&) = delete;

  static constexpr const char* volume_pref = "krygroupvolume";
  static constexpr const char* muted_pref = "krygroupmuted";

  // ---- group
  float Volume() const { return volume; }
  void Volume(float value) { SetVolume(value, false); }
  void SetVolume(float volume, bool save_prefs = false);
  void SetVolume(float volume, float duration, bool save_prefs = false);
  void Mute(bool param, bool save_prefs = false);
  bool IsMuted() const { return mute; }
  bool IsMusicLike() const { return group_settings.isMusicLike; }
  bool Solo() const { return solo_playing; }
  void Solo(bool solo) { solo_playing = solo; }
  bool HandleTimeScale() const { return handle_time_scale; }
  void HandleTimeScale(bool handle);
  float VolumeMultiplierForStreams() const { return volume * group_settings.volume_multiplier; }
  int index() const { return index_; }

  void SubscribeOnSoundPlayingRequest(CounterCallback l) { OnSoundPlayingRequest.Add(l); }
  void UnsubscribeOnSoundPlayingRequest(const CounterCallback& l) {
    OnSoundPlayingRequest.Remove(l);
  }
  void SubscribeOnStopSound(CounterCallback l) { OnStopSound.Add(l); }
  void UnsubscribeOnStopSound(const CounterCallback& l) { OnStopSound.Remove(l); }
  void SubscribeOnGroupVolumeChanged(Delegate<void(float)> l) { OnGroupVolumeChanged.Add(l); }
  void UnsubscribeOnGroupVolumeChanged(const Delegate<void(float)>& l) {
    OnGroupVolumeChanged.Remove(l);
  }
  void SubscribeOnGroupMuted(Delegate<void(bool)> l) { OnGroupMuted.Add(l); }
  void UnsubscribeOnGroupMuted(const Delegate<void(bool)>& l) { OnGroupMuted.Remove(l); }

  // ---- pool
  std::shared_ptr<AudioStream> GetEmpty();
  void BindStream(std::shared_ptr<AudioStream> stream);
  void UnbindStream(const AudioStream* stream);
  // The solo rule, before a new sound starts in the group.
  void OnPrepareNewSound();
  int StopSound(const std::string& snd_name, float fade_duration = 0);
  void StopSounds(float fade_duration = 0);
  void Release() { StopSounds(0); }
  bool IsSoundPlaying(const std::string& snd_name, bool searchInWholeSequence = false);
  bool IsSoundPlayingAny();
  // Empty when no stream plays that name anywhere in its sequence.
  PlayingSound GetPlaying(std::string_view snd_name) const;
  // One handle per playing stream, in list order.
  std::vector<PlayingSound> GetAllPlaying() const;
  platform::GameObject* holder() const { return src_parent.Get(); }

  std::string stream_type_name;
  AudioGroupSettings group_settings;
  platform::Handle<platform::GameObject> src_parent;
  std::vector<std::shared_ptr<AudioStream>> elements;
  float volume = 1.f;
  bool handle_time_scale = false;
  bool mute = false;
  bool solo_playing = false;
  platform::RoutineHandle fadeVolumeAction;

  GroupEvent<const std::string&, int&> OnSoundPlayingRequest;
  GroupEvent<const std::string&, int&> OnStopSound;
  GroupEvent<float> OnGroupVolumeChanged;
  SafeEvent<void(bool)> OnGroupMuted;

 private:
  static platform::Routine FadeVolume(AudioStreamContainer* group, float target, float step);
  void ApplyVolumeToStreams(float group_volume);
  std::string Context() const { return "Audio group " + stream_type_name; }

  int index_ = 0;
};

}  // namespace framework
