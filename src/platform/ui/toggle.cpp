/*
 * Keeps a toggle's state, its checkmark and its group in step. Changes made by clicks or by code
 * go through Toggle::Set, which asks the group's rule before turning off and has the group turn
 * the others off after turning on. The group holds plain pointers, so toggles register while
 * enabled and unregister through registered_, even if the group field has changed since.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

namespace platform {

// ---------------------------------------------------------------------------------------------
// Toggle

void Toggle::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f.Field("isOn", is_on_);
  f.Field("graphic", graphic);
  f.Field("group", group);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group.Get()) {
    // Registered before the others are told: their Set(false) looks for another toggle that is on
    // in this list, and would refuse without it.
    g->Register(this);
    registered_ = g;
    if (is_on_) g->NotifyToggleOn(this);
  }
  UpdateCheckmark();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = registered_.Get()) g->Unregister(this);
  registered_.Reset();
}

void Toggle::Start() {
  UpdateCheckmark();
}

void Toggle::SetGroup(ToggleGroup* new_group) {
  if (ToggleGroup* old = registered_.Get()) old->Unregister(this);
  registered_.Reset();
  group = new_group;
  // An inactive toggle only remembers the group; OnEnable registers it later.
  if (new_group && isActiveAndEnabled()) {
    new_group->Register(this);
    registered_ = new_group;
    if (is_on_) new_group->NotifyToggleOn(this);
  }
}

void Toggle::SetIsOn(bool value) {
  Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
  Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
  if (is_on_ == value) return;
  ToggleGroup* g = registered_.Get();
  const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  if (grouped && !value && !g->allowSwitchOff) {
    // The group must keep one on: only another toggle coming on turns this one off.
    const auto& list = g->toggles();
    if (std::none_of(list.begin(), list.end(),
                     [this](Toggle* t) { return t != this && t->is_on_; }))
      return;
  }
  // Must be set before the group is notified. If A is on and B is clicked, A may go off only
  // because it finds B already on. A's listeners therefore run before B's.
  is_on_ = value;
  if (value && grouped) g->NotifyToggleOn(this, notify);
  UpdateCheckmark();
  if (notify) onValueChanged.Invoke(is_on_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!is_on_);
}

void Toggle::UpdateCheckmark() {
  if (Graphic* g = graphic.Get()) g->SetRendererAlpha(is_on_ ? 1.f : 0.f);
}

// ---------------------------------------------------------------------------------------------
// ToggleGroup

void ToggleGroup::Fields(FieldVisitor& f) {
  f.Field("allowSwitchOff", allowSwitchOff);
}

void ToggleGroup::Register(Toggle* toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end())
    toggles_.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  std::erase(toggles_, toggle);
}

void ToggleGroup::Start() {
  EnsureValidState();
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // A copy: the others' listeners may add or remove toggles.
  const std::vector<Toggle*> others = toggles_;
  // Checked against the live list before each use, since a toggle that an earlier listener removed
  // may no longer exist.
  for (Toggle* t : others)
    if (t != toggle && std::find(toggles_.begin(), toggles_.end(), t) != toggles_.end())
      t->Set(false, sendCallback);
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool keep = allowSwitchOff;
  // Without this the last toggle that is on would refuse to go off. The group's own setting is put
  // back at the end.
  allowSwitchOff = true;
  const std::vector<Toggle*> all = toggles_;
  for (Toggle* t : all)
    if (std::find(toggles_.begin(), toggles_.end(), t) != toggles_.end())
      t->Set(false, sendCallback);
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  // Turning the first toggle on runs its listeners. An empty group is left alone.
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
  if (Toggle* first = GetFirstActiveToggle()) NotifyToggleOn(first);
}

}  // namespace platform
