#pragma once

#include <span>

#include "platform/core/handle.h"
#include "platform/core/scene_file.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace platform {

// The tints of a control's target graphic by state.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.961f, 0.961f, 0.961f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
  void Fields(FieldVisitor& f);
};

// The base of controls a pointer can press: an interactable flag (also switched off by canvas
// groups above) and a tinted look while pressed or disabled.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None, ColorTint };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Handle<Graphic> targetGraphic;  // none: the graphic on this object

  // Interactable, and no canvas group above says otherwise.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_ > 0; }
  Graphic* TargetGraphic() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void Fields(FieldVisitor& f) override;

  // Applies the tint of the current state; `groups_allow` is what the canvas groups above say
  // (the canvas's drawing passes it in each frame).
  void UpdateLook(bool groups_allow);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int pressed_ = 0;  // pointers holding it down
};

std::span<const EnumName> EnumNames(Selectable::Transition);

}  // namespace platform
