/*
 * Passes the name on to LocalizationManager::GetSound and ignores the flag, so either value of it
 * finds the same clip.
 */
#include "framework/localization/language_audio.h"

#include "framework/localization/localization_manager.h"

namespace framework {

std::shared_ptr<platform::AudioClip> LanguageAudio::GetSoundByName(std::string_view name,
                                                                   bool /*multilanguage*/) {
  return LocalizationManager::GetSound(name);
}

}  // namespace framework
