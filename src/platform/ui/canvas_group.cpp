/*
 * Lists the group's fields and answers, by walking up the parents, whether controls may be used.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/scene_file.h"

namespace platform {

void CanvasGroup::Fields(FieldVisitor& f) {
  f.Field("alpha", alpha);
  f.Field("interactable", interactable);
  f.Field("blocksRaycasts", blocksRaycasts);
  f.Field("ignoreParentGroups", ignoreParentGroups);
}

bool CanvasGroup::AllowInteraction(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->parent()) {
    for (auto& c : g->components()) {
      auto* group = dynamic_cast<CanvasGroup*>(c.get());
      if (!group || !group->enabled() || group->IsDestroying()) continue;
      // Tested before ignoreParentGroups, so a group that is switched off refuses even when it
      // ignores its parents; otherwise such a group ends the climb.
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace platform
