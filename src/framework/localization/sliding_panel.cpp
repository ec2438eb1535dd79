/*
 * Slides a language list in and out and scrolls it to the current language as it opens. Awake
 * finds the parts, Start runs Init to gather the toggles and set the resting pose, and ShowMenu
 * flips sliderShown and starts routines from wherever the panel and arrow are now. An index into
 * children becomes a scroll position through GetScrollPos and ScrollToActive. Callbacks that run
 * after ShowMenu returns hold handles rather than pointers, so they do nothing once their object
 * is gone.
 */
#include "framework/localization/sliding_panel.h"

#include <memory>

#include "framework/localization/lang_toggle.h"
#include "framework/localization/languages.h"
#include "framework/runtime/do_smooth_instruction.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/next_frame_call.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace framework {

namespace {

// Goes depth first, an object before its children, so indices follow the hierarchy order that
// GetScrollPos relies on. An inactive object drops its whole subtree.
void CollectLangToggles(platform::GameObject* go, std::vector<platform::Handle<LangToggle>>& out) {
  if (!go->activeInHierarchy()) return;
  for (LangToggle* t : go->GetComponents<LangToggle>())
    if (t->enabled()) out.emplace_back(t);
  for (platform::GameObject* child : go->children())
    CollectLangToggles(child, out);
}

}  // namespace

void SlidingPanel::Fields(platform::FieldVisitor& f) {
  f.Field("default_hidden", default_hidden);
  f.Field("Rotator", Rotator);
  f.Field("scroller", scroller);
  f.Field("slide_direction", slide_direction);
  f.Field("sliderDeuration", sliderDeuration);
}

void SlidingPanel::Awake() {
  Slider = gameObject()->GetComponent<platform::RectTransform>();
  if (!scroller) scroller = gameObject()->GetComponentInChildren<platform::ScrollRect>(true);
}

void SlidingPanel::Start() {
  Init();
}

void SlidingPanel::Init() {
  // Cleared first, so a second Init does not list the toggles twice.
  children.clear();
  if (scroller) {
    if (platform::RectTransform* content = scroller->content.Get())
      CollectLangToggles(content->gameObject(), children);
  } else {
    KRYDebugExtensions::Warning(KRYDebug::Localization,
                                "SlidingPanel have no ScrollRect in childrens");
  }
  if (Rotator) Rotator->transform().SetLocalEulerAngles({0, 0, 0});
  isMoving = false;
  sliderShown = !default_hidden;
  if (default_hidden && Slider) Slider->transform().SetLocalPosition({0, 0, 0});
}

void SlidingPanel::OnDisable() {
  // Its routines stop with it; a panel shown again must not look busy.
  isMoving = false;
}

// For a 600 by 400 panel and slide_direction {0, -1}, shown gives {0, -400}; hidden gives the
// origin.
platform::Vec2 SlidingPanel::GetSlidingTarget(bool show,
                                              const platform::RectTransform* rect) const {
  if (!show || !rect) return {0, 0};
  const platform::Rect r = rect->rect();
  return {r.width * slide_direction.x, r.height * slide_direction.y};
}

float SlidingPanel::GetScrollPos(int active_item) const {
  const int count = static_cast<int>(children.size());
  // Fewer than two toggles leave no span to divide by. With five, item 1 gives 1 / 4 = 0.25.
  if (count < 2) return 1.f;
  return static_cast<float>(active_item) / static_cast<float>(count - 1);
}

void SlidingPanel::ScrollToActive(float pos) {
  if (!scroller) return;
  // The vertical axis runs the other way, so 0.25 becomes 0.75. A list that scrolls both ways is
  // moved only vertically.
  if (scroller->vertical)
    scroller->SetVerticalNormalizedPosition(1.f - pos);
  else if (scroller->horizontal)
    scroller->SetHorizontalNormalizedPosition(pos);
}

void SlidingPanel::OnStopMove() {
  isMoving = false;
}

void SlidingPanel::StopMoving() {
  StopCoroutine(rotate_);
  StopCoroutine(slide_);
  rotate_ = {};
  slide_ = {};
}

void SlidingPanel::ShowMenu() {
  // The old routines go first, or they would keep writing position and angle against the new ones.
  StopMoving();
  sliderShown = !sliderShown;
  platform::Handle<SlidingPanel> self(this);

  if (sliderShown && !children.empty()) {
    const Language current = Languages::GetLanguage();
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
      const LangToggle* t = children[static_cast<size_t>(i)].Get();
      // A toggle destroyed since Init is skipped, yet the others keep their indices.
      if (!t || t->lang != current) continue;
      // The list's layout settles in this frame; scrolling waits for the next.
      NextFrameCall::Add([self, i] {
        if (SlidingPanel* p = self.Get()) p->ScrollToActive(p->GetScrollPos(i));
      });
      break;
    }
  }

  isMoving = true;
  // Turn and slide both end with this; they share one duration, so either may clear isMoving.
  const auto stop = [self] {
    if (SlidingPanel* p = self.Get()) p->OnStopMove();
  };
  // Real time: the panel also serves settings shown while the game is paused.
  if (Rotator) {
    platform::Handle<platform::RectTransform> rotator = Rotator;
    const platform::Vec3 angles = Rotator->transform().localEulerAngles();
    auto turn = std::make_shared<DoSmoothInstruction>(
        angles.z, sliderShown ? 180.f : 0.f, sliderDeuration, [rotator](float z) {
          if (!rotator) return;
          // Only z is animated; x and y are read afresh at each step.
          platform::Vec3 e = rotator->transform().localEulerAngles();
          e.z = z;
          rotator->transform().SetLocalEulerAngles(e);
        });
    turn->SetUnscaleTime(true).OnComplete(stop);
    rotate_ = StartCoroutine(DoSmoothInstruction::Run(turn));
  }
  if (Slider) {
    platform::Handle<platform::RectTransform> slider = Slider;
    const platform::Vec2 target = GetSlidingTarget(sliderShown, Slider.Get());
    // Starting from the present position lets a reversal halfway continue without a jump.
    auto slide = std::make_shared<DoSmoothInstruction>(Slider->transform().localPosition(),
                                                       platform::Vec3{target.x, target.y, 0},
                                                       sliderDeuration, [slider](platform::Vec3 p) {
                                                         if (slider)
                                                           slider->transform().SetLocalPosition(p);
                                                       });
    slide->SetUnscaleTime(true).OnComplete(stop);
    slide_ = StartCoroutine(DoSmoothInstruction::Run(slide));
  }
}

}  // namespace framework
