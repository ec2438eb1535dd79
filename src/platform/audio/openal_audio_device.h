#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/voice_slots.h"

namespace platform {

// OpenAL Soft on a real sound device (or its "wave" writer, which records the mix to a file).
// Short clips are decoded and uploaded to buffers on first play and kept while anyone holds
// them; long ones (music) stream: a few buffers decoded from the file in turn, refilled by a
// small thread, so a tune costs neither start-up time nor its whole length in memory.
class OpenALAudioDevice final : public AudioDevice {
 public:
  // Null when no device can be opened; `error` says why.
  static std::unique_ptr<OpenALAudioDevice> Open(const std::string& device_name,
                                                 std::string* error);
  // Starts opening the default device on a thread of its own (the library and the system's
  // sound server take tens of milliseconds), so a window's start makes its window meanwhile;
  // the next Open of the default device waits for it and takes it.
  static void OpenAhead();
  ~OpenALAudioDevice() override;

  AudioBackend backend() const override { return AudioBackend::OpenAL; }
  const std::string& deviceName() const { return device_name_; }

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
  void SyncTimeScale(int voice) override;
  void SetListenerPause(bool paused) override;
  void SetListenerGain(float gain) override;
  float Audible(int voice) override;

 private:
  static std::unique_ptr<OpenALAudioDevice> OpenNow(const std::string& device_name,
                                                    std::string* error);
  struct Stream;
  struct Voice {
    uint32_t source = 0;
    std::unique_ptr<Stream> stream;  // for a streamed clip
    std::shared_ptr<const AudioClip> clip;
    double pending_position = 0;  // where a stopped voice will start
    float gain = 1, pitch = 1, time_scale = 1;
    bool loop = false, ignore_listener_pause = false, scaled_time = false, in_use = false;
    VoiceState state = VoiceState::Stopped;
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    uint32_t id = 0;
  };
  OpenALAudioDevice() = default;
  Voice* Get(int voice);
  // Whether the voice should be sounding right now, given pause, listener and time scale.
  bool Sounding(const Voice& v) const;
  // Makes OpenAL's source state match what the voice should be doing.
  void Apply(Voice& v);
  void ApplyPitch(Voice& v);
  uint32_t BufferFor(const std::shared_ptr<const AudioClip>& clip);
  std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(mutex_); }
  // Streams: the queue rebuilt from a position, topped up, and the played position.
  void Prime(Voice& v, double position);
  void Refill(Voice& v);
  double StreamPosition(const Voice& v);
  void DropStream(Voice& v);
  void StreamLoop();
  // One round of refills of the playing streams.
  void RefillStreams();

  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  std::string device_name_;
  VoiceSlots<Voice> voices_;
  std::unordered_map<uint64_t, Buffer> buffers_;  // by clip serial
  bool listener_paused_ = false;
  // Every call holds the lock, so the refill thread never sees a voice half changed.
  std::recursive_mutex mutex_;
  std::condition_variable_any wake_;
  bool quit_ = false;
  std::thread streamer_;
};

}  // namespace platform
