/*
 * Carries a scene transition from covering the screen to uncovering it. NextFrameInit starts
 * PrepareTransition, whose fade callback leads on to the offers or an ad; ContinueLoad then starts
 * LoadAction, directly or when the ad has closed, and a finished load ends in Complete. The main
 * handler replaces the scene, the second one passes through an empty scene to do so, and the
 * simulated ones keep the scene and report through a callback or event. Callbacks and routines
 * hold shared pointers to their handler, so being alive does not mean being the running
 * transition.
 */
#include "framework/scenes/transition_handler.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "framework/ads/ads_interop.h"
#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/kry_settings.h"
#include "framework/runtime/service_container.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/service_fade.h"
#include "platform/core/time.h"

namespace framework {

namespace {

constexpr platform::Color kOpaqueBlack{0, 0, 0, 1};

void Info(std::string_view message) {
  KRYDebugExtensions::Log(KRYDebug::SceneLoader, message);
}

float Duration(float requested) {
  // Only a negative value selects the loader's default; 0 stays 0 and means a fade without
  // duration.
  return requested < 0 ? SceneLoaderBase::transition_duration() : requested;
}

// A fade callback of a stopped or finished transition must not carry it on.
bool IsRegistered(const TransitionHandler* handler) {
  return !handler->stopped && SceneLoaderBase::GetTransitionHandler().get() == handler;
}

// Resources phase as a nested step; when nothing waits it still costs one frame.
platform::YieldInstruction ResourcesStep() {
  platform::Routine phase = SceneLoaderBase::LoadResourcesAction();
  if (phase.valid()) return platform::YieldInstruction(std::move(phase));
  return platform::NextFrame{};
}

}  // namespace

// --- base --------------------------------------------------------------------------------------

TransitionHandler::TransitionHandler(std::string target, float duration)
    : target_scene(std::move(target)),
      fade_in_duration(Duration(duration)),
      fade_out_duration(Duration(duration)) {}

void TransitionHandler::CompleteOffer(ISceneOffer*) {}

// Ends the transition, also for Stop. The fade out is only started here, so CompleteTransition is
// called without waiting for it.
void TransitionHandler::Complete() {
  ServiceContainer::CheckEventSystem();
  if (visible_loading_ui) ServiceFade::HideLoadingUI();
  ServiceFade::FadeScreen(0, fade_out_duration, nullptr, fade_color);
  SceneLoaderBase::CompleteTransition();
}

TransitionHandler* TransitionHandler::AllowSceneActivation(bool allow) {
  Info(std::string("Allow scene activation state changed to ") + (allow ? "True" : "False"));
  allow_done_transition = allow;
  return this;
}

TransitionHandler* TransitionHandler::FadeInDuration(float in_fade) {
  fade_in_duration = Duration(in_fade);
  return this;
}
TransitionHandler* TransitionHandler::FadeOutDuration(float out_fade) {
  fade_out_duration = Duration(out_fade);
  return this;
}
TransitionHandler* TransitionHandler::AnimationDuration(float duration) {
  animation_duration = duration;
  return this;
}
TransitionHandler* TransitionHandler::VisibleLoading(bool visible) {
  visible_loading_ui = visible;
  return this;
}
TransitionHandler* TransitionHandler::FadeColor(platform::Color color) {
  fade_color = color;
  return this;
}
TransitionHandler* TransitionHandler::HandleILoadable(bool handle_all_resources) {
  handle_loadables = handle_all_resources;
  return this;
}
TransitionHandler* TransitionHandler::AllowScreenObscuredEvent(bool allow) {
  Info("Set Wait of allowance to complete transition");
  allow_screen_obscured_event = allow;
  return this;
}

void TransitionHandler::Stop() {
  auto handler = SceneLoaderBase::GetTransitionHandler();
  if (!handler) return;
  Info("Stop transition action");
  // Set before Complete, so that a fade callback that checks IsRegistered is refused from now on;
  // the zero duration uncovers the screen without an animation.
  handler->stopped = true;
  CoroutineHandler::Stop(handler->loadAction);
  handler->fade_out_duration = 0;
  handler->Complete();
}

void TransitionHandler::NextFrameInit() {
  // PrepareTransition runs once per handler; the state moves on before the call, so that a
  // repeated call is ignored.
  if (loadState != loadStateWaitOfPrepare) {
    Info("The call init the scene transition, was ignored since init already started.");
    return;
  }
  loadState = loadStatePrepare;
  PrepareTransition();
}

void TransitionHandler::RaiseScreenObscured() {
  if (allow_screen_obscured_event) SceneLoaderBase::ScreenObscured();
}

void TransitionHandler::ContinueLoad() {
  // The fade, a closed ad and a completed offer can all lead here, but two load routines must not
  // run for one handler.
  if (load_started) {
    Info(
        "The call to continue loading the scene, after processing the Scene Offers, was "
        "ignored since the load already started.");
    return;
  }
  Info("Start coroutine of Load scene resources");
  load_started = true;
  loadAction = CoroutineHandler::Start(LoadAction());
}

void TransitionHandler::WaitForAdsThenContinue() {
  // The event may outlive the transition, so the listener holds the handler weakly. Its reference
  // to itself is weak too, as a strong one would form a cycle and never be freed; ads_listener_
  // keeps it alive until the ad closes.
  std::weak_ptr<TransitionHandler> weak = weak_from_this();
  // One identity for subscribing and removing.
  auto listener = std::make_shared<SafeEvent<void(bool)>::Listener>();
  *listener = [weak, listener_ref = std::weak_ptr(listener)](bool visible) {
    if (visible) return;
    if (auto l = listener_ref.lock()) AdsInterop::OnFullscreenAdVisibilityChanged().Remove(*l);
    if (auto self = weak.lock()) self->ContinueLoadAfterAdsOfferDone(false);
  };
  ads_listener_ = listener;
  AdsInterop::OnFullscreenAdVisibilityChanged().Add(*listener);
}

void TransitionHandler::ContinueLoadAfterAdsOfferDone(bool visible) {
  if (visible) return;
  ads_listener_.reset();
  Info("Continue transition after all offers done");
  ContinueLoad();
}

double TransitionHandler::RealTime() {
  return platform::Time::realtimeSinceStartupAsDouble();
}

// Falls back to the first scene when the target cannot be loaded. target_scene is rewritten with
// it, because LoadTargetScene later waits for that very name to become active. Null means that the
// first scene failed as well and OnSceneNotFound was raised.
std::shared_ptr<platform::AsyncOperation> TransitionHandler::StartTargetLoad() {
  auto op = platform::SceneManager::LoadSceneAsync(target_scene);
  if (!op && target_scene != SceneLoaderBase::first_scene()) {
    target_scene = SceneLoaderBase::first_scene();
    op = platform::SceneManager::LoadSceneAsync(target_scene);
  }
  if (!op) {
    KRYDebugExtensions::Error(KRYDebug::SceneLoader,
                              "First scene " + target_scene + " are not found.");
    SceneLoaderBase::OnSceneNotFound().Invoke();
  }
  return op;
}

// Waits what is left of `duration` since `start` on the real clock.
static platform::YieldInstruction AnimationWait(float duration, double start) {
  if (duration <= 0) return nullptr;
  // Time already spent counts: with a duration of 2 s and 0.5 s gone since start, 1.5 s are left;
  // after 3 s nothing is waited for.
  const double left = duration - (platform::Time::realtimeSinceStartupAsDouble() - start);
  if (left <= 0) return nullptr;
  return platform::WaitForSecondsRealtime{left};
}

// Loads the target and completes the transition. operation refers to the handler's own member, so
// that AllowSceneActivation can reach the load while it runs; the calling LoadAction keeps the
// handler alive meanwhile. progress maps the raw load progress to the value reported.
platform::Routine TransitionHandler::LoadTargetScene(
    std::shared_ptr<platform::AsyncOperation>& operation, double start, float (*progress)(float)) {
  Info("Load target scene: " + target_scene);
  operation = StartTargetLoad();
  if (!operation) co_return;  // the no-connection panel is up; the screen stays covered
  operation->allowSceneActivation = allow_done_transition;
  // A null wait has the kind NextFrame; it is skipped here, since yielding it would cost a frame
  // for nothing.
  if (auto wait = AnimationWait(animation_duration, start);
      wait.kind() != platform::YieldInstruction::Kind::NextFrame)
    co_yield wait;
  while (!operation->isDone) {
    SceneLoaderBase::ChangeLoadProgress(progress(operation->progress));
    co_yield platform::NextFrame{};
  }
  SceneLoaderBase::ChangeLoadProgress(1.f);
  // A finished load is not enough: the screen stays covered until activation is allowed and the
  // scene is the active one.
  while (!allow_done_transition || !SceneLoaderBase::IsSceneActive(target_scene))
    co_yield platform::NextFrame{};
  Complete();
}

// --- main --------------------------------------------------------------------------------------

void TransitionHandlerMain::PrepareTransition() {
  Info("Prepare default transition");
  if (!cover_screen) {
    ChangeScene();
    return;
  }
  auto self = std::static_pointer_cast<TransitionHandlerMain>(shared_from_this());
  ServiceFade::FadeScreen(
      1, fade_in_duration, [self] { self->ChangeScene(); }, fade_color);
}

void TransitionHandlerMain::ChangeScene() {
  if (!IsRegistered(this)) return;  // stopped while covering
  RaiseScreenObscured();
  // An offer that replies ShownNoAds has already changed target_scene to its own scene, so
  // ContinueLoad loads that one and the original target stays postponed.
  const OfferReply reply =
      SceneLoaderBase::CheckAllOffers(SceneLoaderBase::GetCurrentSceneName(), target_scene);
  if (reply == OfferReply::ShowWithAds)
    WaitForAdsThenContinue();
  else
    ContinueLoad();
}

platform::Routine TransitionHandlerMain::LoadAction() {
  auto self = shared_from_this();  // the handler lives while its load runs
  if (visible_loading_ui) ServiceFade::ShowLoadingUI();
  SceneLoaderBase::ChangeLoadProgress(0.01f);
  // Taken before the resources phase, so that its time counts towards animation_duration.
  const double start = RealTime();
  if (handle_loadables) co_yield ResourcesStep();
  // The reported progress runs 0.05 ahead and is capped: 0.5 becomes 0.55, 0.97 becomes 1.
  co_yield LoadTargetScene(operation, start, [](float p) { return std::min(p + 0.05f, 1.f); });
}

TransitionHandler* TransitionHandlerMain::AllowSceneActivation(bool allow) {
  TransitionHandler::AllowSceneActivation(allow);
  // A load already running took the flag at its start, so the change must be passed on; without
  // one, LoadTargetScene will read the flag.
  if (operation) operation->allowSceneActivation = allow;
  return this;
}

// --- via the empty scene -------------------------------------------------------------------------

TransitionViaEmpty::TransitionViaEmpty(std::string target)
    : TransitionHandler(std::move(target), -1) {}

void TransitionViaEmpty::PrepareTransition() {
  Info("Prepare transition via empty");
  auto self = std::static_pointer_cast<TransitionViaEmpty>(shared_from_this());
  ServiceFade::FadeScreen(
      1, fade_in_duration, [self] { self->SceneFaded(); }, fade_color);
}

void TransitionViaEmpty::SceneFaded() {
  if (!IsRegistered(this)) return;
  RaiseScreenObscured();
  if (visible_loading_ui) ServiceFade::ShowLoadingUI();
  SceneLoaderBase::ChangeLoadProgress(0.01f);
  // Kept because the offers are asked only after this scene has been unloaded, when it is no
  // longer the current one.
  current_scene = SceneLoaderBase::GetCurrentSceneName();
  CoroutineHandler::Start(EmptySceneRoutine());
}

platform::Routine TransitionViaEmpty::EmptySceneRoutine() {
  auto self = shared_from_this();
  Info("Load empty scene");
  // The empty scene comes first, so that one scene is still loaded when the current one goes;
  // unloading fills the progress up to 0.5.
  platform::SceneManager::CreateScene(SceneLoaderBase::none_scene);
  auto unload = platform::SceneManager::UnloadSceneAsync(current_scene);
  while (unload && !unload->isDone) {
    SceneLoaderBase::ChangeLoadProgress(unload->progress * 0.5f);
    co_yield platform::NextFrame{};
  }
  if (SceneLoaderBase::CheckAllOffers(current_scene, target_scene) == OfferReply::ShowWithAds) {
    // The fade screen would otherwise stay opaque while the ad is awaited; LoadAction covers the
    // screen again with SetAlpha(1).
    ServiceFade::SetAlpha(0);
    WaitForAdsThenContinue();
  } else {
    ContinueLoad();
  }
}

platform::Routine TransitionViaEmpty::LoadAction() {
  auto self = shared_from_this();
  ServiceFade::SetAlpha(1);
  const double start = RealTime();
  if (handle_loadables) co_yield ResourcesStep();
  // Continues above the unloading half: a load at 0.5 is reported as 0.85, and from 0.8 on as 1.
  co_yield LoadTargetScene(operation, start,
                           [](float p) { return std::min(0.6f + p * 0.5f, 1.f); });
}

TransitionHandler* TransitionViaEmpty::AllowSceneActivation(bool allow) {
  TransitionHandler::AllowSceneActivation(allow);
  if (operation) operation->allowSceneActivation = allow;
  return this;
}

// --- simulated ---------------------------------------------------------------------------------

SimulationTransitionHandler::SimulationTransitionHandler(std::function<void()> screen_changed_,
                                                         std::function<void()> show_ads_,
                                                         float duration)
    : TransitionHandler(SceneLoaderBase::transition_simulation, duration),
      show_ads(std::move(show_ads_)),
      screen_changed(std::move(screen_changed_)) {
  visible_loading_ui = false;
  handle_loadables = true;
  fade_color = kOpaqueBlack;
}

void SimulationTransitionHandler::PrepareTransition() {
  Info("Prepare simulation transition without change scene");
  auto self = std::static_pointer_cast<SimulationTransitionHandler>(shared_from_this());
  ServiceFade::FadeScreen(
      1, fade_in_duration, [self] { self->ScreenGotObscured(); }, fade_color);
}

void SimulationTransitionHandler::ScreenGotObscured() {
  if (!IsRegistered(this)) return;
  RaiseScreenObscured();
  // Without an ad to start, or with one already on screen, the load goes on at once. Otherwise the
  // listener is added before show_ads runs, so that an ad closing immediately is not missed.
  if (!show_ads || AdsInterop::isFullscreenAdVisible()) {
    ContinueLoad();
    return;
  }
  WaitForAdsThenContinue();
  show_ads();
}

platform::Routine SimulationTransitionHandler::LoadAction() {
  auto self = shared_from_this();
  co_yield FinishSimulated(RealTime());
}

platform::Routine SimulationTransitionHandler::FinishSimulated(double start) {
  if (handle_loadables && SceneLoaderBase::IsResourcesAreWaiting()) {
    if (visible_loading_ui) ServiceFade::ShowLoadingUI();
    co_yield SceneLoaderBase::LoadResourcesAction();
  }
  if (auto wait = AnimationWait(animation_duration, start);
      wait.kind() != platform::YieldInstruction::Kind::NextFrame)
    co_yield wait;
  while (!allow_done_transition)
    co_yield platform::NextFrame{};
  // This hook runs before CompleteTransition is called, while screen_changed runs after it, when
  // the fade out has been started.
  BeforeComplete();
  Complete();
  CallScreenChanged();
}

void SimulationTransitionHandler::CallScreenChanged() {
  Info("Simulation call Screen Changed event");
  if (!screen_changed) return;
  try {
    screen_changed();
  } catch (const std::exception& e) {
    KRYDebugExtensions::Exception(KRYDebug::SceneLoader, "On Screen Changed", e);
  } catch (...) {
    KRYDebugExtensions::Exception(KRYDebug::SceneLoader, "On Screen Changed",
                                  std::runtime_error("unknown exception"));
  }
}

// --- simulated, with offers ---------------------------------------------------------------------

SimulationTransitionOffersHandler::SimulationTransitionOffersHandler(
    std::string name, std::function<void()> screen_changed_, float duration)
    : SimulationTransitionHandler(std::move(screen_changed_), nullptr, duration),
      transition_name(std::move(name)) {
  // Equal names mean that no offer has redirected; LoadAction relies on this to know whether an
  // offer scene must be unloaded.
  target_scene = transition_name;
}

void SimulationTransitionOffersHandler::PrepareTransition() {
  Info("Prepare simulation transition without change scene");
  auto self = std::static_pointer_cast<SimulationTransitionOffersHandler>(shared_from_this());
  ServiceFade::FadeScreen(
      1, fade_in_duration, [self] { self->Covered(); }, fade_color);
}

void SimulationTransitionOffersHandler::Covered() {
  if (!IsRegistered(this)) return;
  RaiseScreenObscured();
  // The transition's name takes the place of the current scene, so offers can list it like a scene
  // name.
  switch (
      SceneLoaderBase::CheckAllOffers(transition_name, SceneLoaderBase::transition_simulation)) {
    case OfferReply::Skipped:
      ContinueLoad();
      return;
    case OfferReply::ShowWithAds:
      WaitForAdsThenContinue();
      return;
    case OfferReply::ShownNoAds:
      break;
  }
  if (visible_loading_ui) ServiceFade::ShowLoadingUI();
  Info("Load Offer scene: " + target_scene);
  // Additive, because the current scene must survive the visit and is shown again afterwards.
  auto load =
      platform::SceneManager::LoadSceneAsync(target_scene, platform::LoadSceneMode::Additive);
  if (!load) {
    ContinueLoad();
    return;
  }
  // Blocks ContinueLoad while the offer scene is loading; OfferSceneRoutine clears it again, or
  // CompleteOffer could not carry on.
  load_started = true;
  loadAction = CoroutineHandler::Start(OfferSceneRoutine(std::move(load)));
}

platform::Routine SimulationTransitionOffersHandler::OfferSceneRoutine(
    std::shared_ptr<platform::AsyncOperation> load) {
  auto self = shared_from_this();
  if (animation_duration > 0) co_yield platform::WaitForSecondsRealtime{animation_duration};
  while (!load->isDone)
    co_yield platform::NextFrame{};
  // The offer scene's own audio listener would be a second one; there is no audio listener
  // component yet, so nothing to switch off.
  platform::SceneManager::SetActiveScene(platform::SceneManager::GetSceneByName(target_scene));
  ServiceFade::HideLoadingUI();
  loadAction = {};
  load_started = false;
  // Uncovers the offer scene without calling Complete, so the handler stays the running one until
  // CompleteOffer covers the screen again.
  ServiceFade::FadeScreen(0, fade_out_duration, nullptr, fade_color);
  ServiceContainer::CheckEventSystem();
}

void SimulationTransitionOffersHandler::CompleteOffer(ISceneOffer*) {
  Info("Complete offer");
  auto self = std::static_pointer_cast<SimulationTransitionOffersHandler>(shared_from_this());
  ServiceFade::FadeScreen(
      1, fade_in_duration, [self] { self->ContinueLoad(); }, fade_color);
}

platform::Routine SimulationTransitionOffersHandler::LoadAction() {
  auto self = shared_from_this();
  const double start = RealTime();
  // After a redirect from "Shop" to "Gift", target_scene is "Gift": that scene is unloaded and the
  // name set back to "Shop". Without a redirect the names are equal and nothing is unloaded.
  if (target_scene != transition_name) {
    auto unload = platform::SceneManager::UnloadSceneAsync(target_scene);
    while (unload && !unload->isDone)
      co_yield platform::NextFrame{};
    target_scene = transition_name;
  }
  co_yield FinishSimulated(start);
}

void SimulationTransitionOffersHandler::BeforeComplete() {
  SceneLoaderBase::OnSimulatedScreenShown().Invoke(transition_name);
}

}  // namespace framework
