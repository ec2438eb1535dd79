#include "game/map_menu/map_controller.h"

#include <string>

#include "framework/runtime/kry_debug.h"
#include "game/audio/audio_controller.h"
#include "game/frame/levels_controller.h"
#include "game/frame/scene_instance.h"
#include "game/frame/scene_loader.h"
#include "game/frame/stored_int.h"
#include "platform/core/prefs.h"
#include "platform/core/scene_file.h"
#include "platform/core/time.h"

namespace game {

namespace {

std::string SkipKey() {
  return MapController::skip_level_key + std::to_string(MapController::CurrentLevel() + 1);
}

}  // namespace

MapController* MapController::Instance() {
  return LiveInstance<MapController>();
}

int MapController::CurrentLevel() {
  if (const LevelsController* levels = LevelsController::Instance()) return levels->current_level;
  const int stored = ReadStoredInt(LevelsController::level_save_key, 0);
  return stored < 0 ? 0 : stored;
}

bool MapController::IsIntro() {
  return ReadStoredInt(intro_key, 1) == 1;
}

bool MapController::NeedShowCutscene() {
  const int level = CurrentLevel();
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

void MapController::Fields(platform::FieldVisitor& f) {
  BaseController::Fields(f);
  f.Field("continue_after", continue_after);
  f.Field("music", music);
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
  if (leaving_ || continue_after <= 0) return;
  shown_for_ += platform::Time::deltaTime();
  if (shown_for_ >= continue_after) GoOn();
}

void MapController::Init() {
  shown_for_ = 0;
  leaving_ = false;
  animating = false;
  if (!music.empty()) AudioController::PlayMusic(music, 0.5f, true);
  framework::KRYDebugExtensions::Log(
      framework::KRYDebug::Game, std::string("Map: ") + (IsIntro() ? "the introduction is due"
                                                         : NeedShowCutscene() ? "the cafe moves on"
                                                                              : "no cutscene due"));
}

void MapController::Release() {
  framework::AudioControllerBase::Release();
}

void MapController::OnClick() {
  GoOn();
}

void MapController::GoOn() {
  if (leaving_) return;
  leaving_ = true;
  // Seeing the map before a move counts as seeing the move; the introduction is over only when
  // the first day ends.
  if (!IsIntro() && NeedShowCutscene()) SkipCutsceneForCurrentLevel();
  SceneLoader::SwitchToScene(Scenes::PlayGround);
}

bool MapControllerTouch::OnTouchDown(platform::Vec2) {
  if (MapController* map = MapController::Instance(); map && !map->IsAnimating()) map->OnClick();
  return true;
}

}  // namespace game
