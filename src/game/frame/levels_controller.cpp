/*
 * Keeps the index of the current day, loads and saves it through the player prefs, and derives the
 * day's spawn times and money goal from it. Changes to the index are written back at once; the
 * parameters are computed afresh on each request.
 */
#include "game/frame/levels_controller.h"

#include <algorithm>
#include <string>

#include "framework/runtime/kry_debug.h"
#include "game/frame/scene_instance.h"
#include "game/frame/stored_int.h"
#include "platform/core/prefs.h"

namespace game {

LevelsController* LevelsController::Instance() {
  return LiveInstance<LevelsController>();
}

int LevelsController::CurrentDay() {
  if (const LevelsController* levels = Instance()) return levels->current_level;
  return ReadStoredInt(level_save_key, 0, 0, kMaxDayIndex);
}

void LevelsController::Awake() {
  if (RegisterInstanceUnlessLive(this)) Init();
}

void LevelsController::OnDestroy() {
  UnregisterInstance(this);
}

void LevelsController::Init() {
  // Past the bound a day's goal would overflow.
  current_level = ReadStoredInt(level_save_key, 0, 0, kMaxDayIndex);
}

void LevelsController::SaveCurrentLevel() {
  platform::PlayerPrefs::SetInt(level_save_key, current_level);
}

void LevelsController::IncreaseLevel() {
  // At the bound the index stays put and is merely saved again.
  if (current_level < kMaxDayIndex) current_level += 1;
  SaveCurrentLevel();
}

void LevelsController::ResetLevels() {
  current_level = 0;
  SaveCurrentLevel();
}

Level LevelsController::GetCurrentLevelParams() const {
  const float l = static_cast<float>(current_level);
  // (L + 1) * 0.1 truncated in single precision, as the day table was made.
  const int tens = static_cast<int>(static_cast<float>(current_level + 1) * 0.1f);
  // Index 10 gives times of 6, 12 and 20 and a goal of 10 * (1 + 10) + 35 = 145. The first two
  // times reach their floor at index 20, the third at 35.
  return CreateLevel(std::clamp(8.f - 0.2f * l, 4.f, 8.f), std::clamp(14.f - 0.2f * l, 10.f, 14.f),
                     std::clamp(22.f - 0.2f * l, 15.f, 22.f), current_level * (tens + 10) + 35);
}

Level LevelsController::CreateLevel(float min_time, float max_time, float extra_time, int sum) {
  return Level{min_time, max_time, extra_time, sum};
}

}  // namespace game
