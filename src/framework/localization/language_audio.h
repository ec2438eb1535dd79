#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace framework {

// Where the audio side finds voice clips by name: the localized sound store.
class LanguageAudio {
 public:
  // The clip of the current language, else the language-independent one; null when none.
  // `multilanguage` is accepted for callers that pass it and has no effect.
  static std::shared_ptr<platform::AudioClip> GetSoundByName(std::string_view name,
                                                             bool multilanguage = true);
};

}  // namespace framework
