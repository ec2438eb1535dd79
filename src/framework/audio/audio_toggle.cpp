/*
 * Binds a settings switch to the master sound, vibration or one group's mute, and plays the
 * standard button click. SetValues copies the current state into the switch on every enable, and
 * OnValueChanged writes the player's change back to the same target. The `active` flag separates
 * the two directions.
 */
#include "framework/audio/audio_toggle.h"

#include <array>

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/vibration.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/application.h"

namespace framework {

namespace {

// The group a mute switch controls, or -1.
int GroupOf(AudioToggle::Toggles type) {
  // The remaining types give -1, which the `g >= 0` checks in the callers turn into no action.
  switch (type) {
    case AudioToggle::Toggles::FX:
      return AudioGroupSettings::FX;
    case AudioToggle::Toggles::Music:
      return AudioGroupSettings::MUSIC;
    case AudioToggle::Toggles::Voice:
      return AudioGroupSettings::VOICE;
    default:
      return -1;
  }
}

}  // namespace

std::span<const platform::EnumName> EnumNames(AudioToggle::Toggles) {
  // The numbers must match the values of Toggles in the header.
  static constexpr std::array<platform::EnumName, 6> names{
      {{0, "MusicDeprecated"}, {1, "Sounds"}, {2, "Vibro"}, {3, "FX"}, {4, "Music"}, {5, "Voice"}}};
  return names;
}

void AudioToggle::Fields(platform::FieldVisitor& f) {
  ToggleButton::Fields(f);
  f.Field("ToggleType", ToggleType);
  f.Field("store", store);
}

// A switch with nothing to control hides its whole object and skips the base setup.
void AudioToggle::Awake() {
  if (ToggleType == Toggles::MusicDeprecated ||
      (ToggleType == Toggles::Vibro &&
       !Vibration::IsAllowPlatform(platform::Application::platform()))) {
    gameObject()->SetActive(false);
    return;
  }
  ToggleButton::Awake();
}

void AudioToggle::OnEnable() {
  SetValues();
}

void AudioToggle::SetValues() {
  // Lowered while SetToggle runs, so a change notification it causes returns early from
  // OnValueChanged and is not saved as the player's choice.
  active = false;
  bool on = false;
  if (ToggleType == Toggles::Sounds) {
    on = AudioControllerBase::GetVolume() == 0.f;
  } else if (ToggleType == Toggles::Vibro) {
    on = !Vibration::IsEnabled();
  } else if (const int g = GroupOf(ToggleType); g >= 0 && g < AudioControllerBase::GroupCount()) {
    on = AudioControllerBase::GetGroup(g).IsMuted();
  }
  SetToggle(on);
  active = true;
}

void AudioToggle::OnValueChanged(bool param) {
  if (!active) return;
  if (ToggleType == Toggles::Sounds) {
    AudioControllerBase::Mute(param, true);
  } else if (ToggleType == Toggles::Vibro) {
    // Inverted, because the switch being on means vibration is off.
    Vibration::SetEnabled(!param, true);
  } else if (const int g = GroupOf(ToggleType); g >= 0 && g < AudioControllerBase::GroupCount()) {
    AudioControllerBase::GetGroup(g).Mute(param, store);
  }
}

void ButtonClickSound::Play() {
  AudioControllerBase::Play(std::vector<std::string>{KRYSettings::settings().click_btn_sound})
      .IgnorePause(true)
      .Start();
  Vibration::Vibrate(20);
}

void ButtonClickSound::OnPointerClick(platform::PointerEventData& /*eventData*/) {
  Play();
}

}  // namespace framework
