#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene_file.h"

namespace platform {
class RectTransform;
class ScrollRect;
}  // namespace platform

namespace framework {

class LangToggle;

// The language list that slides out of its hiding place and back with every ShowMenu, turning
// an optional arrow with it, and scrolls to the current language when it opens. Hidden, it sits
// at its parent's origin; shown, it has moved by its own size times slide_direction.
class SlidingPanel : public platform::Component {
  RC_COMPONENT(SlidingPanel)
 public:
  bool default_hidden = true;
  bool sliderShown = false;
  bool isMoving = false;
  platform::Handle<platform::RectTransform> Slider;
  platform::Handle<platform::RectTransform> Rotator;
  platform::Handle<platform::ScrollRect> scroller;
  platform::Vec2 slide_direction;
  float sliderDeuration = 0.5f;
  std::vector<platform::Handle<LangToggle>> children;

  virtual void Init();
  // Opens a closed panel and closes an open one; during a movement, turns it around.
  void ShowMenu();
  platform::Vec2 GetSlidingTarget(bool show, const platform::RectTransform* rect) const;
  // The list position (0 first, 1 last) of the toggle at active_item.
  float GetScrollPos(int active_item) const;
  void ScrollToActive(float pos);
  void OnStopMove();

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void StopMoving();

  platform::RoutineHandle rotate_;
  platform::RoutineHandle slide_;
};

}  // namespace framework
