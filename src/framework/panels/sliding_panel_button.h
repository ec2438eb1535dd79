/*
 * Ties a button to one sliding panel: ButtonClickHandler delivers the click, this subclass
 * supplies the reaction, and the target panel is exposed through Fields beside the base's own
 * fields.
 */
#pragma once

#include "framework/localization/sliding_panel.h"
#include "framework/panels/button_click_handler.h"
#include "platform/core/handle.h"
#include "platform/core/scene_file.h"

namespace framework {

// Gives a button the panel's ShowMenu.
class SlidingPanelButton : public ButtonClickHandler {
  RC_COMPONENT(SlidingPanelButton)
 public:
  platform::Handle<SlidingPanel> panel;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnButtonClick() override;
};

}  // namespace framework
