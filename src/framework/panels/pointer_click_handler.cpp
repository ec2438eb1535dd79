/*
 * Passes a UI click to Click unless a control on the same object refuses interaction, and lets
 * code listen there.
 */
#include "framework/panels/pointer_click_handler.h"

#include "platform/ui/selectable.h"

namespace framework {

void PointerClickBase::Awake() {
  selectable = gameObject()->GetComponent<platform::Selectable>();
}

void PointerClickBase::Click(platform::PointerEventData*) {}

void PointerClickBase::OnPointerClick(platform::PointerEventData& eventData) {
  // The check sits here, so a direct call to Click skips it.
  if (!selectable || selectable->IsInteractable()) Click(&eventData);
}

PointerClickHandler* PointerClickHandler::OnClick(Listener listener) {
  click.AddListener(std::move(listener));
  return this;
}

void PointerClickHandler::Click(platform::PointerEventData* eventData) {
  click.Invoke(eventData);
}

}  // namespace framework
