/*
 * Keeps text labels in step with the current language. The base class decides when to refresh: on
 * enabling, on an announced switch, and from Update when the installed table is no longer the one
 * last shown. The subclasses decide which key to look up, and each finished Refresh records the
 * table through MarkRefreshed.
 */
#include "framework/localization/language_text.h"

#include "framework/localization/localization_manager.h"
#include "platform/ui/text.h"

namespace framework {

namespace {

constexpr platform::EnumName kAliasNames[] = {{0, "play_btn"}};

}  // namespace

std::string_view AliasKey(LanguageText::AliasNames alias) {
  for (const platform::EnumName& n : kAliasNames)
    if (n.value == static_cast<int>(alias)) return n.name;
  return {};
}

std::span<const platform::EnumName> EnumNames(LanguageText::AliasNames) {
  return kAliasNames;
}

// ---------------------------------------------------------------------------------------------
// LocalizedLabel

void LocalizedLabel::OnEnable() {
  // Catches up with switches that were announced while the label was disabled.
  Refresh();
  if (!subscribed_) {
    LocalizationManager::SubscribeOnLanguageLoaded(
        LocalizationManager::LangListener::Bind(this, &LocalizedLabel::OnLanguageLoaded));
    subscribed_ = true;
  }
}

void LocalizedLabel::OnDisable() {
  if (subscribed_) {
    LocalizationManager::UnsubscribeOnLanguageLoaded(
        LocalizationManager::LangListener::Bind(this, &LocalizedLabel::OnLanguageLoaded));
    subscribed_ = false;
  }
}

void LocalizedLabel::OnLanguageLoaded(Language lang) {
  Refresh(lang);
}

void LocalizedLabel::Update() {
  // A table that arrived after the switch was announced (or the main language's, standing in
  // for a missing one) would otherwise never reach the label.
  if (LocalizationManager::localization_text().get() != shown_table_) Refresh();
}

// The lookup is repeated on later calls for as long as no Text has been found.
platform::Text* LocalizedLabel::Label() {
  if (!label_) label_ = gameObject()->GetComponent<platform::Text>();
  return label_.Get();
}

// The address is only compared, never followed, so the label does not keep the table alive. A
// Refresh that skipped this call would be repeated by Update every frame.
void LocalizedLabel::MarkRefreshed() {
  shown_table_ = LocalizationManager::localization_text().get();
}

// ---------------------------------------------------------------------------------------------
// LanguageTextKey

void LanguageTextKey::Fields(platform::FieldVisitor& f) {
  f.Field("text_key", text_key);
  f.Field("defaultValue", defaultValue);
}

void LanguageTextKey::Refresh(Language) {
  platform::Text* label = Label();
  // Leaves before MarkRefreshed, so Update can try again once a Text is there.
  if (!label) return;
  // Only the authored text may become the fallback: later the label holds a translation.
  if (!default_taken_) {
    // A default filled in beforehand wins over the label's own text.
    if (defaultValue.empty()) defaultValue = label->text;
    default_taken_ = true;
  }
  label->text = LocalizationManager::GetString(text_key, defaultValue);
  MarkRefreshed();
}

// ---------------------------------------------------------------------------------------------
// LanguageText

void LanguageText::Fields(platform::FieldVisitor& f) {
  f.Field("alias", alias);
}

void LanguageText::Refresh(Language) {
  platform::Text* label = Label();
  if (!label) return;
  // No fallback is passed here, unlike in LanguageTextKey, so the authored text is not kept for a
  // missing key.
  label->text = LocalizationManager::GetString(AliasKey(alias));
  MarkRefreshed();
}

}  // namespace framework
