/*
 * Adds the two audio component types to the platform's registry, through which scene files refer
 * to them.
 */
#include "framework/audio/audio_framework.h"

#include "framework/audio/audio_toggle.h"
#include "platform/core/scene_file.h"

namespace framework {

void RegisterAudioFrameworkComponents() {
  platform::ComponentRegistry::Register<AudioToggle>();
  platform::ComponentRegistry::Register<ButtonClickSound>();
}

}  // namespace framework
