#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/values/language.h"
#include "platform/core/asset_ref.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"
#include "platform/render/sprite.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace framework {

// The language button: its image shows the current language's flag and an optional label its
// caption, both following every switch. Hides the language settings when only one language
// is offered.
class LangButton : public platform::Component {
  RC_COMPONENT(LangButton)
 public:
  // Flags, each named exactly like a language ("Flags/English").
  std::vector<platform::AssetRef<platform::Sprite>> lang_array;
  // Language to index in lang_array, in the order the flags first appear.
  std::vector<std::pair<Language, int>> lang_icons;
  platform::Handle<platform::Image> img;
  platform::Handle<platform::Text> language_text;
  platform::Handle<platform::GameObject> parentSettings;
  // Where SpawnToggles builds one copy of toggle_prefab per flag.
  platform::Handle<platform::GameObject> toggles_parrent;
  platform::Handle<platform::GameObject> toggle_prefab;

  // The argument type lets it listen to language switches.
  void SetSprite(Language lang);
  // Empty when lang has no flag (logged).
  platform::AssetRef<platform::Sprite> GetLangSprite(Language lang);
  platform::Image* GetButtonImage() const { return img.Get(); }
  static std::string GetLangText(Language lang);
  void ParseIcons();
  // Authoring: rebuilds the toggles under toggles_parrent from the flags.
  void SpawnToggles();

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool subscribed_ = false;
};

}  // namespace framework
