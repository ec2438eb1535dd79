/*
 * Runs the map's cutscenes as a chain of tweens and coroutines, and answers from stored
 * preferences which cutscene is due. Init reads the day and the stored values, places everything,
 * and half a second later starts the chain: on the introduction the title slides in, then the big
 * character rises and one of three routines speaks its lines and requests the round. The flags
 * intro, outro and character_moved choose the path, and animating keeps taps out while the chain
 * runs. Delayed callbacks hold a Handle to the map, so they do nothing once it is gone.
 */
#include "game/map_menu/map_controller.h"

#include <algorithm>
#include <string>

#include "framework/localization/localization_manager.h"
#include "framework/runtime/kry_debug.h"
#include "game/audio/audio_controller.h"
#include "game/frame/levels_controller.h"
#include "game/frame/scene_instance.h"
#include "game/frame/scene_loader.h"
#include "game/frame/stored_int.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/scene_file.h"
#include "platform/core/time.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/motion/tween_builders.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace game {

namespace {

constexpr platform::Vec3 kUp{0, 1, 0};
constexpr platform::Vec3 kRight{1, 0, 0};
constexpr float kMoveWaitLimit = 10.f;  // seconds
constexpr float kAfterMoveHold = 0.6f;  // seconds at the new cafe before the fade

// Keys are numbered by the coming day: with CurrentDay() at 7 the key is Skip_level_8. Reading and
// writing both build the key here, so they agree as long as the day counter has not moved in
// between.
std::string SkipKey() {
  return MapController::skip_level_key + std::to_string(LevelsController::CurrentDay() + 1);
}

}  // namespace

MapController* MapController::Instance() {
  return LiveInstance<MapController>();
}

// The character moves on only after a cafe's days are over, so the result trails plain division by
// one cafe. With seven levels per location, levels 0 to 13 give 0, 14 gives 1 and 21 gives 2. The
// first case keeps levels below seven from giving -1.
int MapController::LocationForLevel(int level) {
  const int per = LevelsController::levels_per_location;
  return level < per ? 0 : level / per - 1;
}

// Plain division, without the step back that LocationForLevel takes: with seven levels per
// location, day 6 gives 0, day 7 gives 1 and day 14 gives 2. Negative days count as day 0.
int MapController::CafeForDay(int day) {
  return std::max(0, day) / LevelsController::levels_per_location;
}

// A value that was never stored reads as 1, so the introduction is due until SkipIntro writes 0.
bool MapController::IsIntro() {
  return ReadStoredInt(intro_key, 1) == 1;
}

// Day 0 is excluded by hand because its remainder is 0 as well. With seven levels per location,
// days 7, 14 and 21 qualify until that day's move is acknowledged. Once the farewell is stored as
// seen, the answer is false on every day, so no more moves are asked for.
bool MapController::NeedShowCutscene() {
  const int level = LevelsController::CurrentDay();
  return level > 0 && level % LevelsController::levels_per_location == 0 &&
         ReadStoredInt(outro_key, 1) == 1 && IsCurrentLevelCutsceneSkiped();
}

bool MapController::IsCurrentLevelCutsceneSkiped() {
  return ReadStoredInt(SkipKey(), 0) == 0;
}

void MapController::SkipIntro() {
  platform::PlayerPrefs::SetInt(intro_key, 0);
}

void MapController::SkipOutro() {
  platform::PlayerPrefs::SetInt(outro_key, 0);
}

void MapController::SkipCutsceneForCurrentLevel() {
  platform::PlayerPrefs::SetInt(SkipKey(), 1);
}

// Only set-up data is visited. The run state (location number, intro, outro, character_moved,
// animating) is left out because Init works it out anew from the stored values.
void MapController::Fields(platform::FieldVisitor& f) {
  BaseController::Fields(f);
  f.Field("cafe_icons", cafe_icons);
  f.Field("character_icon", character_icon);
  f.Field("tumbos_character_sprite", tumbos_character_sprite);
  f.Field("character_big", character_big);
  f.Field("tumboSkeleton", tumboSkeleton);
  f.Field("eyes", eyes);
  f.Field("map_title", map_title);
  f.Field("text_group", text_group);
  f.Field("tap_to_continue", tap_to_continue);
  f.Field("character_text", character_text);
  f.Field("music", music);
  f.Field("title_text", title_text);
  f.Field("title_text_width", title_text_width);
  f.Field("character_movespeed", character_movespeed);
  f.Field("map_title_pos", map_title_pos);
  f.Field("character_big_pos", character_big_pos);
  f.Field("map_title_dy", map_title_dy);
  f.Field("character_big_dy", character_big_dy);
}

void MapController::Awake() {
  RegisterInstanceUnlessLive(this);
}

void MapController::OnDestroy() {
  UnregisterInstance(this);
}

void MapController::Start() {
  Init();
}

void MapController::Update() {
  Process();
}

// Gives null for an index outside the list as well as for an empty handle, so callers can ask for
// the cafe after the last one and take null to mean there is none.
platform::SpriteRenderer* MapController::Icon(int index) const {
  if (index < 0 || index >= static_cast<int>(cafe_icons.size())) return nullptr;
  return cafe_icons[index].Get();
}

// The default -1 stands for the current location. The character stands 0.8 units to the left of
// the icon: an icon at x = 2 puts it at 1.2. When there is no such icon, its present position is
// returned, so placing it there moves nothing.
platform::Vec3 MapController::GetCharacterPosition(int location_number) const {
  if (location_number == -1) location_number = current_location_number;
  if (const platform::SpriteRenderer* icon = Icon(location_number))
    return icon->transform().position() - kRight * 0.8f;
  if (const platform::SpriteRenderer* c = character_icon.Get()) return c->transform().position();
  return {};
}

// Without a character icon nothing is set up and no cutscene starts.
void MapController::Init() {
  platform::SpriteRenderer* icon = character_icon.Get();
  if (!icon) return;
  if (!tumbos_character_sprite.path().empty()) icon->sprite = tumbos_character_sprite;
  // Once the farewell has been seen the character stays at the last cafe, however many more
  // days are won without the farewell being tapped away.
  const int last = std::max(0, static_cast<int>(cafe_icons.size()) - 1);
  // With five icons, day 42 would give location 5, past the last index, and is held at 4. An empty
  // icon list gives 0.
  current_location_number = std::min(LocationForLevel(LevelsController::CurrentDay()), last);
  // The default argument reads current_location_number, so the number has to be set before this
  // line.
  icon->transform().SetPosition(GetCharacterPosition());

  if (platform::SkeletonAnimation* big = tumboSkeleton.Get()) {
    if (auto* state = big->state()) state->SetAnimation(0, "Idle", true);
    if (auto* skeleton = big->skeleton()) {
      // The constraint is switched off after the pose reset, so the reset cannot undo it.
      skeleton->SetToSetupPose();
      skeleton->SetConstraintEnabled(eyes, false);
    }
  }

  intro = IsIntro();
  intro_1 = intro_2 = character_moved = false;
  // The farewell belongs to the last icon and stays due until its stored value is 0. With five
  // icons and seven levels per location that is location 4, first reached on day 35.
  outro = static_cast<int>(cafe_icons.size()) == current_location_number + 1 &&
          ReadStoredInt(outro_key, 1) == 1;
  animating = false;
  if (!music.empty()) AudioController::PlayMusic(music, 0.5f, true);
  if (platform::TextMesh* words = title_text.Get(); words && title_text_width > 0) {
    // The letters shrink by the ratio of the two widths: a limit of 4 and a measured width of 5
    // give a factor of 0.8. Narrower words keep their size, and a limit of 0 turns the fitting
    // off.
    const float width = words->localSize().x;
    if (width > title_text_width) words->characterSize *= title_text_width / width;
  }
  framework::KRYDebugExtensions::Log(framework::KRYDebug::Game,
                                     "Map: cafe " + std::to_string(current_location_number) +
                                         (intro   ? ", the introduction"
                                          : outro ? ", the farewell"
                                                  : ", the move"));
  // Needs intro and current_location_number from above, and has to run before the delayed start
  // below, whose tweens set out from the places given here.
  PrepareItems();

  const platform::Handle<MapController> self(this);
  platform::Tweens::DelayedCall(
      0.5f,
      [self] {
        MapController* map = self.Get();
        if (!map) return;
        if (map->intro)
          map->ShowIntro();
        else
          map->ShowCharacter();
      },
      true)
      .SetTarget(this);
}

void MapController::PrepareItems() {
  // On the introduction all icons start invisible. Otherwise the cafes reached so far stay
  // visible: at location 2, icons 0 to 2 are shown and those from 3 on are hidden until a move
  // fades the next one in.
  const int first_hidden = intro ? 0 : current_location_number + 1;
  for (int i = first_hidden; i < static_cast<int>(cafe_icons.size()); ++i)
    HideRender(cafe_icons[i].Get());
  if (platform::GameObject* title = map_title.Get()) {
    // With the default fields the introduction starts the title at y 6.2 (4.2 + 2) for ShowIntro
    // to slide down. Other visits skip ShowIntro, so the title is put at its rest place directly.
    title->transform().SetLocalPosition(intro ? map_title_pos + kUp * map_title_dy : map_title_pos);
  }
  if (intro) HideRender(character_icon.Get());
  if (auto* g = text_group.Get()) g->alpha = 0;
  if (auto* g = tap_to_continue.Get()) g->alpha = 0;
  // The default offset is negative: the character starts at y -12.8 (-6.8 - 6), and ShowCharacter
  // raises it from there.
  if (platform::GameObject* big = character_big.Get())
    big->transform().SetLocalPosition(character_big_pos + kUp * character_big_dy);
}

// Slides the title to its rest place, then sets intro_1 and goes on to ShowCharacter. Without a
// title the same step runs at once, so the chain does not stall.
void MapController::ShowIntro() {
  animating = true;
  AudioController::PlaySound("fade_sound", StreamGroup::FX, 0.4f);
  const platform::Handle<MapController> self(this);
  auto arrived = [self] {
    if (MapController* map = self.Get()) {
      map->intro_1 = true;
      map->ShowCharacter();
    }
  };
  platform::GameObject* title = map_title.Get();
  if (!title) {
    arrived();
    return;
  }
  platform::DoLocalMove(title->transform(), map_title_pos, 0.5f)
      .SetEase(platform::Ease::OutQuad)
      .OnComplete(arrived);
}

void MapController::ShowCharacter() {
  animating = true;
  AudioController::PlaySound("fade_sound", StreamGroup::FX, 0.4f);
  const platform::Handle<MapController> self(this);
  auto arrived = [self] {
    MapController* map = self.Get();
    if (!map) return;
    // The introduction is tested first because outro can be true along with it: with a single cafe
    // icon, location 0 is already the last one on the first visit.
    if (map->intro)
      map->StartCoroutine(map->IntorCutscene());
    else if (map->outro)
      map->StartCoroutine(map->OutroCutscene());
    else
      map->StartCoroutine(map->NextLocation());
  };
  platform::GameObject* big = character_big.Get();
  if (!big) {
    arrived();
    return;
  }
  platform::DoLocalMove(big->transform(), character_big_pos, 0.75f)
      .SetEase(platform::Ease::OutQuad)
      .OnComplete(arrived);
}

// The slide and the text's fade both last 0.75 s. The callback hangs on the fade, or on a timer of
// the same length when there is no text group, so it comes at the same moment either way.
void MapController::HideCharacter(std::function<void()> callback) {
  animating = true;
  AudioController::PlaySound("fade_sound", StreamGroup::FX, 0.4f);
  const platform::Handle<MapController> self(this);
  auto hidden = [self, callback] {
    MapController* map = self.Get();
    if (!map) return;
    // Cleared before the callback, not after it: ShowIntroCafe and MoveCharacterToNextLocation set
    // the flag again for their own motion, and a later clear would let taps in during it.
    map->animating = false;
    if (callback) callback();
  };
  if (platform::GameObject* big = character_big.Get()) {
    platform::DoLocalMove(big->transform(), character_big_pos + kUp * character_big_dy, 0.75f)
        .SetEase(platform::Ease::OutQuad);
  }
  if (auto* group = text_group.Get()) {
    platform::DoFade(group, 0.f, 0.75f).OnComplete(hidden);
  } else {
    platform::Tweens::DelayedCall(0.75f, hidden, false).SetTarget(this);
  }
}

void MapController::ShowIntroCafe() {
  animating = true;
  AudioController::PlaySound("fade_icon", StreamGroup::FX, 0.4f);
  platform::SpriteRenderer* icon = Icon(current_location_number);
  if (!icon) return;
  ShowRender(icon).SetDelay(0.2f).OnComplete(
      [] { AudioController::PlaySound("fade_icon", StreamGroup::FX, 0.4f); });
}

// Fades the next cafe's icon in and starts the walk when that is done. At the last cafe nothing
// walks and character_moved stays false, so NextLocation checks for a next icon before it waits.
void MapController::MoveCharacterToNextLocation() {
  animating = true;
  AudioController::PlaySound("fade_icon", StreamGroup::FX, 0.4f);
  platform::SpriteRenderer* next = Icon(current_location_number + 1);
  if (!next) return;  // already at the last cafe
  const platform::Handle<MapController> self(this);
  auto walk = [self] {
    MapController* map = self.Get();
    platform::SpriteRenderer* icon = map ? map->character_icon.Get() : nullptr;
    if (!icon) return;
    const platform::Vec3 target = map->GetCharacterPosition(map->current_location_number + 1);
    // A speed of zero or less falls back to 3 units per second, which keeps the division below
    // valid; a walk of 6 units then takes 2 seconds.
    const float speed = map->character_movespeed > 0 ? map->character_movespeed : 3.f;
    const float duration = (target - icon->transform().position()).Magnitude() / speed;
    AudioController::PlaySound("fade_icon", StreamGroup::FX, 0.4f, true);
    platform::DoMove(icon->transform(), target, duration).OnComplete([self] {
      MapController* m = self.Get();
      if (!m) return;
      // NextLocation polls this flag. The location number rises only on arrival, so until then the
      // next cafe is still the current number plus one.
      m->character_moved = true;
      m->current_location_number += 1;
      AudioController::Release(StreamGroup::FX);
    });
  };
  ShowRender(next).OnComplete(walk);
}

// Only the alpha changes and the renderer stays enabled, so ShowRender can fade it back in.
void MapController::HideRender(platform::SpriteRenderer* render) {
  if (render) render->color.a = 0;
}

// Takes no care of null, unlike HideRender; the callers check the icon first.
platform::Tween MapController::ShowRender(platform::SpriteRenderer* render) {
  return platform::DoFade(render, 1.f, 0.5f);
}

void MapController::EnableTapToContinue(bool enable) {
  if (auto* group = tap_to_continue.Get()) platform::DoFade(group, enable ? 1.f : 0.f, 0.5f);
}

// Talking runs on track 1 over the idle loop that Init put on track 0. StopTalking can therefore
// empty track 1 over 0.2 s and leave the idle playing.
void MapController::StartTalking() {
  if (platform::SkeletonAnimation* big = tumboSkeleton.Get())
    if (auto* state = big->state()) state->SetAnimation(1, "talk_without_body", true);
  // The line's words beside the speaker, for the grown-up reading along.
  if (auto* group = text_group.Get()) platform::DoFade(group, 1.f, 0.3f);
}

void MapController::StopTalking() {
  if (platform::SkeletonAnimation* big = tumboSkeleton.Get())
    if (auto* state = big->state()) state->SetEmptyAnimation(1, 0.2f);
}

float MapController::SayLine(const std::string& name) {
  // The bubble shows what is being said, for a grown-up reading along.
  if (platform::Text* text = character_text.Get()) {
    // The line "hp-2" is looked up as "voice_hp-2". When there is no such text, the bubble keeps
    // the words it had, at first those from BeginCutscene.
    const std::string said = framework::LocalizationManager::GetString("voice_" + name, "");
    if (!said.empty()) text->text = said;
  }
  const float left = AudioController::PlaySound(name, StreamGroup::FX);
  return left > 0 ? left : 0.1f;
}

void MapController::Notify(const char* event, const char* kind, int location) {
  if (auto& events = platform::Events(); events.Listening<CutsceneEvent>())
    events.Emit(CutsceneEvent{event, kind, location});
}

void MapController::GoToRound() {
  SceneLoader::SwitchToScene(Scenes::PlayGround);
}

// Wraps a member function as HideCharacter's callback, reaching the map through a Handle because
// the call comes 0.75 s later.
void MapController::HideCharacterThen(void (MapController::*then)()) {
  const platform::Handle<MapController> self(this);
  HideCharacter([self, then] {
    if (MapController* map = self.Get()) (map->*then)();
  });
}

// The routines keep the returned location for their end event, because the walk raises
// current_location_number in between and start and end have to name the same cafe.
int MapController::BeginCutscene(const char* kind, const char* line_key) {
  Notify("start", kind, current_location_number);
  if (platform::Text* text = character_text.Get())
    text->text = framework::LocalizationManager::GetString(line_key, "");
  StartTalking();
  return current_location_number;
}

platform::Routine MapController::IntorCutscene() {
  const int at = BeginCutscene("intro", "map_line_intro");
  co_yield platform::WaitForSeconds{SayLine("hp-2")};
  co_yield platform::WaitForSeconds{SayLine("hp-3")};
  StopTalking();
  co_yield platform::WaitForSeconds{0.5f};
  // The round is requested right after the exit begins; this path does not wait for the callback,
  // as NextLocation does for its walk.
  HideCharacterThen(&MapController::ShowIntroCafe);
  intro_2 = true;
  Notify("end", "intro", at);
  GoToRound();
}

platform::Routine MapController::NextLocation() {
  const int at = BeginCutscene("move", "map_line_move");
  co_yield platform::WaitForSeconds{
      SayLine(platform::Random::Range(0, 2) == 0 ? "hp-19" : "hp-20")};
  co_yield platform::WaitForSeconds{SayLine("hp-22")};
  StopTalking();
  HideCharacterThen(&MapController::MoveCharacterToNextLocation);
  // The round loads in a moment here, so the switch waits for the walk to the next cafe (the
  // point of the cutscene), with a limit should it never end.
  const bool walks = Icon(current_location_number + 1) != nullptr;
  // The test for a next icon was made before the walk could raise the location number, since
  // HideCharacter's callback comes 0.75 s later. At the last cafe it is false and both waits are
  // skipped.
  for (float waited = 0; walks && !character_moved && waited < kMoveWaitLimit;
       waited += platform::Time::deltaTime())
    co_yield platform::NextFrame{};
  if (walks) co_yield platform::WaitForSeconds{kAfterMoveHold};
  // Seen to its end is acknowledged: no tap can reach the map before the day's scene takes
  // over, and without this a retried day would move the cafe again.
  SkipCutsceneForCurrentLevel();
  Notify("end", "move", at);
  GoToRound();
}

platform::Routine MapController::OutroCutscene() {
  const int at = BeginCutscene("farewell", "map_line_farewell");
  co_yield platform::WaitForSeconds{SayLine("hp-23")};
  co_yield platform::WaitForSeconds{SayLine("hp-24")};
  StopTalking();
  // Taps are let in again from here. One that arrives before the round takes over only stores the
  // same 0 and asks for the round again.
  animating = false;
  // Seen to its end is acknowledged, as the move is: the goodbye is said once.
  SkipOutro();
  Notify("end", "farewell", at);
  GoToRound();
}

void MapController::Release() {
  if (platform::SpriteRenderer* icon = character_icon.Get())
    platform::Tweens::Kill(&icon->transform());
  framework::AudioControllerBase::Release();
}

// Does not look at animating itself; MapControllerTouch does that before calling. On a move, a tap
// counts only after character_moved is set, so the move is not acknowledged before the walk has
// ended.
void MapController::OnClick() {
  EnableTapToContinue(false);
  if (!intro) {
    if (outro) {
      SkipOutro();
      GoToRound();
    } else if (character_moved) {
      SkipCutsceneForCurrentLevel();
      GoToRound();
    }
    return;
  }
  if (intro_2) {
    GoToRound();
  } else if (intro_1) {
    HideCharacterThen(&MapController::ShowIntroCafe);
    intro_2 = true;
  }
}

// The result is true for ignored taps as well.
bool MapControllerTouch::OnTouchDown(platform::Vec2) {
  if (MapController* map = MapController::Instance(); map && !map->IsAnimating()) map->OnClick();
  return true;
}

}  // namespace game
