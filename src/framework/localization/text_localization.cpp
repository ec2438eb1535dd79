/*
 * Both components work alike: when enabled, they look for a text component on their own object and
 * write into it the string LocalizationManager gives for their key.
 */
#include "framework/localization/text_localization.h"

#include "framework/localization/localization_manager.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/text.h"

namespace framework {

void TextMeshLocalization::Fields(platform::FieldVisitor& f) {
  f.Field("localization_key", localization_key);
}

void TextMeshLocalization::OnEnable() {
  // Without a text mesh on this object, the key is not even looked up.
  if (auto* mesh = gameObject()->GetComponent<platform::TextMesh>())
    mesh->text = LocalizationManager::GetString(localization_key);
}

void UITextLocalization::Fields(platform::FieldVisitor& f) {
  f.Field("localization_key", localization_key);
}

void UITextLocalization::OnEnable() {
  if (auto* label = gameObject()->GetComponent<platform::Text>())
    label->text = LocalizationManager::GetString(localization_key);
}

}  // namespace framework
