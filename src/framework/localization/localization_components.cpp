/*
 * Passes the localized widget types to the platform's component registry, one templated call per
 * type, so the list is fixed at compile time and a further type needs its include and its own line
 * here.
 */
#include "framework/localization/localization_components.h"

#include "framework/localization/lang_button.h"
#include "framework/localization/lang_toggle.h"
#include "framework/localization/language_text.h"
#include "framework/localization/sliding_panel.h"
#include "framework/localization/text_localization.h"
#include "platform/core/scene_file.h"

namespace framework {

void RegisterLocalizationComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<LanguageTextKey>();
  ComponentRegistry::Register<LanguageText>();
  ComponentRegistry::Register<LangToggle>();
  ComponentRegistry::Register<LangButton>();
  ComponentRegistry::Register<SlidingPanel>();
  ComponentRegistry::Register<TextMeshLocalization>();
  ComponentRegistry::Register<UITextLocalization>();
}

}  // namespace framework
