#include "game/map_menu/menu_controller.h"

#include "game/audio/audio_controller.h"
#include "game/frame/input_manager.h"
#include "game/frame/scene_instance.h"
#include "game/frame/scene_loader.h"
#include "game/map_menu/map_controller.h"
#include "platform/core/scene_file.h"
#include "platform/motion/tween.h"
#include "platform/motion/tween_builders.h"
#include "platform/render/sprite_renderer.h"

namespace game {

MenuController* MenuController::Instance() {
  return LiveInstance<MenuController>();
}

void MenuController::Fields(platform::FieldVisitor& f) {
  BaseController::Fields(f);
  f.Field("play_btn_render", play_btn_render);
  f.Field("door", door);
  f.Field("door_open_sprite", door_open_sprite);
  f.Field("tumbo", tumbo);
  f.Field("title", title);
  f.Field("music", music);
  f.Field("door_sound", door_sound);
  f.Field("greeting", greeting);
  f.Field("tumbo_start_x", tumbo_start_x);
  f.Field("tumbo_door_x", tumbo_door_x);
}

void MenuController::Awake() {
  RegisterInstance(this);
}

void MenuController::OnDestroy() {
  UnregisterInstance(this);
}

void MenuController::Start() {
  Init();
}

void MenuController::Init() {
  if (auto* play = play_btn_render.Get()) play->color.a = 1;
  door_opening_ = false;
  if (auto* d = door.Get()) {
    if (door_closed_sprite_.path().empty()) door_closed_sprite_ = d->sprite;
    d->sprite = door_closed_sprite_;
  }
  if (auto* t = tumbo.Get()) {
    platform::Vec3 p = t->transform().position();
    p.x = tumbo_start_x;
    t->transform().SetPosition(p);
  }
  // The title drops in from above onto the place the scene's layout gave it.
  if (auto* t = title.Get()) {
    platform::Transform& tr = t->transform();
    if (!title_rest_known_) {
      title_rest_y_ = tr.localPosition().y;
      title_rest_known_ = true;
    }
    platform::Vec3 p = tr.localPosition();
    p.y = title_rest_y_ + 6.f;
    tr.SetLocalPosition(p);
    platform::DoLocalMoveY(tr, title_rest_y_, 1.f).SetDelay(1.f).SetEase(platform::Ease::OutBounce);
  }
  if (!music.empty()) AudioController::PlayMusic(music, 0.5f, true);
  if (first && !greeting.empty()) AudioController::PlaySound(greeting, StreamGroup::FX, 1.f);
  first = false;
}

void MenuController::Release() {
  door_opening_ = false;
  framework::AudioControllerBase::Release();
}

void MenuController::OpenDoor() {
  // Stays locked until the next screen's input manager starts.
  if (InputManager* input = InputManager::Instance()) input->LockListener(true);
  const platform::Handle<MenuController> self_handle(this);
  auto open = [self_handle] {
    MenuController* menu = self_handle.Get();
    if (!menu) return;
    if (!menu->door_sound.empty())
      AudioController::PlaySound(menu->door_sound, StreamGroup::FX, 0.4f);
    menu->door_opening_ = true;
    if (auto* d = menu->door.Get(); d && !menu->door_open_sprite.path().empty())
      d->sprite = menu->door_open_sprite;
    platform::Tweens::DelayedCall(
        0.5f,
        [self_handle] {
          if (MenuController* m = self_handle.Get()) m->MoveTumbo();
        },
        false)
        .SetTarget(menu);
  };
  auto* play = play_btn_render.Get();
  if (!play) {
    open();
    return;
  }
  platform::DoFade(play, 0.f, 0.3f).OnComplete(open);
  // The button's icon goes with it.
  for (platform::GameObject* child : play->gameObject()->children())
    if (auto* r = child->GetComponent<platform::SpriteRenderer>()) platform::DoFade(r, 0.f, 0.3f);
}

void MenuController::MoveCharacter(platform::GameObject* character) {
  auto go_on = [] {
    SceneLoader::SwitchToScene(MapController::IsIntro() || MapController::NeedShowCutscene()
                                   ? Scenes::Map
                                   : Scenes::PlayGround);
  };
  if (!character) {
    go_on();
    return;
  }
  platform::DoMoveX(character->transform(), tumbo_door_x, 1.f)
      .SetEase(platform::Ease::Linear)
      .OnComplete([go_on] { platform::Tweens::DelayedCall(0.4f, go_on, false); });
}

}  // namespace game
