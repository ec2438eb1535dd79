/*
 * Animates the opacity of one full-screen panel and tells receivers when the screen starts to
 * darken and when it is clear again. FadeScreen first ends a running job through FinishJob, then
 * starts RunJob as a coroutine or, without a duration or a canvas group, sets the opacity at once;
 * both ways hide the panel near zero and then run the callback. The single job and the receiver
 * list live in shared statics, not in the panel, so both work while no panel exists.
 */
#include "framework/scenes/service_fade.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/kry_debug.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/core/time.h"

namespace framework {

namespace {

struct FadeState {
  std::list<IFadeCallbackReceiver*> fade_receivers;
  // Set while a fade runs. RunJob and FinishJob clear it before the callback, so a callback that
  // starts another fade does not find the old job.
  std::shared_ptr<ServiceFade::FadeJob> fadeJob;
};
FadeState& S() {
  return platform::Statics<FadeState>();
}

constexpr platform::Color kTransparentBlack{0, 0, 0, 0};

template <class F>
void Guarded(std::string_view label, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    KRYDebugExtensions::Exception(KRYDebug::SceneLoader, label, e);
  } catch (...) {
    KRYDebugExtensions::Exception(KRYDebug::SceneLoader, label,
                                  std::runtime_error("unknown exception"));
  }
}

// In registration order; one that throws does not keep the next from being told.
void BeganToGetDark() {
  // Loops over a copy, so a receiver can add or remove receivers while it is told without
  // disturbing the iteration.
  const auto receivers = S().fade_receivers;
  for (IFadeCallbackReceiver* r : receivers)
    Guarded("ServiceFade", [r] { r->OnScreenBeganToGetDark(); });
}
void BecameFullyVisible() {
  const auto receivers = S().fade_receivers;
  for (IFadeCallbackReceiver* r : receivers)
    Guarded("ServiceFade", [r] { r->OnScreenBecameFullyVisible(); });
  SceneLoaderBase::NotifyObserver("visible", SceneLoaderBase::GetCurrentSceneName());
}

void SetGroupAlpha(ServiceFade* fade, float alpha) {
  if (fade && fade->fade_group) fade->fade_group->alpha = alpha;
}

// The notice goes out even when there is no panel to hide.
void HideFadeObject(ServiceFade* fade) {
  if (fade) fade->gameObject()->SetActive(false);
  BecameFullyVisible();
}

platform::Routine RunJob(std::shared_ptr<ServiceFade::FadeJob> job) {
  while (job->multiplier > 0 && job->target && job->target->alpha != job->alpha) {
    // From 0 to 1 in 0.5 s the multiplier is 2, so a frame of 0.02 s moves 0.04. At 0.97 the
    // remaining 0.03 is within the step and the opacity lands exactly on 1, which the loop's
    // inequality test needs to end.
    const float step = platform::Time::unscaledDeltaTime() * job->multiplier;
    const float a = job->target->alpha;
    job->target->alpha =
        std::abs(job->alpha - a) <= step ? job->alpha : a + std::copysign(step, job->alpha - a);
    co_yield platform::NextFrame{};
  }
  if (S().fadeJob == job) S().fadeJob.reset();
  job->job = {};
  if (job->alpha < 0.01f) HideFadeObject(ServiceFade::Instance());
  if (auto callback = std::move(job->callback)) {
    job->callback = nullptr;
    callback();
  }
}

}  // namespace

void ServiceFade::Fields(platform::FieldVisitor& f) {
  f.Field("fade_group", fade_group);
  f.Field("background", background);
}

void ServiceFade::OnAgentAwake() {
  S();  // the receivers outlive this agent
  children.clear();
  for (platform::GameObject* child : gameObject()->children())
    children.emplace_back(child);
  if (!fade_group) fade_group = gameObject()->GetComponent<platform::CanvasGroup>();
  if (!background) background = gameObject()->GetComponent<platform::Image>();
  // The panel's own colour is kept because later fades overwrite it; kTransparentBlack brings it
  // back.
  if (background) default_color = background->color;
  // Hidden and clear until the first fade, which then fades in from nothing.
  if (fade_group) fade_group->alpha = 0;
  gameObject()->SetActive(false);
}

platform::RoutineHandle ServiceFade::FadeScreen(float target_alpha, float duration,
                                                Callback callback) {
  return FadeScreen(target_alpha, duration, std::move(callback), kTransparentBlack);
}

platform::RoutineHandle ServiceFade::FadeScreen(float target_alpha, float duration,
                                                Callback callback,
                                                platform::Color background_color) {
  target_alpha = std::clamp(target_alpha, 0.f, 1.f);
  CheckUIAgent(kTemplate, /*add_beginning=*/true);
  ServiceFade* fade = Instance();
  if (!fade) {
    // Nothing to draw: the steps of a transition still come, at once.
    if (target_alpha > 0.99f)
      BeganToGetDark();
    else if (target_alpha < 0.1f)
      BecameFullyVisible();
    if (callback) callback();
    return {};
  }
  // Ends the old job first: its callback runs before this fade sets its colour, and the speed
  // below is measured from wherever the old fade stopped.
  FinishJob();
  if (fade->background)
    fade->background->color =
        background_color == kTransparentBlack ? fade->default_color : background_color;
  if (target_alpha > 0.9f) {
    BeganToGetDark();
    fade->gameObject()->SetActive(true);
  }
  if (duration > 0 && fade->fade_group) {
    auto job = std::make_shared<FadeJob>();
    job->target = fade->fade_group;
    job->alpha = target_alpha;
    // From 0.4 to 1 in 0.3 s gives 2 per second, so a fade begun midway still takes its full
    // duration. With no distance left the speed is 0 and RunJob goes straight to its ending.
    job->multiplier = std::abs(target_alpha - fade->fade_group->alpha) / duration;
    job->callback = std::move(callback);
    S().fadeJob = job;
    auto handle = CoroutineHandler::Start(RunJob(job));
    if (S().fadeJob != job) return {};  // finished while starting
    job->job = handle;
    return handle;
  }
  SetGroupAlpha(fade, target_alpha);
  if (target_alpha < 0.01f) HideFadeObject(fade);
  if (callback) callback();
  return {};
}

void ServiceFade::SetAlpha(float target_alpha) {
  FinishJob();
  SetGroupAlpha(Instance(), std::clamp(target_alpha, 0.f, 1.f));
}

void ServiceFade::ShowLoadingUI() {
  if (ServiceFade* fade = Instance())
    for (auto& child : fade->children)
      if (child) child->SetActive(true);
}

void ServiceFade::HideLoadingUI() {
  if (ServiceFade* fade = Instance())
    for (auto& child : fade->children)
      if (child) child->SetActive(false);
}

platform::RoutineHandle ServiceFade::SceneTransition(bool open, Callback callback,
                                                     float fade_time) {
  return FadeScreen(open ? 0.f : 1.f, fade_time, std::move(callback));
}

void ServiceFade::FinishJob() {
  auto job = std::move(S().fadeJob);
  S().fadeJob.reset();
  if (!job) return;
  KRYDebugExtensions::Warning(
      KRYDebug::SceneLoader,
      "ServieFade \u25BA The current dimming operation is interrupted to start a new one.");
  // Zero also ends RunJob's loop. The panel is not hidden here and no receiver is told, so an
  // interrupted fade to 0 leaves the panel active.
  job->multiplier = 0;
  CoroutineHandler::Stop(job->job);
  job->job = {};
  if (auto callback = std::move(job->callback)) {
    job->callback = nullptr;
    Guarded("Service Fade Callback", callback);
  }
}

void ServiceFade::AddReceiver(IFadeCallbackReceiver* receiver) {
  if (!receiver) return;
  auto& list = S().fade_receivers;
  // Equality is asked of the receiver, so a different object that counts as equal is not added;
  // RemoveReceiver compares pointers instead.
  for (IFadeCallbackReceiver* r : list)
    if (r == receiver || r->Equals(*receiver)) return;
  list.push_back(receiver);
}

void ServiceFade::RemoveReceiver(IFadeCallbackReceiver* receiver) {
  S().fade_receivers.remove(receiver);
}

void ServiceFade::RemoveReceiversIf(const std::function<bool(IFadeCallbackReceiver*)>& match) {
  S().fade_receivers.remove_if(match);
}

const std::list<IFadeCallbackReceiver*>& ServiceFade::Receivers() {
  return S().fade_receivers;
}

bool ServiceFade::HasRunningJob() {
  return S().fadeJob != nullptr;
}

float ServiceFade::CurrentAlpha() {
  ServiceFade* fade = Instance();
  return fade && fade->fade_group ? fade->fade_group->alpha : 0.f;
}

}  // namespace framework
