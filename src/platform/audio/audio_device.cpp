/*
 * Owns the current sound device and decides which back end provides it. Open() replaces the device
 * on request and falls back to the simulated one, while device() creates a simulated one on first
 * use. Both finish in Install(), which hands the stored listener pause and volume to the newcomer,
 * so these settings outlive a change of device.
 */
#include "platform/audio/audio_device.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/openal_audio_device.h"
#include "platform/audio/simulated_audio_device.h"
#include "platform/core/engine.h"

namespace platform {

namespace {

struct AudioSystemState {
  std::unique_ptr<AudioDevice> device;
};

void Install(AudioSystemState& s, std::unique_ptr<AudioDevice> device) {
  s.device = std::move(device);
  // These getters read stored state only and never call device(), so installing cannot re-enter
  // itself.
  s.device->SetListenerPause(AudioListener::pause());
  s.device->SetListenerGain(AudioListener::volume());
}

}  // namespace

const char* AudioBackendName(AudioBackend backend) {
  return backend == AudioBackend::OpenAL ? "openal" : "simulated";
}

AudioBackend AudioSystem::Open(AudioBackend wanted, const std::string& device_name) {
  auto& s = Statics<AudioSystemState>();
  // Voice numbers held by sources belong to this device and would mean nothing to its successor.
  if (s.device && s.device->voiceCount() > 0) {
    Log::Error("Audio: the sound device cannot change while sources hold voices");
    return s.device->backend();
  }
  s.device.reset();  // OpenAL keeps one current context: close the old device first
  std::unique_ptr<AudioDevice> device;
  if (wanted == AudioBackend::OpenAL) {
    std::string error;
    auto openal = OpenALAudioDevice::Open(device_name, &error);
    if (openal) {
      Log::Info("Audio: playing on OpenAL device \"" + openal->deviceName() + "\"");
      device = std::move(openal);
    } else {
      Log::Warning("Audio: OpenAL cannot open a sound device (" + error +
                   "); sounds play on the simulated device");
    }
  }
  if (!device) device = std::make_unique<SimulatedAudioDevice>();
  Install(s, std::move(device));
  return s.device->backend();
}

AudioBackend AudioSystem::backend() {
  return device().backend();
}

AudioDevice& AudioSystem::device() {
  auto& s = Statics<AudioSystemState>();
  if (!s.device) Install(s, std::make_unique<SimulatedAudioDevice>());
  return *s.device;
}

}  // namespace platform
