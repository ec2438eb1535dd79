/*
 * Picks the ready language, holds its sound clips and text table, and answers lookups by key or
 * clip name. A language change runs from Initialize or SetLanguage into the storage's
 * InitLanguage, which reloads the clips and ends in SetReadyLanguage; that starts the text load
 * and notifies listeners. The text arrives separately through OnTextLoaded, so sounds and text of
 * different languages can coexist for a while. The storage, the table and the event live in one
 * shared state that the static methods read, and Initialize has to run before clips can be added
 * or found.
 */
#include "framework/localization/localization_manager.h"

#include <cctype>
#include <stdexcept>

#include "framework/localization/languages.h"
#include "framework/localization/loadable_lang_text.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/engine.h"

namespace framework {

namespace {

// Storage is null until Initialize installs one, and the table is null until a first load
// succeeds. A new table replaces the old one only on success, so a failed load leaves the previous
// texts in use.
struct LocalizationState {
  std::shared_ptr<LocalizationStorage> storage;
  std::shared_ptr<LocalizationText> localization_text;
  SafeEvent<void(Language)> on_language_loaded;
};

LocalizationState& S() {
  return platform::Statics<LocalizationState>();
}

// Lower case for ASCII and the two-byte letters of Latin-1, Greek and Cyrillic, so voice
// names in any offered script match whatever their case; other bytes stay as they are.
std::string Lower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(std::tolower(c));
      continue;
    }
    if ((c & 0xE0) == 0xC0 && i + 1 < s.size() &&
        (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
      char32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) ||
          (cp >= 0x410 && cp <= 0x42F))
        cp += 0x20;
      else if (cp >= 0x400 && cp <= 0x40F)
        cp += 0x50;
      // Both bytes are rebuilt because the shift can carry into the lead byte: Cyrillic U+0420 (D0
      // A0) plus 0x20 is U+0440, written D1 80. The result still takes two bytes, so the output
      // keeps the input's length.
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
      ++i;
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

std::string NameOf(Language lang) {
  const std::string_view name = LanguageName(lang);
  return name.empty() ? std::to_string(static_cast<int>(lang)) : std::string(name);
}

void LocError(const std::string& message) {
  KRYDebugExtensions::Error(KRYDebug::Localization, message);
}

// Adds a clip, logging a name that is already taken; the first clip stays.
void AddLogged(LocalizationStorage& storage, const LocalizationStorage::Clip& clip,
               LocalizationStorage::SoundMap& dictionary) {
  // The failure is caught per clip, so one duplicate does not stop a loading loop from adding the
  // rest. The handler reads the clip's name, so callers have to pass a non-null clip.
  try {
    storage.AddSound(clip, dictionary);
  } catch (const std::exception& e) {
    KRYDebugExtensions::Exception(KRYDebug::Localization, "Can't add sound [" + clip->name() + "]",
                                  e);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// LocalizationStorage

SafeEvent<void(Language)>& LocalizationStorage::OnLanguageLoaded() {
  return S().on_language_loaded;
}

Language LocalizationStorage::GetLoadedLang() {
  return loaded_lang != Language::None ? loaded_lang : Languages::DetectLanguage(false);
}

bool LocalizationStorage::IsLanguageReady() {
  return loaded_lang != Language::None;
}

bool LocalizationStorage::TryGetSoundLang(std::string_view name, Clip& clip) {
  const auto it = language_sounds.find(Lower(name));
  if (it == language_sounds.end()) return false;
  clip = it->second;
  return true;
}

bool LocalizationStorage::TryGetSoundNonLang(std::string_view name, Clip& clip) {
  // Reporting success with a null clip makes GetSound return null quietly: a project with no
  // language-independent clips gets no "not found" error for each missing voice.
  if (nonlanguage_sounds.empty()) {
    clip = nullptr;
    return true;
  }
  const auto it = nonlanguage_sounds.find(Lower(name));
  if (it == nonlanguage_sounds.end()) return false;
  clip = it->second;
  return true;
}

// The language is set before the text load, the save and the event, so a listener that asks
// GetLanguage already gets the new value. The event does not wait for the text: a listener may
// still see the previous table.
void LocalizationStorage::SetReadyLanguage(Language lang, bool save) {
  loaded_lang = lang;
  if (lang == Language::None) return;
  LocalizationManager::InitLanguageText(lang);
  if (save) Languages::SaveSetting(lang);
  OnLanguageLoaded().Invoke(lang);
}

void LocalizationStorage::AddSound(const Clip& clip, SoundMap& dictionary) {
  if (!clip) throw std::invalid_argument("clip is null");
  // emplace leaves an existing entry alone and reports false, so "Hello" and "HELLO" share the key
  // "hello" and the second one throws.
  if (!dictionary.emplace(Lower(clip->name()), clip).second)
    throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                Lower(clip->name()));
}

// ---------------------------------------------------------------------------------------------
// LocalizationResources

LocalizationResources::LocalizationResources() {
  for (const auto& clip : platform::AudioClip::LoadAll(nonlanguage_path))
    if (clip) AddLogged(*this, clip, nonlanguage_sounds);
}

void LocalizationResources::InitLanguage() {
  InitLanguage(Languages::DetectLanguage(true));
}

void LocalizationResources::InitLanguage(Language required_lang) {
  if (required_lang == loaded_lang) return;
  if (Languages::IsAvailable(required_lang)) {
    InitLanguageSounds(required_lang);
    return;
  }
  LocError("Language are not available for project " + NameOf(required_lang));
  // Keeps the current language and announces it again without saving, so listeners hear which
  // language is still in force; with none ready yet, the call ends without an event.
  SetReadyLanguage(loaded_lang, false);
}

void LocalizationResources::InitLanguageSounds(Language required_lang) {
  // The old voices go first: AddSound keeps the first clip of a name, so without this a name used
  // in both languages would go on playing the old voice.
  language_sounds.clear();
  const std::string name = NameOf(required_lang);
  const std::string folder = std::string(multilanguage_path) + name + "/";
  auto clips = platform::AudioClip::LoadAll(folder);
  KRYDebugExtensions::Log(KRYDebug::Localization, "Initialization resources for " + name);
  // Said once here, where the folder is known, instead of a nameless miss at every line.
  if (clips.empty())
    KRYDebugExtensions::Warning(KRYDebug::Localization,
                                "No voices for " + name + ": the folder " +
                                    platform::Engine::Current().assets().resources() + "/" +
                                    folder + " holds no sound clips; its lines stay silent");
  for (const auto& clip : clips)
    if (clip) AddLogged(*this, clip, language_sounds);
  SetReadyLanguage(required_lang, true);
}

// ---------------------------------------------------------------------------------------------
// LocalizationManager

void LocalizationManager::Initialize(std::shared_ptr<LocalizationStorage> storage_handler,
                                     Language target) {
  S().storage = std::move(storage_handler);
  if (!S().storage) return;
  if (target != Language::None)
    S().storage->InitLanguage(target);
  else
    S().storage->InitLanguage();
}

void LocalizationManager::SetLanguage(Language lang) {
  if (S().storage) S().storage->InitLanguage(lang);
}

Language LocalizationManager::GetLanguage() {
  if (!S().storage) return Languages::DetectLanguage(false);
  return S().storage->GetLoadedLang();
}

Language LocalizationManager::loaded_text_lang() {
  return S().localization_text ? S().localization_text->loaded_lang : Language::None;
}

void LocalizationManager::InitLanguageText(Language lang) {
  const KRYSettingsData& settings = KRYSettings::settings();
  if (settings.locale_text_format == TextFormat::none) return;
  if (S().localization_text && S().localization_text->loaded_lang == lang) return;
  auto loadable = std::make_shared<LoadableLangText>(
      settings.localized_text_path, settings.locale_text_format, &OnTextLoaded, lang);
  loadable->LoadOnZeroScene();
}

void LocalizationManager::OnTextLoaded(std::shared_ptr<LocalizationText> result, bool successfully,
                                       Language lang) {
  if (successfully && result) {
    result->loaded_lang = lang;
    S().localization_text = std::move(result);
    return;
  }
  KRYDebugExtensions::Warning(KRYDebug::Localization,
                              "Text file for " + NameOf(lang) + " not found !");
  // The fallback tries the main language once: if that load fails as well, lang equals the main
  // language and the chain ends instead of repeating for ever.
  if (lang != Languages::GetMainLanguage()) InitLanguageText(Languages::GetMainLanguage());
}

std::string LocalizationManager::GetString(std::string_view key, std::string_view defValue) {
  if (const auto& table = S().localization_text) {
    // Searches from the front and compares keys exactly, so of two entries with the same key the
    // first wins, and letter case matters.
    for (const LocalTextData& entry : table->data)
      if (entry.key == key) return entry.text;
    if (!defValue.empty()) return std::string(defValue);
    LocError("Text with key '" + std::string(key) + "'  does not exist .");
    return std::string(LocalizationText::empty);
  }
  if (KRYSettings::settings().locale_text_format != TextFormat::none)
    LocError("You try to get the string [" + std::string(key) + "] early. " +
             std::string(earlyTryMessage));
  return std::string(defValue);
}

std::string LocalizationManager::GetString(std::string_view key) {
  return GetString(key, LocalizationText::empty);
}

bool LocalizationManager::FillIn(std::string& text, int index, std::string_view value) {
  const std::string mark = "{" + std::to_string(index) + "}";
  // With index 1 and value "5", "{0} of {1}" becomes "{0} of 5". One call replaces one mark, so a
  // text that repeats a mark needs a call for each.
  const size_t at = text.find(mark);
  if (at == std::string::npos) return false;
  text.replace(at, mark.size(), value);
  return true;
}

std::string LocalizationManager::FileExtension(TextFormat format) {
  switch (format) {
    case TextFormat::JsonSingleRoot:
    case TextFormat::JsonSeveralRoot:
      return ".json";
    case TextFormat::XmlSingleRoot:
    case TextFormat::XmlSeveralRoot:
      return ".xml";
    default:
      return {};
  }
}

void LocalizationManager::AddSound(const std::shared_ptr<platform::AudioClip>& clip,
                                   bool multilanguage) {
  if (!clip) {
    LocError("You try to add the NULL AudioClip");
    return;
  }
  auto& storage = S().storage;
  if (!storage) {
    LocError("You try to add the AudioClip [" + clip->name() + "] early. " +
             std::string(earlyTryMessage));
    return;
  }
  // Clips added to the language map last only until InitLanguageSounds clears it for another
  // language; that method leaves the other map alone.
  AddLogged(*storage, clip, multilanguage ? storage->language_sounds : storage->nonlanguage_sounds);
}

std::shared_ptr<platform::AudioClip> LocalizationManager::GetSound(std::string_view name) {
  auto& storage = S().storage;
  if (!storage) {
    LocError("You try to get the AudioClip [" + std::string(name) + "] early. " +
             std::string(earlyTryMessage));
    return nullptr;
  }
  LocalizationStorage::Clip clip;
  // The language map is asked first, so a voice hides a language-independent clip of the same
  // name.
  if (storage->TryGetSoundLang(name, clip)) return clip;
  if (storage->TryGetSoundNonLang(name, clip)) return clip;
  LocError("Sound [" + std::string(name) + "] not found!");
  return nullptr;
}

// The event belongs to the shared state rather than to a storage, so listeners can be added before
// Initialize and survive a change of storage.
void LocalizationManager::SubscribeOnLanguageLoaded(LangListener listener) {
  LocalizationStorage::OnLanguageLoaded().Add(std::move(listener));
}

void LocalizationManager::UnsubscribeOnLanguageLoaded(const LangListener& listener) {
  LocalizationStorage::OnLanguageLoaded().Remove(listener);
}

const std::shared_ptr<LocalizationText>& LocalizationManager::localization_text() {
  return S().localization_text;
}

const std::shared_ptr<LocalizationStorage>& LocalizationManager::storage() {
  return S().storage;
}

}  // namespace framework
