/*
 * Passes settings calls straight to the audio groups, the vibration service and the localization
 * manager, and keeps no state of its own. Volumes are held per group, while the on/off state is a
 * single mute shared by sound and music.
 */
#include "game/frame/game_settings.h"

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/vibration.h"
#include "framework/localization/localization_manager.h"
#include "game/audio/audio_controller.h"

namespace game {

namespace {
framework::AudioStreamContainer& Group(StreamGroup group) {
  return AudioController::GetGroup(group);
}
}  // namespace

bool GameSettings::IsSoundsEnabled() {
  // The FX group's mute flag answers for the shared switch, and the music query reads it too.
  return !Group(StreamGroup::FX).IsMuted();
}
bool GameSettings::IsMusicEnabled() {
  return IsSoundsEnabled();
}
void GameSettings::EnableSounds(bool enable) {
  // The services think in terms of muting, so the flag is inverted: enabling passes false.
  framework::AudioControllerBase::MuteAllStreams(!enable, true);
}
void GameSettings::EnableMusic(bool enable) {
  // Turning music off therefore silences the sounds as well; to quiet music alone, use its volume.
  EnableSounds(enable);
}
float GameSettings::GetMusicVol() {
  return Group(StreamGroup::MUSIC).Volume();
}
void GameSettings::SetMusicVol(float volume) {
  Group(StreamGroup::MUSIC).SetVolume(volume, true);
}
float GameSettings::GetSoundsVol() {
  return Group(StreamGroup::FX).Volume();
}
void GameSettings::SetSoundsVol(float volume) {
  Group(StreamGroup::FX).SetVolume(volume, true);
}
bool GameSettings::IsVibroEnabled() {
  return framework::Vibration::IsEnabled();
}
void GameSettings::EnableVibro(bool enable) {
  framework::Vibration::SetEnabled(enable, true);
}
int GameSettings::GetCurrentLang() {
  // Callers receive the enum's numeric value, so reordering the languages changes what they see.
  return static_cast<int>(framework::LocalizationManager::GetLanguage());
}

void GameSettings::SubscribeOnMusicVolumeChanged(FloatListener listener) {
  Group(StreamGroup::MUSIC).SubscribeOnGroupVolumeChanged(std::move(listener));
}
// Subscribing returns no token, so the caller keeps its delegate and hands it back here; the same
// goes for the other unsubscribe calls.
void GameSettings::UnsubscribeOnMusicVolumeChanged(const FloatListener& listener) {
  Group(StreamGroup::MUSIC).UnsubscribeOnGroupVolumeChanged(listener);
}
void GameSettings::SubscribeOnSoundsVolumeChanged(FloatListener listener) {
  Group(StreamGroup::FX).SubscribeOnGroupVolumeChanged(std::move(listener));
}
void GameSettings::UnsubscribeOnSoundsVolumeChanged(const FloatListener& listener) {
  Group(StreamGroup::FX).UnsubscribeOnGroupVolumeChanged(listener);
}
void GameSettings::SubscribeOnVibroEnabled(BoolListener listener) {
  framework::Vibration::SubscribeOnVibroEnabled(std::move(listener));
}
void GameSettings::UnsubscribeOnVibroEnabled(const BoolListener& listener) {
  framework::Vibration::UnsubscribeOnVibroEnabled(listener);
}

}  // namespace game
