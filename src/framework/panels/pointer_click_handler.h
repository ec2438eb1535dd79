#pragma once

#include <functional>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_event.h"

namespace platform {
class Selectable;
}

namespace framework {

// Reacts to a UI pointer click on its object, unless the control there is not interactable.
class PointerClickBase : public platform::Component, public platform::IPointerClickHandler {
 public:
  platform::Handle<platform::Selectable> selectable;  // the control on this object, if any

  // `eventData` is null for a click made from code.
  virtual void Click(platform::PointerEventData* eventData = nullptr);
  void OnPointerClick(platform::PointerEventData& eventData) override;

 protected:
  void Awake() override;
};

// A click target that code listens to: PointerClickHandler::Of(go)->OnClick(...)->OnClick(...).
class PointerClickHandler : public PointerClickBase {
  RC_COMPONENT(PointerClickHandler)
 public:
  using Listener = std::function<void(platform::PointerEventData*)>;

  platform::UIEvent<platform::PointerEventData*> click;

  // Adds a listener; returns this handler, so calls chain.
  PointerClickHandler* OnClick(Listener listener);
  void Click(platform::PointerEventData* eventData = nullptr) override;
};

}  // namespace framework
