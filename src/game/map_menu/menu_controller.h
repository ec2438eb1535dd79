#pragma once

#include <string>

#include "game/frame/base_controller.h"
#include "platform/core/asset_ref.h"
#include "platform/core/handle.h"
#include "platform/render/sprite.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

// The start menu: the cafe's door with the title, the mascot, music and a greeting. Play opens
// the door, the mascot rolls in, and the game goes on to the map or the cafe.
class MenuController : public BaseController {
  RC_COMPONENT(MenuController)
 public:
  static MenuController* Instance();

  platform::Handle<platform::SpriteRenderer> play_btn_render;
  platform::Handle<platform::SpriteRenderer> door;  // shows door_open_sprite once opened
  platform::AssetRef<platform::Sprite> door_open_sprite;
  platform::Handle<platform::GameObject> tumbo;
  platform::Handle<platform::GameObject> title;
  std::string music = "Music - Menu";
  std::string door_sound = "OpenDoor";
  std::string greeting = "hp-1";
  float tumbo_start_x = -3.f;   // world x the mascot waits at
  float tumbo_door_x = -0.25f;  // world x in the doorway
  bool first = true;

  void Init() override;
  void Release() override;
  void OpenDoor();
  void MoveCharacter(platform::GameObject* character);
  void MoveTumbo() { MoveCharacter(tumbo.Get()); }
  bool door_opening() const { return door_opening_; }

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool door_opening_ = false;
  platform::AssetRef<platform::Sprite> door_closed_sprite_;
  float title_rest_y_ = 0;
  bool title_rest_known_ = false;
};

}  // namespace game
