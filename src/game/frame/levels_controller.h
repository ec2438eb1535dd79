#pragma once

#include "game/frame/level.h"
#include "platform/core/object.h"

namespace game {

// The day counter of a scene: reads the stored day index when its object is created.
class LevelsController : public platform::Component {
  RC_COMPONENT(LevelsController)
 public:
  static constexpr const char* level_save_key = "CURRENT_LEVEL";
  static constexpr int levels_per_location = 7;

  static LevelsController* Instance();
  // The index of the day being played (0 for the first): the scene's day counter's, or the
  // stored one when the scene has none.
  static int CurrentDay();
  static int LevelsPerLocation() { return levels_per_location; }

  int current_level = 0;
  int CurrentLevel() const { return current_level; }

  void Init();
  void SaveCurrentLevel();
  void IncreaseLevel();
  void ResetLevels();
  Level GetCurrentLevelParams() const;
  static Level CreateLevel(float min_time, float max_time, float extra_time, int sum);
  void Release() {}

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
