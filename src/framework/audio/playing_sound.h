#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/routine.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace framework {

class AudioStream;

// Output routing of a sound. Our engine mixes everything on one bus, so a group is only carried
// along and reported back.
struct AudioMixerGroup {
  std::string name;
};
using AudioMixer = std::shared_ptr<AudioMixerGroup>;

// A light handle on one playing sound. It stays attached while that sound plays and detaches
// the moment it stops, so a pooled stream reused for another sound is never reached through an
// old handle. Copies are equal and detach together. Its float value is the seconds left.
class PlayingSound {
 public:
  static const PlayingSound Empty;

  PlayingSound() = default;
  // A handle on the stream's current sound; empty when the stream is not playing.
  explicit PlayingSound(const std::shared_ptr<AudioStream>& stream);

  bool IsPlaying() const;
  bool IsSequence() const;
  bool IsPaused() const;
  float Volume() const;  // 1 when detached
  bool Mute() const;
  bool Loop() const;
  int Loops() const;
  bool IgnoreListenerPause() const;
  platform::AudioClip* Clip() const;
  float Length() const;    // 0.1 when detached
  float TimeLeft() const;  // 0.1 when detached
  float Time() const;      // 0 when detached
  float Pitch() const;     // 1 when detached
  AudioMixer MixerGroup() const;
  // Only pooled sources are handed out; a caller's own source is already the caller's.
  bool TryGetSource(platform::AudioSource*& source) const;

  const PlayingSound& Volume(float volume) const;
  const PlayingSound& Loop(bool loop) const;
  const PlayingSound& Loops(int repetitions) const;
  const PlayingSound& Mute(bool mute) const;
  const PlayingSound& Pitch(float pitch) const;
  // On a detached handle the callback runs on the next frame instead.
  const PlayingSound& OnComplete(std::function<void()> callback) const;
  const PlayingSound& OnStop(std::function<void()> callback) const;
  const PlayingSound& MixerGroup(AudioMixer group) const;
  const PlayingSound& Time(float seconds) const;
  const PlayingSound& FadeVolume(float target, float duration,
                                 std::function<void()> callback = {}) const;
  const PlayingSound& Wait() const { return *this; }
  const PlayingSound& Stop() const;
  const PlayingSound& Stop(float fade_duration) const;
  const PlayingSound& Pause(bool paused) const;

  void Dispose();

  // The stream while the sound plays, else null.
  AudioStream* stream() const;
  bool attached() const { return stream() != nullptr; }

  operator float() const { return TimeLeft(); }
  // Waits while attached; an empty handle waits while the play gate is closed.
  operator platform::YieldInstruction() const;

  friend bool operator==(const PlayingSound& a, const PlayingSound& b) {
    return a.stream() == b.stream();
  }
  size_t Hash() const { return std::hash<const void*>()(stream()); }

 private:
  // The stream, or null after logging (once per use) that the sound has ended.
  AudioStream* Checked() const;

  std::weak_ptr<AudioStream> stream_;
  uint64_t play_id_ = 0;
  bool allowWarnings = false;
};

inline const PlayingSound PlayingSound::Empty{};

}  // namespace framework

template <>
struct std::hash<framework::PlayingSound> {
  size_t operator()(const framework::PlayingSound& s) const { return s.Hash(); }
};
