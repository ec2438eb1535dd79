#pragma once

#include "platform/core/object.h"

namespace platform {

// Fades and switches off a whole UI subtree: alpha multiplies every graphic below it,
// interactable false disables every control below it, blocksRaycasts false lets touches pass
// through everything below it. ignoreParentGroups starts over from this group.
class CanvasGroup : public Component {
  RC_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  void Fields(FieldVisitor& f) override;

  // Whether the enabled groups at and above `go` let its controls be used.
  static bool AllowInteraction(const GameObject* go);
};

// Clips the graphics below it to its rectangle (its axis-aligned bounds on screen) and hides
// them from touches outside it; scroll views put one on their viewport.
class RectMask2D : public Component {
  RC_COMPONENT(RectMask2D)
};

}  // namespace platform
