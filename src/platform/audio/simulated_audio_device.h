#pragma once

#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/voice_slots.h"

namespace platform {

// A device without sound whose voices advance with the engine's clock: real (unscaled) time,
// or scaled game time for voices that ask for it. Positions are computed when asked from the
// time of the last change, so a frame costs nothing, and every position, end and loop is exact
// for a fixed frame time.
class SimulatedAudioDevice final : public AudioDevice {
 public:
  AudioBackend backend() const override { return AudioBackend::Simulated; }
  int CreateVoice() override;
  void ReleaseVoice(int voice) override;
  int voiceCount() const override { return voices_.inUse(); }
  void SetClip(int voice, std::shared_ptr<const AudioClip> clip) override;
  void Play(int voice) override;
  void Pause(int voice) override;
  void Stop(int voice) override;
  VoiceState State(int voice) override;
  double Position(int voice) override;
  void SetPosition(int voice, double samples) override;
  void SetGain(int voice, float gain) override;
  void SetPitch(int voice, float pitch) override;
  void SetLoop(int voice, bool loop) override;
  void SetIgnoreListenerPause(int voice, bool ignore) override;
  void SetScaledTime(int voice, bool scaled) override;
  void SetListenerPause(bool paused) override;
  void SetListenerGain(float gain) override { listener_gain_ = gain; }
  float Audible(int voice) override;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double anchor_position = 0;  // sample frames at anchor_time
    double anchor_time = 0;      // the voice's clock at the last change
    float gain = 1, pitch = 1;
    bool loop = false, ignore_listener_pause = false, scaled_time = false, in_use = false;
    VoiceState state = VoiceState::Stopped;
  };
  Voice* Get(int voice);
  // Brings the anchor up to now: applies the end of a non-looping clip and wraps loops.
  Voice* Settle(int voice);
  bool Advancing(const Voice& v) const;
  static double Now(const Voice& v);

  VoiceSlots<Voice> voices_;
  bool listener_paused_ = false;
  float listener_gain_ = 1;
};

}  // namespace platform
