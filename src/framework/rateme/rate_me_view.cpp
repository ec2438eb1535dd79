/*
 * Turns presses in the rating dialogue into three shared events, star, rate and close, and keeps
 * the widgets' look in step with them. A star press reaches the enabled stars, which relight by
 * comparing positions, and a rate button that waits for a star, which then unlocks. Listeners are
 * added in OnEnable and removed in OnDisable, so a hidden widget doesn't react. The panel starts
 * its fade and the spoken prompt when enabled, and hides by scaling while another view covers it.
 */
#include "framework/rateme/rate_me_view.h"

#include <cmath>
#include <memory>

#include "framework/rateme/parental_gate.h"
#include "framework/rateme/rate_me_module.h"
#include "framework/runtime/do_smooth_instruction.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace framework {

namespace {
struct ViewEvents {
  SafeEvent<void(bool, float)> star;
  SafeEvent<void()> rate;
  SafeEvent<void()> close;
};
ViewEvents& E() {
  return platform::Statics<ViewEvents>();
}
}  // namespace

// --- StarScript ---

namespace {
// A UI star's world position is that of its box, which the layout keeps apart from the transform.
float WorldX(const platform::Component& c) {
  if (auto* rt = c.gameObject()->GetComponent<platform::RectTransform>()) {
    const platform::Rect r = rt->WorldRect();
    // The centre of the box: x 100 and width 40 give 120.
    return r.x + r.width * 0.5f;
  }
  return c.transform().position().x;
}
}  // namespace

SafeEvent<void(bool, float)>& StarScript::OnStarClicked() {
  return E().star;
}

void StarScript::Fields(platform::FieldVisitor& f) {
  f.Field("positive", positive);
  f.Field("image", image);
}

void StarScript::OnPointerDown(platform::PointerEventData&) {
  // The star doesn't light itself here; it hears its own event through CheckIfActive like the
  // others.
  OnStarClicked().Invoke(positive, WorldX(*this));
}

// With stars at 10, 20 and 30, a press on the middle one lights 10 and 20 and dims 30, so a later
// press further left also takes stars back. The pressed star compares its own position with
// itself, hence >= and not >.
void StarScript::CheckIfActive(bool, float x) {
  // The pressed star and every star to its left light up.
  SetActive(x >= WorldX(*this));
}

void StarScript::SetActive(bool active) {
  if (image) image->color.a = active ? 1.f : kUnlitAlpha;
}

// Stars start unlit at each enable, so an earlier choice isn't shown again.
void StarScript::OnEnable() {
  SetActive(false);
  OnStarClicked().Add(Delegate<void(bool, float)>::Bind(this, &StarScript::CheckIfActive));
}

void StarScript::OnDisable() {
  OnStarClicked().Remove(Delegate<void(bool, float)>::Bind(this, &StarScript::CheckIfActive));
}

// --- RateButtonScript ---

SafeEvent<void()>& RateButtonScript::OnRateClicked() {
  return E().rate;
}

void RateButtonScript::Fields(platform::FieldVisitor& f) {
  ButtonClickHandler::Fields(f);
  f.Field("ignoreStars", ignoreStars);
  f.Field("animated", animated);
}

void RateButtonScript::OnEnable() {
  // This kind needs no star, so it doesn't subscribe and leaves the button's interactable flag as
  // it was set.
  if (ignoreStars) {
    SetAnimation(true);
    return;
  }
  // Locked again at each enable; OnAnyStar unlocks it.
  if (button) button->interactable = false;
  SetAnimation(false);
  StarScript::OnStarClicked().Add(
      Delegate<void(bool, float)>::Bind(this, &RateButtonScript::OnAnyStar));
}

void RateButtonScript::OnDisable() {
  StarScript::OnStarClicked().Remove(
      Delegate<void(bool, float)>::Bind(this, &RateButtonScript::OnAnyStar));
  SetAnimation(false);
}

void RateButtonScript::OnButtonClick() {
  // The lock is checked here too, so a click that arrives before a star is chosen sends no rating.
  if (!button || !button->interactable) return;
  // No star has set the rating in this mode, so it is set before the event for listeners that read
  // it.
  if (ignoreStars) RateMeModule::SetPositive(true);
  OnRateClicked().Invoke();
}

void RateButtonScript::OnAnyStar(bool, float) {
  if (button) button->interactable = true;
  SetAnimation(true);
}

// Stops the running bounce before starting another, so two loops never write the scale together.
// The scale returns to 1 because a bounce may be stopped at any size.
void RateButtonScript::SetAnimation(bool on) {
  if (bounce_) StopCoroutine(bounce_);
  bounce_ = {};
  if (animated) animated->transform().SetLocalScale({1.f, 1.f, 1.f});
  if (on && animated && gameObject()->activeInHierarchy()) bounce_ = StartCoroutine(Bounce());
}

platform::Routine RateButtonScript::Bounce() {
  // A slow breath of 8 % (well under three beats a second), on real time.
  const float start = platform::Time::unscaledTime();
  // Never ends by itself; SetAnimation stops it through bounce_.
  for (;;) {
    if (animated) {
      // Measured from the start, so the bounce begins at scale 1. It peaks at 1.08 after about
      // 0.39 s, falls to 0.92 and repeats about every 1.57 s.
      const float s = 1.f + 0.08f * std::sin((platform::Time::unscaledTime() - start) * 4.f);
      animated->transform().SetLocalScale({s, s, 1.f});
    }
    co_yield nullptr;
  }
}

// --- CloseButton ---

SafeEvent<void()>& CloseButton::OnClose() {
  return E().close;
}

void CloseButton::OnButtonClick() {
  if (OnClose())
    OnClose().Invoke();
  else
    SceneLoaderBase::SwithToFirstScene();
}

// --- PanelScript ---

void PanelScript::Fields(platform::FieldVisitor& f) {
  f.Field("target_alpha", target_alpha);
  f.Field("order", order);
  f.Field("background", background);
  f.Field("panel", panel);
}

void PanelScript::OnEnable() {
  if (background) {
    // The fade holds its own handle and tests it at each step, since the image may be gone before
    // the fade ends.
    platform::Handle<platform::Image> image = background;
    image->color.a = 0.f;
    auto fade = std::make_shared<DoSmoothInstruction>(0.f, target_alpha, 1.f, [image](float a) {
      if (image) image->color.a = a;
    });
    // Lets the fade run while game time is paused.
    fade->SetUnscaleTime(true);
    StartCoroutine(DoSmoothInstruction::Run(fade));
  }
  OrderedViewsManager::AddView(this, order);
  RateMeModule::PlaySound(true);
}

void PanelScript::OnDisable() {
  RateMeModule::PlaySound(false);
  OrderedViewsManager::RemoveView(this);
}

// Repeats the removal made in OnDisable, so the manager isn't left with a view that no longer
// exists.
void PanelScript::OnDestroy() {
  OrderedViewsManager::RemoveView(this);
}

// Scaling keeps the object enabled. Deactivating it would run OnDisable, which stops the prompt
// and takes the panel out of the ordered views.
void PanelScript::OnVisibilityChanged(bool visible) {
  const float s = visible ? 1.f : 0.f;
  if (panel)
    panel->transform().SetLocalScale({s, s, 1.f});
  else
    transform().SetLocalScale({s, s, 1.f});
}

// --- TextScript ---

void TextScript::Fields(platform::FieldVisitor& f) {
  f.Field("label", label);
}

void TextScript::OnEnable() {
  // A label set in the scene data wins; otherwise the Text on the same object is used. The prompt
  // is fetched at each enable, so a language change shows the next time the dialogue opens.
  if (!label) label = gameObject()->GetComponent<platform::Text>();
  if (label) label->text = RateMeModule::GetLocalisedText();
}

void RegisterRateMeComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<StarScript>();
  ComponentRegistry::Register<RateButtonScript>();
  ComponentRegistry::Register<CloseButton>();
  ComponentRegistry::Register<PanelScript>();
  ComponentRegistry::Register<TextScript>();
  RegisterParentalGateComponents();
}

}  // namespace framework
