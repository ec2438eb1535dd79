/*
 * Shows the current language as a flag and a caption, and builds the list of language toggles.
 * ParseIcons maps languages to positions in lang_array by sprite name, and both the flag lookup
 * and SpawnToggles work from that map, so it has to be rebuilt when lang_array changes. While
 * enabled, the button listens to LocalizationManager and each announced language goes through
 * SetSprite.
 */
#include "framework/localization/lang_button.h"

#include <algorithm>

#include "framework/localization/lang_toggle.h"
#include "framework/localization/languages.h"
#include "framework/localization/localization_manager.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/utils.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace framework {

namespace {

// The sprite's name: the last segment of its resource path.
std::string_view SpriteName(const platform::AssetRef<platform::Sprite>& sprite) {
  // "Flags/English" gives "English"; a path without a slash is the name as it stands.
  std::string_view path = sprite.path();
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

Language LanguageNamedLike(std::string_view name) {
  return Utils::ToEnum(name, Language::None);
}

}  // namespace

void LangButton::Fields(platform::FieldVisitor& f) {
  f.Field("lang_array", lang_array);
  f.Field("img", img);
  f.Field("language_text", language_text);
  f.Field("parentSettings", parentSettings);
  f.Field("toggles_parrent", toggles_parrent);
  f.Field("toggle_prefab", toggle_prefab);
}

void LangButton::Awake() {
  // An empty language list hides the settings too, not just a list of one.
  if (Languages::available_languages().size() <= 1 && parentSettings)
    parentSettings->SetActive(false);
  img = gameObject()->GetComponent<platform::Image>();
  // The map must be ready before SetSprite first looks for a flag, or the lookup logs an error and
  // finds nothing.
  ParseIcons();
}

void LangButton::OnEnable() {
  // Switches made while the button was disabled were not heard, so the current language is shown
  // afresh each time.
  SetSprite(LocalizationManager::GetLanguage());
  if (!subscribed_) {
    LocalizationManager::SubscribeOnLanguageLoaded(
        LocalizationManager::LangListener::Bind(this, &LangButton::SetSprite));
    subscribed_ = true;
  }
}

void LangButton::OnDisable() {
  if (subscribed_) {
    // Binds the same object and method as OnEnable did, which is what identifies the listener to
    // remove.
    LocalizationManager::UnsubscribeOnLanguageLoaded(
        LocalizationManager::LangListener::Bind(this, &LangButton::SetSprite));
    subscribed_ = false;
  }
}

void LangButton::ParseIcons() {
  // Starting empty lets the method run again after lang_array has been edited.
  lang_icons.clear();
  for (int i = 0; i < static_cast<int>(lang_array.size()); ++i) {
    const std::string_view name = SpriteName(lang_array[i]);
    const Language lang = LanguageNamedLike(name);
    if (lang == Language::None) {
      KRYDebugExtensions::Error(KRYDebug::Localization,
                                "Icon Key should be language name, but is: " + std::string(name));
      continue;
    }
    // A second flag for a language replaces the index but keeps the first one's place in the
    // order: English, French, English gives English at 2, then French at 1.
    auto it = std::find_if(lang_icons.begin(), lang_icons.end(),
                           [lang](const auto& entry) { return entry.first == lang; });
    if (it != lang_icons.end())
      it->second = i;
    else
      lang_icons.emplace_back(lang, i);
  }
}

void LangButton::SetSprite(Language lang) {
  if (img) {
    platform::AssetRef<platform::Sprite> sprite = GetLangSprite(lang);
    // A language without a flag leaves the previous picture in place; the caption below still
    // changes.
    if (!sprite.path().empty()) img->sprite = std::move(sprite);
  }
  if (language_text) language_text->text = GetLangText(lang);
}

platform::AssetRef<platform::Sprite> LangButton::GetLangSprite(Language lang) {
  // The index is checked again because lang_array is public and may have shrunk since ParseIcons
  // ran.
  for (const auto& [icon_lang, index] : lang_icons)
    if (icon_lang == lang && index >= 0 && index < static_cast<int>(lang_array.size()))
      return lang_array[static_cast<size_t>(index)];
  KRYDebugExtensions::Error(KRYDebug::Localization,
                            "Language icon not found for name: " + std::string(LanguageName(lang)));
  return {};
}

// Captions are fixed text, mostly in the language itself, and do not come from the text tables. A
// language with no case of its own gets its member name, so English reads "Language: English".
std::string LangButton::GetLangText(Language lang) {
  switch (lang) {
    case Language::Belarusian:
      return "Мова: Беларуская";
    case Language::Catalan:
      return "Idioma: català";
    case Language::Chinese:
      return "语言中文";
    case Language::Czech:
      return "Jazyk: čeština";
    case Language::Danish:
      return "Sprog: dansk";
    case Language::Dutch:
      return "Taal: Nederlands";
    case Language::Finnish:
      return "Suomalainen";
    case Language::French:
      return "Langue: Française";
    case Language::German:
      return "Sprache: Deutsche";
    case Language::Greek:
      return "ελληνική γλώσσα";
    case Language::Indonesian:
      return "Bahasa: Indonesia";
    case Language::Italian:
      return "lingua italiana";
    case Language::Japanese:
      return "日本語";
    case Language::Korean:
      return "언어 한국어";
    case Language::Norwegian:
      return "Norsk språk";
    case Language::Polish:
      return "Język: Polski";
    case Language::Portuguese:
      return "Idioma: Portugues";
    case Language::Romanian:
      return "limba română";
    case Language::Russian:
      return "Язык: Русский";
    case Language::Spanish:
      return "Lengua: Española";
    case Language::Turkish:
      return "Dil Türkçe";
    case Language::Ukrainian:
      return "Мова: Українська";
    case Language::Vietnamese:
      return "Tiếng việt";
    case Language::Hindi:
      return "भाषा हिंदी";
    default:
      return "Language: " + std::string(LanguageName(lang));
  }
}

void LangButton::SpawnToggles() {
  platform::GameObject* parent = toggles_parrent.Get();
  platform::GameObject* prefab = toggle_prefab.Get();
  if (!parent || !prefab) return;
  // Awake may not have run when this is used for authoring, so the map is built here if it is
  // empty.
  if (lang_icons.empty()) ParseIcons();
  // A copy of the child list, so the loop does not depend on the parent's own list while children
  // are being destroyed.
  const std::vector<platform::GameObject*> old = parent->children();
  for (auto it = old.rbegin(); it != old.rend(); ++it) {
    // Off the list at once, so nothing counts the old toggles while they wait for the end of
    // the frame.
    (*it)->SetActive(false);
    platform::Object::Destroy(*it);
  }
  // The group is optional; without one the copies keep the group setting they were made with.
  auto* group = parent->GetComponent<platform::ToggleGroup>();
  // Copies are made inactive, so a copy's LangToggle wakes with its language already set.
  const bool prefab_active = prefab->activeSelf();
  prefab->SetActive(false);
  for (const auto& [lang, index] : lang_icons) {
    platform::GameObject* copy = platform::Instantiate(prefab, parent);
    if (!copy) continue;
    copy->SetName(std::string(LanguageName(lang)));
    copy->transform().SetLocalScale({1, 1, 1});
    if (auto* toggle = copy->GetComponent<platform::Toggle>()) {
      // The target graphic may be of another kind than Image, in which case it is left as it is.
      if (auto* image = dynamic_cast<platform::Image*>(toggle->TargetGraphic()))
        image->sprite = lang_array[static_cast<size_t>(index)];
      if (group) toggle->group = group;
    }
    if (auto* lang_toggle = copy->GetComponent<LangToggle>()) lang_toggle->lang = lang;
    copy->SetActive(true);
  }
  // Puts back the state the prefab had, so that building the list does not leave it switched off.
  prefab->SetActive(prefab_active);
}

}  // namespace framework
