/*
 * Replaces the mesh's text once at start, handing its current text to the lookup as the default;
 * without a mesh or key nothing changes.
 */
#include "game/motion/text_mesh_key.h"

#include "framework/localization/localization_manager.h"
#include "platform/render/text_mesh.h"

namespace game {

void TextMeshKey::Fields(platform::FieldVisitor& f) {
  f.Field("text_key", text_key);
}

void TextMeshKey::Start() {
  auto* mesh = gameObject()->GetComponent<platform::TextMesh>();
  if (!mesh || text_key.empty()) return;
  mesh->text = framework::LocalizationManager::GetString(text_key, mesh->text);
}

}  // namespace game
