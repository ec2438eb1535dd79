/*
 * Opens the linked sliding panel when the button is clicked; with no panel linked, a click does
 * nothing.
 */
#include "framework/panels/sliding_panel_button.h"

namespace framework {

void SlidingPanelButton::Fields(platform::FieldVisitor& f) {
  ButtonClickHandler::Fields(f);
  f.Field("panel", panel);
}

void SlidingPanelButton::OnButtonClick() {
  if (panel) panel->ShowMenu();
}

}  // namespace framework
