#pragma once

#include <span>

#include "framework/panels/toggle_button.h"
#include "platform/core/scene_file.h"
#include "platform/ui/event_system.h"

namespace framework {

// A settings-panel switch bound to the master sound, vibration or one group's mute. "On" means
// silenced (or vibration off). It reads the state each time it is enabled.
class AudioToggle : public ToggleButton {
  RC_COMPONENT(AudioToggle)
 public:
  enum class Toggles : int {
    MusicDeprecated = 0,
    Sounds = 1,
    Vibro = 2,
    FX = 3,
    Music = 4,
    Voice = 5
  };
  friend std::span<const platform::EnumName> EnumNames(Toggles);

  Toggles ToggleType = Toggles::MusicDeprecated;
  bool active = false;  // false while the switch is set from code
  // A group switch keeps its state across runs only when asked to (master and vibration
  // always do).
  bool store = false;

  void SetValues();
  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnValueChanged(bool param) override;
};

// Plays the standard click with a short vibration whenever its UI element is clicked.
class ButtonClickSound : public platform::Component, public platform::IPointerClickHandler {
  RC_COMPONENT(ButtonClickSound)
 public:
  static void Play();
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

}  // namespace framework
