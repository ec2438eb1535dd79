#pragma once

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/motion/tween.h"
#include "platform/ui/event_system.h"

namespace platform {
class RectTransform;
}

namespace game {

// A panel that slides out beside its control, which turns a full circle as it goes. A click
// on the object toggles it.
class GoToGameScript : public platform::Component, public platform::IPointerClickHandler {
  RC_COMPONENT(GoToGameScript)
 public:
  platform::Handle<platform::RectTransform> Slider;   // may be absent
  platform::Handle<platform::RectTransform> Rotator;  // may be absent
  bool sliderShown = true;
  bool isMoving = false;
  float sliderDeuration = 0.5f;
  platform::Sequence seq;

  void ShowMenu();
  // The back key: closes a shown panel and says it was used.
  bool OnEsc();
  void OnPointerClick(platform::PointerEventData& eventData) override;
  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Start() override;
};

}  // namespace game
