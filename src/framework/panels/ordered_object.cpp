/*
 * Holds two components: one puts its object among the ordered views, the other announces canvas
 * locks and taps. OrderedObject registers when enabled, and the manager answers through
 * OnVisibilityChanged, which switches the object on or off.
 */
#include "framework/panels/ordered_object.h"

#include "platform/core/engine.h"
#include "platform/core/scene_file.h"

namespace framework {

void OrderedObject::Fields(platform::FieldVisitor& f) {
  f.Field("order", order);
  f.Field("ignoreNext", ignoreNext);
}

void OrderedObject::OnVisibilityChanged(bool visible) {
  // The enable or disable that follows comes from the manager: it must not re-register.
  ignoreNext = true;
  gameObject()->SetActive(visible);
  if (visible)
    OnShown.Invoke();
  else
    OnHide.Invoke();
}

void OrderedObject::OnEnable() {
  // Order 0 asks for a place above the top: over a top order of 4 the view gets 5.
  if (!ignoreNext) OrderedViewsManager::AddView(this, 0);
}
void OrderedObject::OnDisable() {
  if (!ignoreNext) OrderedViewsManager::RemoveView(this);
}
void OrderedObject::OnDestroy() {
  // Runs whatever ignoreNext says, so the manager's list does not keep a destroyed object.
  OrderedViewsManager::RemoveView(this);
}

namespace {
// Shared by all blockers, so subscribers need no particular CanvasBlocker instance.
struct CanvasBlockerState {
  SafeEvent<void(bool)> on_canvas_locked;
  SafeEvent<void()> on_click;
};
CanvasBlockerState& S() {
  return platform::Statics<CanvasBlockerState>();
}
}  // namespace

SafeEvent<void(bool)>& CanvasBlocker::OnCanvasLocked() {
  return S().on_canvas_locked;
}
SafeEvent<void()>& CanvasBlocker::OnClick() {
  return S().on_click;
}
void CanvasBlocker::OnPointerClick(platform::PointerEventData&) {
  S().on_click.Invoke();
}
void CanvasBlocker::OnEnable() {
  S().on_canvas_locked.Invoke(true);
}
void CanvasBlocker::OnDisable() {
  S().on_canvas_locked.Invoke(false);
}

}  // namespace framework
