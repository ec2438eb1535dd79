#pragma once

#include <span>
#include <string>
#include <string_view>

#include "framework/values/language.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace platform {
class Text;
}

namespace framework {

class LocalizationText;

// Marks string fields that hold text keys, for authoring tools; nothing reads it at run time.
struct LocalizedTextKeyAttribute {};

// The common life of labels that follow the language: refreshed when enabled and on every
// language switch while enabled, and again once the text table of the switch is installed
// (the switch is announced when its table load starts, not when it ends).
class LocalizedLabel : public platform::Component {
 public:
  // The argument is ignored; it lets the operation listen to language switches.
  virtual void Refresh(Language any_lang = Language::None) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The label on this object, looked up when first needed.
  platform::Text* Label();
  // Call at the end of Refresh: the table the text was taken from.
  void MarkRefreshed();

 private:
  void OnLanguageLoaded(Language lang);

  platform::Handle<platform::Text> label_;
  const LocalizationText* shown_table_ = nullptr;
  bool subscribed_ = false;
};

// A label that shows the text of `text_key`, keeping the text it was authored with when the key
// is missing.
class LanguageTextKey : public LocalizedLabel {
  RC_COMPONENT(LanguageTextKey)
 public:
  std::string text_key;      // LocalizedTextKeyAttribute
  std::string defaultValue;  // empty: the label's own text at the first refresh

  void Refresh(Language any_lang = Language::None) override;
  void Fields(platform::FieldVisitor& f) override;

 private:
  bool default_taken_ = false;
};

// A label for one of a fixed set of keys; the member's name is the key.
class LanguageText : public LocalizedLabel {
  RC_COMPONENT(LanguageText)
 public:
  enum class AliasNames { play_btn = 0 };

  AliasNames alias = AliasNames::play_btn;

  void Refresh(Language any_lang = Language::None) override;
  void Fields(platform::FieldVisitor& f) override;
};

std::span<const platform::EnumName> EnumNames(LanguageText::AliasNames);
// The member's name, which is its text key; empty for a value that is not a member.
std::string_view AliasKey(LanguageText::AliasNames alias);

}  // namespace framework
