#include "platform/audio/audio_listener.h"

#include <algorithm>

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
}
float AudioListener::volume() {
  return Statics<ListenerState>().volume;
}
void AudioListener::SetVolume(float volume) {
  Statics<ListenerState>().volume = std::clamp(volume, 0.f, 1.f);
}

}  // namespace platform
