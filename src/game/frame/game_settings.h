#pragma once

#include "framework/runtime/delegate.h"
#include "framework/values/language.h"

namespace game {

// The game's view of the player's settings, each forwarded to a framework service. Sound and
// music share one switch.
class GameSettings {
 public:
  using FloatListener = framework::Delegate<void(float)>;
  using BoolListener = framework::Delegate<void(bool)>;

  static bool IsSoundsEnabled();
  static bool IsMusicEnabled();
  static void EnableSounds(bool enable);
  static void EnableMusic(bool enable);
  static float GetMusicVol();
  static void SetMusicVol(float volume);
  static float GetSoundsVol();
  static void SetSoundsVol(float volume);
  static bool IsVibroEnabled();
  static void EnableVibro(bool enable);
  static int GetCurrentLang();
  // The language is chosen through the framework's language widgets.
  static void SetCurrentLang(framework::Language) {}

  static void SubscribeOnMusicVolumeChanged(FloatListener listener);
  static void UnsubscribeOnMusicVolumeChanged(const FloatListener& listener);
  static void SubscribeOnSoundsVolumeChanged(FloatListener listener);
  static void UnsubscribeOnSoundsVolumeChanged(const FloatListener& listener);
  static void SubscribeOnVibroEnabled(BoolListener listener);
  static void UnsubscribeOnVibroEnabled(const BoolListener& listener);
  // Never raised: the switch is one for both.
  static void SubscribeOnSoundsEnabled(BoolListener) {}
  static void UnsubscribeOnSoundsEnabled(const BoolListener&) {}
  static void SubscribeOnMusicEnabled(BoolListener) {}
  static void UnsubscribeOnMusicEnabled(const BoolListener&) {}
};

}  // namespace game
