#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

// A control that runs onClick when a pointer goes down and comes up on it while interactable.
class Button : public Selectable, public IPointerClickHandler {
  RC_COMPONENT(Button)
 public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace platform
