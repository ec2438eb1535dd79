#pragma once

#include "framework/panels/button_click_handler.h"
#include "framework/panels/ordered_views_manager.h"
#include "framework/runtime/safe_event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene_file.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace framework {

// The pieces of the rate-me dialogue. They only raise static events; RateMeModule decides.

// One star of the row. Pressing it lights it and every star to its left.
class StarScript : public platform::Component, public platform::IPointerDownHandler {
  RC_COMPONENT(StarScript)
 public:
  static constexpr float kUnlitAlpha = 0.39215687f;

  bool positive = false;  // whether this star means a positive rating
  platform::Handle<platform::Image> image;

  // (positive, the pressed star's world x)
  static SafeEvent<void(bool, float)>& OnStarClicked();

  void Fields(platform::FieldVisitor& f) override;
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void CheckIfActive(bool positive, float x);
  void SetActive(bool active);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Sends the rating. Without `ignoreStars` it waits, still and greyed, for a star.
class RateButtonScript : public ButtonClickHandler {
  RC_COMPONENT(RateButtonScript)
 public:
  bool ignoreStars = false;
  // An attention bounce while the button can be pressed; none: no animation.
  platform::Handle<platform::RectTransform> animated;

  static SafeEvent<void()>& OnRateClicked();

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnButtonClick() override;

 private:
  void OnAnyStar(bool positive, float x);
  void SetAnimation(bool on);
  platform::Routine Bounce();

  platform::RoutineHandle bounce_;
};

// Closes the dialogue; with nobody listening it leaves for the loader's first scene.
class CloseButton : public ButtonClickHandler {
  RC_COMPONENT(CloseButton)
 public:
  static SafeEvent<void()>& OnClose();

 protected:
  void OnButtonClick() override;
};

// The dialogue's root: fades its background in, plays the spoken prompt and takes its place
// among the ordered views.
class PanelScript : public platform::Component, public IOrderedView {
  RC_COMPONENT(PanelScript)
 public:
  float target_alpha = 0.39215687f;
  int order = 0;
  platform::Handle<platform::Image> background;
  // Scaled to 0 while another view covers the dialogue; none: this object's own transform.
  platform::Handle<platform::RectTransform> panel;

  void Fields(platform::FieldVisitor& f) override;
  void OnVisibilityChanged(bool visible) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// The prompt text in the player's language.
class TextScript : public platform::Component {
  RC_COMPONENT(TextScript)
 public:
  platform::Handle<platform::Text> label;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
};

void RegisterRateMeComponents();

}  // namespace framework
