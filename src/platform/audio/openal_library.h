#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/core/shared_library.h"

namespace platform {

// OpenAL Soft, opened when a window's run opens its sound device: headless runs and tests play
// on the simulated device and never load it.
#define RC_OPENAL_CALLS(C)                                                                   \
  C(alBufferData)                                                                            \
  C(alDeleteBuffers)                                                                         \
  C(alDeleteSources) C(alDistanceModel) C(alGenBuffers) C(alGenSources) C(alGetError)        \
      C(alGetListenerf) C(alGetSourcef) C(alGetSourcei) C(alListenerf) C(alSource3f)         \
          C(alSourcePause) C(alSourcePlay) C(alSourceQueueBuffers) C(alSourceRewind)         \
              C(alSourceStop) C(alSourceUnqueueBuffers) C(alSourcef) C(alSourcei)            \
                  C(alcCloseDevice) C(alcCreateContext) C(alcDestroyContext) C(alcGetString) \
                      C(alcMakeContextCurrent) C(alcOpenDevice)

struct OpenAlLibrary {
  RC_OPENAL_CALLS(RC_LIBRARY_CALL)
  // Loaded once; null, with `error` set, when the library or one of its calls is missing.
  static const OpenAlLibrary* Get(const char** error = nullptr);
};

}  // namespace platform
