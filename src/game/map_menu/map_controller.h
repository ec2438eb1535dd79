#pragma once

#include <string>

#include "game/frame/base_controller.h"
#include "game/frame/input_base.h"

namespace game {

// The map screen's controller. Its stored-value queries read only stored preferences and the
// day counter, so every screen may ask them, with or without a map in its scene.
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
  // The day index of the scene's day counter, or the stored one when the scene has none.
  static int CurrentLevel();

  // Until the map with its cutscenes exists, the screen shows its picture and goes on to the
  // cafe on a tap or after this many seconds.
  float continue_after = 4.f;
  std::string music;
  bool animating = false;
  bool IsAnimating() const { return animating; }

  void Init() override;
  void Process() override {}
  void Release() override;
  void OnClick();

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void GoOn();
  float shown_for_ = 0;
  bool leaving_ = false;
};

// A tap anywhere on the map.
class MapControllerTouch : public InputBase {
  RC_COMPONENT(MapControllerTouch)
 public:
  bool OnTouchDown(platform::Vec2 point) override;
};

}  // namespace game
