#pragma once

#include <memory>
#include <string>

namespace platform {

class AudioClip;

enum class AudioBackend {
  Simulated,  // no sound; positions follow the engine's frame clock (tests, headless runs)
  OpenAL,     // OpenAL Soft on the system's sound device
};

const char* AudioBackendName(AudioBackend backend);  // "simulated", "openal"

enum class VoiceState { Stopped, Playing, Paused };

// The sound output of one engine context: a set of voices, each playing one clip, and the
// listener (a global pause and gain). Sources drive it; nothing above the engine layer sees
// it. Voices are small indices, reused after release. Every call is cheap and allocation-free
// once a voice exists.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual AudioBackend backend() const = 0;

  // -1 when the device has no voice left.
  virtual int CreateVoice() = 0;
  virtual void ReleaseVoice(int voice) = 0;
  virtual int voiceCount() const = 0;  // voices in use

  // Stops the voice and rewinds it.
  virtual void SetClip(int voice, std::shared_ptr<const AudioClip> clip) = 0;
  // Starts or resumes from the current position.
  virtual void Play(int voice) = 0;
  virtual void Pause(int voice) = 0;
  // Stops and rewinds.
  virtual void Stop(int voice) = 0;
  // A non-looping voice that reached its clip's end is Stopped and rewound. A voice held by
  // the listener pause is still Playing.
  virtual VoiceState State(int voice) = 0;
  // Play position in sample frames of the clip (fractional between samples).
  virtual double Position(int voice) = 0;
  virtual void SetPosition(int voice, double samples) = 0;

  virtual void SetGain(int voice, float gain) = 0;
  // Playback rate factor; 0 stands still.
  virtual void SetPitch(int voice, float pitch) = 0;
  virtual void SetLoop(int voice, bool loop) = 0;
  virtual void SetIgnoreListenerPause(int voice, bool ignore) = 0;
  // The voice's clock is scaled game time instead of real time, so it slows, speeds up and
  // halts with the time scale.
  virtual void SetScaledTime(int voice, bool scaled) = 0;
  // Re-reads the time scale for a voice on scaled time (a real device has to be told).
  virtual void SyncTimeScale(int /*voice*/) {}

  virtual void SetListenerPause(bool paused) = 0;
  virtual void SetListenerGain(float gain) = 0;

  // What the voice is heard at: its gain times the listener's; 0 while it does not sound.
  virtual float Audible(int voice) = 0;
};

// The device of the current engine context. Without a call to Open, the first use opens the
// simulated device, so tests and headless runs need nothing.
class AudioSystem {
 public:
  // Opens the wanted back end in place of the current device and returns the one in use. When
  // OpenAL cannot open a device the simulated one takes its place and one warning is logged.
  // `device_name` picks an OpenAL device; empty means the system's default. Refused (with an
  // error, returning the current back end) once voices exist.
  static AudioBackend Open(AudioBackend wanted, const std::string& device_name = {});
  static AudioBackend backend();
  static AudioDevice& device();
};

}  // namespace platform
