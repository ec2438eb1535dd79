#pragma once

#include "framework/panels/ordered_views_manager.h"
#include "framework/runtime/safe_event.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_event.h"

namespace framework {

// A plain object that takes part in the ordered views, on top when it is enabled.
class OrderedObject : public platform::Component, public IOrderedView {
  RC_COMPONENT(OrderedObject)
 public:
  int order = 0;  // kept for scene data; registration always goes on top
  bool ignoreNext = false;
  platform::UIEvent<> OnShown;
  platform::UIEvent<> OnHide;

  void Fields(platform::FieldVisitor& f) override;
  void OnVisibilityChanged(bool visible) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// A full-screen blocker that tells when it locks the canvas and when it is tapped.
class CanvasBlocker : public platform::Component, public platform::IPointerClickHandler {
  RC_COMPONENT(CanvasBlocker)
 public:
  static SafeEvent<void(bool)>& OnCanvasLocked();
  static SafeEvent<void()>& OnClick();

  void OnPointerClick(platform::PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace framework
