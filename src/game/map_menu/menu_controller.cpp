/*
 * Sets up the start menu and plays its exit. Init puts the button, door, character and title in
 * their starting places, starts the music and greets, or says good night at bedtime. OpenDoor,
 * called by the Play action, locks input and runs a timed chain: Play fades, the door opens, and
 * MoveTumbo follows half a second later. MoveCharacter slides a character in and then switches to
 * the map or the round. GoodNight is Play's other outcome and leaves the menu on screen.
 */
#include "game/map_menu/menu_controller.h"

#include "framework/localization/localization_manager.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/audio/audio_controller.h"
#include "game/frame/assists.h"
#include "game/frame/button_controller.h"
#include "game/frame/input_manager.h"
#include "game/frame/scene_instance.h"
#include "game/frame/scene_loader.h"
#include "game/map_menu/map_controller.h"
#include "game/map_menu/unsaved_progress_sign.h"
#include "platform/core/scene_file.h"
#include "platform/motion/animator.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/motion/tween.h"
#include "platform/motion/tween_builders.h"
#include "platform/render/sprite_renderer.h"

namespace game {

namespace {

constexpr const char* kOpening = "Opening";
// Where the title's drop ends, under its anchor.
constexpr float kTitleRestY = 4.2f;
constexpr float kBedtimePlayAlpha = 0.35f;
constexpr const char* kGoodNightLine = "GoodNight";
constexpr std::string_view kGoodNightPicture = "art/menu/good_night";
// From the door's centre.
constexpr platform::Vec3 kGoodNightAt = {0.f, 0.4f, 0.f};
constexpr float kGoodNightScale = 0.6f;
constexpr int kGoodNightOrder = 40;

}  // namespace

MenuController* MenuController::Instance() {
  return LiveInstance<MenuController>();
}

void MenuController::Fields(platform::FieldVisitor& f) {
  BaseController::Fields(f);
  f.Field("play_btn_render", play_btn_render);
  f.Field("door_anim", door_anim);
  f.Field("tumbo", tumbo);
  f.Field("tumbo_blink", tumbo_blink);
  f.Field("body", body);
  f.Field("title", title);
  f.Field("title_tumbo_sprite", title_tumbo_sprite);
  f.Field("fade", fade);
  f.Field("music", music);
  f.Field("first", first);
}

void MenuController::Awake() {
  RegisterInstance(this);
  // The grown-ups learn here when the progress cannot be saved.
  if (!gameObject()->GetComponent<UnsavedProgressSign>()) gameObject()->AddComponent<UnsavedProgressSign>();
}

void MenuController::OnDestroy() {
  // The listener is bound to this object, so it has to be removed before the object goes away.
  if (language_listener_) framework::Languages::UnsubscribeOnLangChange(language_listener_);
  UnregisterInstance(this);
}

// Repeats the greeting when the language changes while the menu is up. Init stores the language it
// started in, so a notice that names the same language stays silent.
void MenuController::OnLanguageReady(framework::Language lang) {
  if (lang == greeted_in_ || first) return;
  greeted_in_ = lang;
  AudioController::PlaySound("hp-1", StreamGroup::FX, 1.f);
}

void MenuController::Start() {
  Init();
}

// Each handle may be empty, and its step is then skipped. The button's state and alpha are set
// explicitly because OpenDoor and GoodNight both change the alpha.
void MenuController::Init() {
  if (platform::SpriteRenderer* play = play_btn_render.Get()) {
    if (auto* button = play->gameObject()->GetComponent<ButtonController>())
      button->EnableButton(true);
    play->color.a = 1;
  }
  if (platform::Animator* door = door_anim.Get()) door->SetBool(kOpening, false);
  if (platform::GameObject* t = tumbo.Get()) {
    platform::Vec3 p = t->transform().position();
    // The starting point of the slide in MoveCharacter, which ends at x -0.25.
    p.x = -3.f;
    t->transform().SetPosition(p);
  }
  if (platform::GameObject* blink = tumbo_blink.Get()) blink->SetActive(false);
  if (platform::SpriteRenderer* t = title.Get()) {
    if (!title_tumbo_sprite.path().empty()) t->sprite = title_tumbo_sprite;
    platform::Transform& tr = t->transform();
    if (framework::SceneLoaderBase::GetPreviousSceneName() ==
        framework::SceneLoaderBase::zero_scene) {
      // The start scene showed the title where the drop ends: it stays, rather than vanish at
      // the cut and drop in again.
      platform::Vec3 p = tr.localPosition();
      p.y = kTitleRestY;
      tr.SetLocalPosition(p);
    } else {
      platform::Vec3 p = tr.position();
      // The starting height is a world position while the drop ends at a local one, so its length
      // depends on the anchor: under an anchor at y 0 the title falls 3.3 units.
      p.y = 7.5f;
      tr.SetPosition(p);
      // Calm motion: the title slides straight down instead of bouncing.
      platform::DoLocalMoveY(tr, kTitleRestY, Assists::CalmMotion() ? 0.6f : 1.f)
          .SetDelay(1.f)
          .SetEase(Assists::CalmMotion() ? platform::Ease::OutQuad : platform::Ease::OutBounce);
    }
  }
  if (!music.empty()) AudioController::PlayMusic(music, 0.5f, true);
  if (platform::SpriteRenderer* f = fade.Get()) f->gameObject()->SetActive(false);
  // Once per loaded menu: a menu scene loaded anew greets again (or says good night).
  if (first) {
    if (Assists::IsBedtime())
      GoodNight();
    else
      AudioController::PlaySound("hp-1", StreamGroup::FX, 1.f);
  }
  // Cleared after the greeting, so a second Init on the same object sets the scene again without
  // speaking.
  first = false;
  greeted_in_ = framework::LocalizationManager::GetLanguage();
  // The guard keeps a repeated Init from subscribing twice, which would leave one listener behind
  // in OnDestroy.
  if (!language_listener_) {
    language_listener_ =
        framework::Languages::LangListener::Bind(this, &MenuController::OnLanguageReady);
    framework::Languages::SubscribeOnLangChange(language_listener_);
  }
}

// Runs from Init at bedtime and again on each press of Play until the bedtime ends, so its steps
// have to bear repeating: the picture is made once, and the line starts over.
void MenuController::GoodNight() {
  // The door stays shut and Play waits: dimmed, it only repeats the good night.
  if (platform::Animator* door = door_anim.Get()) door->SetBool(kOpening, false);
  if (platform::SpriteRenderer* play = play_btn_render.Get()) {
    play->color.a = kBedtimePlayAlpha;
    // The child sprites have an alpha of their own and would stay bright if only the button were
    // dimmed.
    for (platform::GameObject* child : play->gameObject()->children())
      if (auto* r = child->GetComponent<platform::SpriteRenderer>()) r->color.a = kBedtimePlayAlpha;
  }
  ShowGoodNightPicture();
  // Stopped first so that quick presses restart the line instead of laying it over itself.
  AudioController::StopSound(kGoodNightLine);
  AudioController::PlaySound(kGoodNightLine, StreamGroup::VOICE);
  Assists::Emit("play_time", "good_night");
}

void MenuController::ShowGoodNightPicture() {
  // One picture is enough; the handle is empty again after OpenDoor has destroyed it, and a later
  // good night then makes a new one.
  if (good_night_.Get()) return;
  platform::GameObject* go = platform::GameObject::Create("GoodNight", gameObject());
  platform::Vec3 at = kGoodNightAt;
  if (platform::Animator* door = door_anim.Get()) {
    // Hung on the shut door.
    const platform::Vec3 d = door->transform().position();
    // Only x and y follow the door: a door at (2, 1) puts the picture at (2, 1.4), with z left at
    // 0. Without a door the offset itself serves as the position.
    at = {d.x + at.x, d.y + at.y, at.z};
  }
  go->transform().SetPosition(at);
  go->transform().SetLocalScale({kGoodNightScale, kGoodNightScale, 1.f});
  auto* r = go->AddComponent<platform::SpriteRenderer>();
  r->sprite = platform::AssetRef<platform::Sprite>(std::string(kGoodNightPicture));
  r->sortingOrder = kGoodNightOrder;
  good_night_ = go;
}

void MenuController::Release() {
  if (platform::Animator* door = door_anim.Get()) door->SetBool(kOpening, false);
  framework::AudioControllerBase::Release();
}

// Starts the way out of the menu. Each later step hangs on the one before and looks the menu up
// through a Handle, so the chain ends quietly if the menu is destroyed on the way.
void MenuController::OpenDoor() {
  // A grown-up let the child play on: the good night comes off the door.
  if (platform::GameObject* picture = good_night_.Get()) platform::Object::Destroy(picture);
  // Stays locked until the next screen's input manager starts.
  if (InputManager* input = InputManager::Instance()) input->LockListener(true);
  const platform::Handle<MenuController> self(this);
  auto open = [self] {
    MenuController* menu = self.Get();
    if (!menu) return;
    AudioController::PlaySound("OpenDoor", StreamGroup::FX, 0.4f);
    if (platform::Animator* door = menu->door_anim.Get()) door->SetBool(kOpening, true);
    platform::Tweens::DelayedCall(
        0.5f,
        [self] {
          if (MenuController* m = self.Get()) m->MoveTumbo();
        },
        false)
        .SetTarget(menu);
  };
  platform::SpriteRenderer* play = play_btn_render.Get();
  // With no button to fade, the door opens at once; the chain would otherwise never start.
  if (!play) {
    open();
    return;
  }
  platform::DoFade(play, 0.f, 0.3f).OnComplete(open);
  // The button's icon goes with it.
  for (platform::GameObject* child : play->gameObject()->children())
    if (auto* r = child->GetComponent<platform::SpriteRenderer>()) platform::DoFade(r, 0.f, 0.3f);
}

void MenuController::MoveCharacter(platform::GameObject* character, platform::GameObject*) {
  // Captures nothing from the menu, so it can still run after the delay below if the menu is gone.
  // It also checks for the introduction, which the Play action does not do outside the start menu.
  auto go_on = [] {
    SceneLoader::SwitchToScene(MapController::IsIntro() || MapController::NeedShowCutscene()
                                   ? Scenes::Map
                                   : Scenes::PlayGround);
  };
  if (platform::SkeletonAnimation* skeleton = body.Get()) {
    if (auto* state = skeleton->state())
      if (platform::TrackEntry* entry = state->SetAnimation(0, "rollers_intro", false))
        entry->trackTime = 4.f / 3.f;
  }
  // With nobody to slide in, the scene switches at once, so Play still leads on.
  if (!character) {
    go_on();
    return;
  }
  // From Init's x -3 this is 2.75 units in one second at an even speed. With the 0.4 s pause after
  // it, the scene switch comes 1.4 s after the slide begins.
  platform::DoMoveX(character->transform(), -0.25f, 1.f)
      .SetEase(platform::Ease::Linear)
      .OnComplete([go_on] { platform::Tweens::DelayedCall(0.4f, go_on, false); });
}

}  // namespace game
