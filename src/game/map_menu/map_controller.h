#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/frame/base_controller.h"
#include "game/frame/input_base.h"
#include "platform/core/asset_ref.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/motion/tween.h"
#include "platform/render/sprite.h"

namespace platform {
class CanvasGroup;
class SkeletonAnimation;
class SpriteRenderer;
class Text;
class TextMesh;
}  // namespace platform

namespace game {

// The map of the cafe's journey with its voiced cutscenes: the introduction on the first visit,
// the move to the next cafe after every seventh day, and the farewell at the last cafe. Its
// stored-value queries read only stored preferences and the day counter, so every screen may
// ask them, with or without a map in its scene.
class MapController : public BaseController {
  RC_COMPONENT(MapController)
 public:
  static MapController* Instance();

  static constexpr const char* intro_key = "Intro";
  static constexpr const char* outro_key = "Outro";
  static constexpr const char* skip_level_key = "Skip_level_";

  static bool IsIntro();
  static bool NeedShowCutscene();
  // True while the move cutscene before the coming day has not been acknowledged.
  static bool IsCurrentLevelCutsceneSkiped();
  static void SkipIntro();
  static void SkipOutro();
  static void SkipCutsceneForCurrentLevel();
  // The cafe the character stands at on `level`, unbounded by the map's number of cafes.
  static int LocationForLevel(int level);
  // The cafe `day` is played at, unbounded as well: the seventh day's move is played at the
  // cafe its cutscene walks to, so from there on it is one past the character's rest place.
  static int CafeForDay(int day);

  std::vector<platform::Handle<platform::SpriteRenderer>> cafe_icons;
  platform::Handle<platform::SpriteRenderer> character_icon;
  platform::AssetRef<platform::Sprite> tumbos_character_sprite;
  platform::Handle<platform::GameObject> character_big;
  platform::Handle<platform::SkeletonAnimation> tumboSkeleton;
  std::string eyes = "eyes";  // the skeleton's eye-follow constraint
  platform::Handle<platform::GameObject> map_title;
  platform::Handle<platform::CanvasGroup> text_group;
  platform::Handle<platform::CanvasGroup> tap_to_continue;
  platform::Handle<platform::Text> character_text;
  std::string music = "Music - Map";
  // The title's words shrink to this width (world units) when a language needs more room.
  platform::Handle<platform::TextMesh> title_text;
  float title_text_width = 0;

  int current_location_number = 0;
  float character_movespeed = 3.f;
  bool character_moved = false;
  bool intro = false, intro_1 = false, intro_2 = false, outro = false;
  bool animating = false;
  // Rest places of the title and the big character, in their parents' space, so that an
  // aligned parent can pin them to a screen edge; the offsets go along the world up axis.
  platform::Vec3 map_title_pos{-4.3f, 4.2f, 0};
  platform::Vec3 character_big_pos{-4.0f, -6.8f, 0};
  float map_title_dy = 2.f;
  float character_big_dy = -6.f;

  bool IsAnimating() const { return animating; }
  platform::Vec3 GetCharacterPosition(int location_number = -1) const;

  void Init() override;
  void Process() override {}
  void Release() override;

  void PrepareItems();
  void ShowIntro();
  void ShowCharacter();
  void ShowOutro() { ShowCharacter(); }
  void HideCharacter(std::function<void()> callback = {});
  void ShowIntroCafe();
  void MoveCharacterToNextLocation();
  void HideRender(platform::SpriteRenderer* render);
  platform::Tween ShowRender(platform::SpriteRenderer* render);
  void EnableTapToContinue(bool enable);
  void OnClick();

  platform::Routine IntorCutscene();
  platform::Routine OutroCutscene();
  platform::Routine NextLocation();

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::SpriteRenderer* Icon(int index) const;
  void StartTalking();
  void StopTalking();
  // Plays a line and gives the seconds to wait for it (0.1 when it could not start).
  float SayLine(const std::string& name);
  void Notify(const char* event, const char* kind, int location);
  // Announces the cutscene, shows its words and starts the talk; gives the cafe it starts at.
  int BeginCutscene(const char* kind, const char* line_key);
  void HideCharacterThen(void (MapController::*then)());
  void GoToRound();
};

// When a cutscene starts and ends: "start"/"end", "intro"/"move"/"farewell", and the cafe the
// character stood at when it started.
struct CutsceneEvent {
  const char* event;
  const char* kind;
  int location;
};

// A tap anywhere on the map; ignored while the map animates.
class MapControllerTouch : public InputBase {
  RC_COMPONENT(MapControllerTouch)
 public:
  bool OnTouchDown(platform::Vec2 point) override;
};

}  // namespace game
