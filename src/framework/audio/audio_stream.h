#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/audio/playing_sound.h"
#include "framework/runtime/safe_event.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace platform {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace platform

namespace framework {

class AudioHandler;
class AudioStreamContainer;
class AudioStream;

using AudioClipPtr = std::shared_ptr<platform::AudioClip>;

// Waits until a stream's source has finished: not playing and rewound. A paused source sits
// mid-clip, so it never counts as finished.
class WaitForEndAudio : public platform::CustomYieldInstruction {
 public:
  explicit WaitForEndAudio(std::weak_ptr<AudioStream> stream) : stream(std::move(stream)) {}
  bool KeepWaiting() override;

  std::weak_ptr<AudioStream> stream;
};

// Plays a request's clips one after another on one stream, with the pauses before each clip
// and after the last, the whole a number of times.
class AudioSequenceStream {
 public:
  AudioSequenceStream(std::shared_ptr<AudioStream> stream, const AudioHandler& handler);

  // One decision; false when the sequence has completed.
  bool MoveNext();
  const platform::YieldInstruction& Current() const { return current_; }
  void Reset();
  void StartRoutine();
  void StopRoutine();

  std::weak_ptr<AudioStream> stream;
  std::vector<AudioClipPtr> clips;
  std::vector<float> intervals;
  float length = 0;
  int repeats = 0;
  int index = 0;
  bool delayNow = true;

 private:
  static platform::Routine Run(std::shared_ptr<AudioSequenceStream> self);

  platform::YieldInstruction current_;
  platform::RoutineHandle routine_;
  int64_t pass_frame_ = -1;  // frame the current pass began
};

// One engine sound source carrying one sound at a time, a single clip or a sequence.
class AudioStream : public std::enable_shared_from_this<AudioStream> {
 public:
  static constexpr const char* wrongOnCompleteSubscribe =
      "You are trying to add a listener to the OnComplete event, while the sound is in the loop. "
      "Under these conditions, the event will never be triggered.\nYou can use the Onstop event "
      "that will be triggered when sound is interrupted.\nThe subscription will still be "
      "successful if you are confident that you are doing.";

  // Made on `src` and bound to the group.
  static std::shared_ptr<AudioStream> Create(platform::AudioSource* src,
                                             AudioStreamContainer* container);

  PlayingSound Play(AudioHandler& handler, bool firstOnly);

  void SetVolume(float volume);
  void SetMute(bool mute);
  void SetPitch(float pitch);
  void SetLoops(int repetitions);
  void SetOutputMixerGroup(AudioMixer group);
  void SetSmoothVolume(float duration, float target, std::function<void()> callback);
  void Stop(float fade_duration);
  void Stop();
  void Pause(bool pause);
  // The natural end: stop callbacks first, then the completion callbacks.
  void CompleteStream();
  float GetTimeLeft() const;
  float GetLength() const;
  bool IsSequence() const { return sequence_playing != nullptr; }
  bool IsPlayingClip(std::string_view clip_name, bool searchInWholeSequence) const;
  std::string GetClipName() const;
  bool IsAttachedTo(const platform::GameObject* object) const;
  void StartSoundStopMonitor();
  void KillSoundStopMonitor();
  void OnGroupVolume(float volume);
  void LogClip(std::string_view msg, bool error = false) const;
  // The pitch the source gets for `pitch`: scaled by game time when the group asks for it.
  float EffectivePitch(float pitch) const;
  // Re-applies the time scale to the source's pitch (groups that follow the time scale).
  void SyncTimeScale();

  platform::AudioSource* source() const { return src.Get(); }
  // Changes with every new sound, so handles of an earlier sound detach.
  uint64_t play_id() const { return play_id_; }
  explicit operator bool() const { return src.Get() != nullptr; }

  platform::Handle<platform::AudioSource> src;
  AudioStreamContainer* container = nullptr;
  bool playing = false;
  bool paused = false;
  bool mute_self = false;
  float volume_self = 1.f;
  float pitch_self = 1.f;
  std::vector<std::function<void()>> OnComplete;
  SafeEvent<void()> OnStop;
  std::shared_ptr<AudioSequenceStream> sequence_playing;
  platform::RoutineHandle sound_stop_monitor;
  platform::RoutineHandle smooth_volume_change_action;
  AudioMixer mixer_group;

 private:
  AudioStream() = default;
  static platform::Routine Monitor(std::weak_ptr<AudioStream> self);
  static platform::Routine SmoothVolume(std::weak_ptr<AudioStream> self, float target, float rate,
                                        std::function<void()> callback);
  void StopInternal(bool completing);

  uint64_t play_id_ = 0;
};

}  // namespace framework
