/*
 * Keeps the global pause and volume apart from the device and passes each change on to it.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"

namespace platform {

namespace {
struct ListenerState {
  bool paused = false;
  float volume = 1.f;
};
}  // namespace

bool AudioListener::pause() {
  return Statics<ListenerState>().paused;
}
void AudioListener::SetPause(bool paused) {
  Statics<ListenerState>().paused = paused;
  // Stored first, because device() may create the device here and reads the stored value while
  // doing so.
  AudioSystem::device().SetListenerPause(paused);
}
float AudioListener::volume() {
  return Statics<ListenerState>().volume;
}
void AudioListener::SetVolume(float volume) {
  auto& s = Statics<ListenerState>();
  // NaN would pass through clamp unchanged, so non-finite input, infinity included, becomes
  // silence.
  s.volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  AudioSystem::device().SetListenerGain(s.volume);
}

}  // namespace platform
