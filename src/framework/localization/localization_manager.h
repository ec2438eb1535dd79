#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/localization/localization_text.h"
#include "framework/runtime/delegate.h"
#include "framework/runtime/safe_event.h"
#include "framework/values/language.h"
#include "framework/values/text_format.h"
#include "platform/audio/audio_clip.h"

namespace framework {

// Keeps the sound clips of the ready language and the language-independent ones, and decides
// which language is ready.
class LocalizationStorage {
 public:
  using Clip = std::shared_ptr<platform::AudioClip>;
  // Lower-case clip name to clip.
  using SoundMap = std::unordered_map<std::string, Clip>;

  virtual ~LocalizationStorage() = default;

  // Raised with the language each time one has been made ready (right after its text load
  // has started).
  static SafeEvent<void(Language)>& OnLanguageLoaded();

  SoundMap language_sounds;
  SoundMap nonlanguage_sounds;
  Language loaded_lang = Language::None;

  virtual void InitLanguage() = 0;
  virtual void InitLanguage(Language required_lang) = 0;
  // loaded_lang, or the detected language (unchecked) while none is ready.
  virtual Language GetLoadedLang();
  virtual bool IsLanguageReady();
  virtual bool TryGetSoundLang(std::string_view name, Clip& clip);
  // True with no clip when there are no language-independent clips at all.
  virtual bool TryGetSoundNonLang(std::string_view name, Clip& clip);

  // Makes lang the ready language: starts its text load, stores the choice when save, raises
  // OnLanguageLoaded. None only clears the ready language.
  void SetReadyLanguage(Language lang, bool save);
  // Adds the clip under its lower-case name. Throws std::invalid_argument when the name is
  // already there (the first clip stays).
  void AddSound(const Clip& clip, SoundMap& dictionary);
};

// The storage backed by the application's resources.
class LocalizationResources : public LocalizationStorage {
 public:
  static constexpr const char* multilanguage_path = "Sounds/MultiLanguage/";
  static constexpr const char* nonlanguage_path = "Sounds/NonLanguage/";

  // Loads the language-independent clips.
  LocalizationResources();

  // InitLanguage(Languages::DetectLanguage(true)).
  void InitLanguage() override;
  void InitLanguage(Language required_lang) override;
  // Replaces the language clips with those of lang and makes it ready (saved).
  void InitLanguageSounds(Language required_lang);
};

// The static front of the localized text and sound store. Every lookup is safe before set-up:
// it yields its default.
class LocalizationManager {
 public:
  using LangListener = Delegate<void(Language)>;

  static constexpr std::string_view earlyTryMessage =
      "Resources are still being analyzed. Everything should be ready during the transition "
      "from the initialization scene.";

  // Installs the storage, then makes target ready (or the detected language for None).
  static void Initialize(std::shared_ptr<LocalizationStorage> storage_handler,
                         Language target = Language::None);
  static void SetLanguage(Language lang);
  // The storage's loaded language; the detected language (unchecked) without a storage.
  static Language GetLanguage();
  // The installed table's language; None without a table.
  static Language loaded_text_lang();
  // Starts loading the table of lang unless texts are off or it is installed already.
  static void InitLanguageText(Language lang);

  // The text of key. A missing key gives defValue, or "####" with an error when defValue is
  // empty; before the first table: defValue (with an error when texts are configured).
  static std::string GetString(std::string_view key, std::string_view defValue);
  // Never logs a missing key: yields "####" for it.
  static std::string GetString(std::string_view key);
  // Puts `value` where a table's text holds "{index}" (its first such place: each language
  // orders its words); false when the text holds none.
  static bool FillIn(std::string& text, int index, std::string_view value);
  // ".json", ".xml", or empty for none and Obsolete.
  static std::string FileExtension(TextFormat format);

  static void AddSound(const std::shared_ptr<platform::AudioClip>& clip, bool multilanguage);
  // The current language's clip, else the language-independent one; null when none.
  static std::shared_ptr<platform::AudioClip> GetSound(std::string_view name);

  static void SubscribeOnLanguageLoaded(LangListener listener);
  static void UnsubscribeOnLanguageLoaded(const LangListener& listener);

  static const std::shared_ptr<LocalizationText>& localization_text();
  static const std::shared_ptr<LocalizationStorage>& storage();

  // The text load's result handler: installs a good table; a failed one falls back to the main
  // language. Public so tools and tests can install a table as a load would.
  static void OnTextLoaded(std::shared_ptr<LocalizationText> result, bool successfully,
                           Language lang);
};

}  // namespace framework
