#pragma once

#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class ToggleGroup;

// An on/off control. A click flips it; its checkmark graphic shows only while it is on. In a
// group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
  RC_COMPONENT(Toggle)
 public:
  Handle<Graphic> graphic;    // the checkmark
  Handle<ToggleGroup> group;  // set through SetGroup to move it at run time
  UIEvent<bool> onValueChanged;

  bool isOn() const { return is_on_; }
  // Runs onValueChanged when the value changes; a group may refuse to turn its last one off.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void SetGroup(ToggleGroup* new_group);

  void OnPointerClick(PointerEventData& eventData) override;
  void Fields(FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void UpdateCheckmark();

  bool is_on_ = true;
  Handle<ToggleGroup> registered_;  // the group that lists this toggle
};

// Keeps at most one of its toggles on, and (unless allowSwitchOff) exactly one.
class ToggleGroup : public Component {
  RC_COMPONENT(ToggleGroup)
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Turns the others off because `toggle` came on.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  // With switching off disallowed: one toggle on (the first if none was), the others off.
  void EnsureValidState();
  const std::vector<Toggle*>& toggles() const { return toggles_; }

  void Fields(FieldVisitor& f) override;

 protected:
  void Start() override;

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  std::vector<Toggle*> toggles_;
};

}  // namespace platform
