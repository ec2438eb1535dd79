/*
 * Toggles a sliding panel together with its turning control. Start puts both in the shown
 * position; a click, or Escape while the panel is shown, then calls ShowMenu, which flips
 * sliderShown and starts two tweens towards the new state: the turn inside seq and the slide on
 * its own. isMoving stays set until the callback at the end of seq.
 */
#include "game/map_menu/go_to_game_script.h"

#include "platform/core/scene_file.h"
#include "platform/motion/tween_builders.h"
#include "platform/ui/rect_transform.h"

namespace game {

void GoToGameScript::Fields(platform::FieldVisitor& f) {
  f.Field("Slider", Slider);
  f.Field("Rotator", Rotator);
  f.Field("sliderDeuration", sliderDeuration);
}

void GoToGameScript::Start() {
  sliderShown = true;
  isMoving = false;
  if (platform::RectTransform* r = Rotator.Get()) r->transform().SetLocalEulerAngles({0, 0, 0});
  if (platform::RectTransform* s = Slider.Get()) {
    platform::Vec2 p = s->anchoredPosition();
    p.x = s->sizeDelta().x;
    p.y = 0;
    s->SetAnchoredPosition(p);
  }
}

void GoToGameScript::ShowMenu() {
  // Killing the unfinished sequence also drops its callback, which would otherwise clear isMoving
  // in the middle of the new move.
  if (seq.IsActive() && isMoving) seq.Kill();
  isMoving = true;
  sliderShown = !sliderShown;
  seq = platform::Tweens::CreateSequence();
  if (platform::RectTransform* r = Rotator.Get()) {
    // FastBeyond360 lets 360 count as a full turn instead of the same angle as 0.
    seq.Append(platform::DoLocalRotate(r->transform(), {0, 0, sliderShown ? 360.f : 0.f},
                                       sliderDeuration, platform::RotateMode::FastBeyond360));
  }
  if (platform::RectTransform* s = Slider.Get()) {
    const platform::Handle<platform::RectTransform> slider(s);
    const float to = sliderShown ? s->width() : 0.f;
    // The slide is not part of seq, so it is stopped through its target; otherwise the old and new
    // tweens would both write x.
    platform::Tweens::Kill(s);
    platform::Tweens::To(
        [slider] { return slider.Get() ? slider.Get()->anchoredPosition().x : 0.f; },
        [slider](float x) {
          if (platform::RectTransform* rt = slider.Get())
            rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
        },
        to, sliderDeuration)
        .SetEase(platform::Ease::OutSine)
        .SetSnapping(true)
        .SetTarget(s);
  }
  const platform::Handle<GoToGameScript> self(this);
  seq.AppendCallback([self] {
    if (GoToGameScript* g = self.Get()) g->isMoving = false;
  });
  seq.SetTarget(this);
}

bool GoToGameScript::OnEsc() {
  if (!sliderShown) return false;
  ShowMenu();
  return true;
}

void GoToGameScript::OnPointerClick(platform::PointerEventData&) {
  ShowMenu();
}

}  // namespace game
