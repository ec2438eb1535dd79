#pragma once

#include <string>

#include "framework/localization/languages.h"
#include "game/frame/base_controller.h"
#include "platform/core/asset_ref.h"
#include "platform/core/handle.h"
#include "platform/render/sprite.h"

namespace platform {
class Animator;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace platform

namespace game {

// The start menu: the cafe's door with the title, Tumbo on his skates, music and a greeting.
// Play opens the door, Tumbo rolls in, and the game goes on to the map or the cafe.
class MenuController : public BaseController {
  RC_COMPONENT(MenuController)
 public:
  static MenuController* Instance();

  platform::Handle<platform::SpriteRenderer> play_btn_render;
  platform::Handle<platform::Animator> door_anim;  // bool parameter "Opening"
  platform::Handle<platform::GameObject> tumbo;
  platform::Handle<platform::GameObject> tumbo_blink;
  platform::Handle<platform::SkeletonAnimation> body;
  platform::Handle<platform::SpriteRenderer> title;
  platform::AssetRef<platform::Sprite> title_tumbo_sprite;
  platform::Handle<platform::SpriteRenderer> fade;
  std::string music = "Music - Menu";
  bool first = true;  // the greeting is still to be played by this menu

  void Init() override;
  void Release() override;
  void OpenDoor();
  // Play time is up for today: Tumbo says good night instead of going in.
  void GoodNight();
  void MoveCharacter(platform::GameObject* character, platform::GameObject* character_blink);
  void MoveTumbo() { MoveCharacter(tumbo.Get(), tumbo_blink.Get()); }

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // A child who taps a flag hears the greeting in the new language as soon as it is ready.
  void OnLanguageReady(framework::Language lang);
  void ShowGoodNightPicture();
  framework::Language greeted_in_ = framework::Language::None;
  platform::Handle<platform::GameObject> good_night_;
  framework::Languages::LangListener language_listener_;
};

}  // namespace game
