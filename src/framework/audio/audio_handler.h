#pragma once

#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "framework/audio/audio_stream.h"
#include "framework/audio/playing_sound.h"

namespace platform {
class AudioSource;
}

namespace framework {

class AudioStreamContainer;

// The settings of one play request.
struct AudioHandlerData {
  bool loop = false;
  float volume = 1.f;
  int stream_group_id = 0;
  bool duplicates_allowed = true;
  bool ignore_pause = false;
  bool managed_call_stop = true;
  int repeats = 0;  // 0 and 1: once; negative: forever
  float pitch = 1.f;
  float start_time = 0.f;
  std::vector<float> intervals;  // pause before clip k; one more: pause after the last
  AudioMixer mixer_group;
  std::vector<std::function<void()>> complete_action;
  std::vector<std::function<void()>> stop_action;
  std::vector<AudioClipPtr> audio_clips;  // empty: the request is invalid
  PlayingSound playingSound;
  std::string start_call_stack;

  AudioHandlerData() = default;
  AudioHandlerData(const AudioHandlerData&) = delete;
  AudioHandlerData& operator=(const AudioHandlerData&) = delete;
  ~AudioHandlerData();
};

// A play request: configured by chained calls, then started once. Copies refer to the same
// request, so a request can be handed around and still be started only once. After start,
// changes that make sense for a playing sound go to it; the others are refused with a log.
class AudioHandler {
 public:
  AudioHandler();
  explicit AudioHandler(std::vector<AudioClipPtr> clips,
                        std::source_location caller = std::source_location::current());

  // ---- refused after start
  AudioHandler& Group(int index);
  AudioHandler& LikeVoice() { return Group(1); }
  AudioHandler& LikeMusic() { return Group(2); }
  AudioHandler& AllowDuplicate(bool duplicates_allowed);
  AudioHandler& IgnorePause(bool ignore_pause);
  AudioHandler& Intervals(std::vector<float> intervals);
  AudioHandler& AddIntervals(const std::vector<float>& intervals);
  AudioHandler& StartTime(float start_time);

  // ---- passed on to the playing sound after start
  AudioHandler& Volume(float volume);
  AudioHandler& Loop(bool loop);
  AudioHandler& Loops(int repetitions);
  AudioHandler& Pitch(float pitch);
  AudioHandler& MixerGroup(AudioMixer group);
  AudioHandler& OnComplete(std::function<void()> callback);
  AudioHandler& OnStop(std::function<void()> callback);

  AudioHandler& SetVolume(float volume = 1.f) { return Volume(volume); }
  AudioHandler& SetLoop(bool loop = false) { return Loop(loop); }
  AudioHandler& SetPitch(float pitch = 1.f) { return Pitch(pitch); }
  AudioHandler& SetIgnorePause(bool ignore_pause = false) { return IgnorePause(ignore_pause); }
  AudioHandler& SetIntervals(std::vector<float> intervals) {
    return Intervals(std::move(intervals));
  }
  AudioHandler& SetMixerGroup(AudioMixer group) { return MixerGroup(std::move(group)); }
  AudioHandler& Source(platform::AudioSource* /*custom_source*/) { return *this; }
  AudioHandler& DisableManagedStopCall();
  AudioHandler& DisableWarning();

  bool Loop() const { return d_->loop; }
  float Pitch() const { return d_->pitch; }
  float Volume() const { return d_->volume; }

  // ---- starting
  PlayingSound Start() { return InternalStart(nullptr); }
  PlayingSound Play() { return InternalStart(nullptr); }
  // On the caller's own source instead of a pooled one.
  PlayingSound Start(platform::AudioSource* source) { return InternalStart(source); }
  PlayingSound Play(platform::AudioSource* source) { return InternalStart(source); }
  // Starts unless started, then the handle.
  PlayingSound Playing();
  PlayingSound Wait() { return Playing(); }
  // A voice line with a talking animation: the animation runs while the line plays. Empty
  // when the voice group is muted.
  PlayingSound StartPhrase(std::function<void(bool)> animation_action);
  float CalculateFullLength() const;
  // Seconds left; starts the request when it has not started.
  operator float();

  bool isSoundStarted() const;
  const AudioHandlerData& data() const { return *d_; }
  AudioStreamContainer& container() const;

 private:
  PlayingSound InternalStart(platform::AudioSource* source);
  // Logs and refuses a change once the sound has started.
  bool CheckNotStarted(std::string_view name) const;

  std::shared_ptr<AudioHandlerData> d_;
};

}  // namespace framework
