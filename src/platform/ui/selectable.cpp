/*
 * Tracks how many pointers hold a control down and tints its target graphic to match. Pointer
 * events, enabling and the canvas's drawing all end in UpdateLook, which works out the color
 * afresh from the interactable flag, the canvas groups' answer and the pressed count.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/ui/canvas_group.h"

namespace platform {

namespace {
constexpr EnumName kTransitions[] = {{0, "None"}, {1, "ColorTint"}};
}

std::span<const EnumName> EnumNames(Selectable::Transition) {
  return kTransitions;
}

void ColorBlock::Fields(FieldVisitor& f) {
  f.Field("normalColor", normalColor);
  f.Field("highlightedColor", highlightedColor);
  f.Field("pressedColor", pressedColor);
  f.Field("selectedColor", selectedColor);
  f.Field("disabledColor", disabledColor);
  f.Field("colorMultiplier", colorMultiplier);
}

void Selectable::Fields(FieldVisitor& f) {
  f.Field("interactable", interactable);
  f.Field("transition", transition);
  f.Field("colors", colors);
  f.Field("targetGraphic", targetGraphic);
}

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::AllowInteraction(gameObject());
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return gameObject()->GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  ++pressed_;
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
  UpdateLook(true);
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Runs even when the control is not interactable, so a press begun earlier is still released.
  // The check keeps the count from going negative when the press was ignored or OnDisable has
  // already cleared it.
  if (pressed_ > 0) --pressed_;
  UpdateLook(CanvasGroup::AllowInteraction(gameObject()));
}

// As in an editor, a new control tints the graphic on its own object.
void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  UpdateLook(CanvasGroup::AllowInteraction(gameObject()));
}

void Selectable::OnDisable() {
  pressed_ = 0;
  // White takes the tint off, so the graphic does not keep a pressed or disabled look.
  if (transition == Transition::ColorTint)
    if (Graphic* g = TargetGraphic()) g->SetRendererColor({1, 1, 1, 1});
}

void Selectable::UpdateLook(bool groups_allow) {
  if (transition != Transition::ColorTint) return;
  Graphic* g = TargetGraphic();
  if (!g) return;
  // Disabled wins over pressed, and pressed over normal.
  Color c = !(interactable && groups_allow) ? colors.disabledColor
            : pressed_ > 0                  ? colors.pressedColor
                                            : colors.normalColor;
  // The multiplier scales alpha too, and each channel stops at 1: at 1.5, 0.784 becomes 1 and
  // 0.502 becomes 0.753.
  const float m = colors.colorMultiplier;
  c = {std::min(1.f, c.r * m), std::min(1.f, c.g * m), std::min(1.f, c.b * m),
       std::min(1.f, c.a * m)};
  g->SetRendererColor(c);
}

}  // namespace platform
