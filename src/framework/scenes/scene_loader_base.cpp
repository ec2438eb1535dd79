/*
 * Starts, refuses and ends scene transitions and passes their progress on to listeners. The public
 * switch and simulate calls build a handler of the fitting kind and end in ApplyTransition, which
 * records it in the shared State(); that one slot is what makes a transition count as running. The
 * handler's own start is queued for later, and the slot stays taken until CompleteTransition
 * empties it. Queries read the same state, and the target name falls back to the active scene when
 * the slot is empty. At start-up StaticAwake takes this same path out of the start scene.
 */
#include "framework/scenes/scene_loader_base.h"

#include <algorithm>
#include <exception>

#include "framework/runtime/awake_static.h"
#include "framework/runtime/coroutine_handler.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/kry_settings.h"
#include "framework/runtime/next_frame_call.h"
#include "framework/runtime/utils.h"
#include "framework/scenes/scene_loader_state.h"
#include "framework/scenes/transition_handler.h"
#include "platform/core/scene.h"

namespace framework {

using scenes_detail::State;

namespace {

void Info(std::string_view message) {
  KRYDebugExtensions::Log(KRYDebug::SceneLoader, message);
}

}  // namespace

// --- transitions ---------------------------------------------------------------------------

SceneLoaderBase::Handler SceneLoaderBase::SwitchToScene(const std::string& target_scene,
                                                        float fade_duration) {
  return ApplyTransition(std::make_shared<TransitionHandlerMain>(target_scene, fade_duration));
}

SceneLoaderBase::Handler SceneLoaderBase::SwitchToScene(const std::string& target_scene,
                                                        float fade_duration,
                                                        platform::LoadSceneMode) {
  return SwitchToScene(target_scene, fade_duration);
}

SceneLoaderBase::Handler SceneLoaderBase::SwitchToScene(const std::string& target_scene,
                                                        TransitionMethod transition_type,
                                                        float fade_duration,
                                                        platform::LoadSceneMode) {
  // Default is replaced by the configured method before the None test, so a configured None also
  // gives a zero duration.
  if (transition_type == TransitionMethod::Default)
    transition_type = KRYSettings::settings().transition_method;
  // Only the duration travels on: None becomes 0, while any other method keeps the caller's value,
  // including the -1 default.
  const float duration = transition_type == TransitionMethod::None ? 0.f : fade_duration;
  return SwitchToScene(target_scene, duration);
}

SceneLoaderBase::Handler SceneLoaderBase::SwitchViaEmpty(const std::string& target_scene) {
  return ApplyTransition(std::make_shared<TransitionViaEmpty>(target_scene));
}

SceneLoaderBase::Handler SceneLoaderBase::SimulateTransition(
    std::function<void()> on_screen_obscured, std::function<void()> show_ads,
    float override_duration) {
  return ApplyTransition(std::make_shared<SimulationTransitionHandler>(
      std::move(on_screen_obscured), std::move(show_ads), override_duration));
}

SceneLoaderBase::Handler SceneLoaderBase::SimulateTransition(
    const std::string& name, std::function<void()> on_screen_obscured, float override_duration) {
  return ApplyTransition(std::make_shared<SimulationTransitionOffersHandler>(
      name, std::move(on_screen_obscured), override_duration));
}

// Checks run from the occupied slot to the handler itself, and a refused handler is left
// unchanged: its state is set only once every check has passed.
SceneLoaderBase::Handler SceneLoaderBase::ApplyTransition(Handler handler) {
  auto& s = State();
  if (s.transition_handler) {
    KRYDebugExtensions::Error(
        KRYDebug::SceneLoader,
        "There is still a transition to the scene, so the next transition is impossible!");
    // The caller gets the running handler, not the one passed in, so settings chained on the
    // result would change the transition already under way.
    return s.transition_handler;
  }
  if (!handler) return nullptr;
  if (handler->target_scene.empty() || handler->target_scene == none_scene) {
    KRYDebugExtensions::Error(KRYDebug::SceneLoader, "Switch to Null scene is impossible!");
    // The slot was found empty above, so this refusal and the next one return null.
    return s.transition_handler;
  }
  // A handler serves one transition only; once its load has started it cannot be applied again.
  if (handler->load_started) {
    KRYDebugExtensions::Error(
        KRYDebug::SceneLoader,
        "The current transition is considered completed and cannot be reused.");
    return s.transition_handler;
  }
  handler->loadState = TransitionHandler::loadStateWaitOfPrepare;
  // The queued call holds only a weak reference, so it does not prolong the handler's life: if the
  // handler is gone by then, nothing is initialised.
  std::weak_ptr<TransitionHandler> weak = handler;
  NextFrameCall::Add([weak] {
    if (auto h = weak.lock()) h->NextFrameInit();
  });
  // The slot is filled before the observer is told, so a query made from the "applied" event
  // already sees this transition and its target.
  s.transition_handler = handler;
  Info("Apply " + std::string(handler->TypeName()) + ": " + handler->target_scene);
  NotifyObserver("applied", handler->target_scene);
  return handler;
}

void SceneLoaderBase::SwithToFirstScene() {
  SwitchToScene(first_scene());
}

bool SceneLoaderBase::IsLoadingLevel() {
  return State().transition_handler != nullptr;
}

SceneLoaderBase::Handler SceneLoaderBase::GetTransitionHandler() {
  return State().transition_handler;
}

std::string SceneLoaderBase::GetCurrentSceneName() {
  return platform::SceneManager::GetActiveScene().name();
}

// With no transition running, the target is simply the scene the player is in, so callers get a
// name in both cases.
std::string SceneLoaderBase::GetTargetSceneName() {
  if (auto& h = State().transition_handler) return h->target_scene;
  return GetCurrentSceneName();
}

void SceneLoaderBase::SetTargetScene(const std::string& scene) {
  auto& h = State().transition_handler;
  if (!h) {
    KRYDebugExtensions::Error(
        KRYDebug::SceneLoader,
        "You can set the target scene only when switching the scene transition.");
    return;
  }
  h->target_scene = scene;
}

// Ignores case, unlike the exact comparisons with none_scene and zero_scene elsewhere here.
bool SceneLoaderBase::IsSceneActive(const std::string& scene_name) {
  return Utils::EqualsIgnoreCase(GetCurrentSceneName(), scene_name);
}

std::string SceneLoaderBase::GetSuspendedSceneName() {
  return State().suspended_scene;
}

std::string SceneLoaderBase::GetPreviousSceneName() {
  return State().previous_scene;
}

const std::string& SceneLoaderBase::first_scene() {
  return KRYSettings::settings().first_scene_name;
}

float SceneLoaderBase::transition_duration() {
  return KRYSettings::settings().transition_duration;
}

// --- events --------------------------------------------------------------------------------

SafeEvent<void()>& SceneLoaderBase::OnScreenObscured() {
  return State().screenObscured;
}

SafeEvent<void()>& SceneLoaderBase::OnSceneNotFound() {
  return State().sceneNotFound;
}

SafeEvent<void(const std::string&)>& SceneLoaderBase::OnSimulatedScreenShown() {
  return State().simulatedScreenShown;
}

void SceneLoaderBase::SubscribeOnLoadProgressChange(ProgressListener listener) {
  if (!listener) return;
  auto& s = State();
  // Copy on write: a new list replaces the shared one, so a raise in ChangeLoadProgress that still
  // holds the old list keeps valid iterators. A listener added during a raise first hears the next
  // value.
  auto next = std::make_shared<std::vector<ProgressListener>>(*s.load_progress);
  next->push_back(std::move(listener));
  s.load_progress = std::move(next);
}

void SceneLoaderBase::UnsubscribeOnLoadProgressChange(const ProgressListener& listener) {
  auto& s = State();
  // The last equal subscription goes, as with a multicast delegate.
  auto it = std::find(s.load_progress->rbegin(), s.load_progress->rend(), listener);
  if (it == s.load_progress->rend()) return;
  auto next = std::make_shared<std::vector<ProgressListener>>(*s.load_progress);
  // Turns the reverse position into a forward index. For listeners A, B, A and a search for A, the
  // distance to rend is 3, so index 2, the last A, is erased.
  next->erase(next->begin() + (std::distance(it, s.load_progress->rend()) - 1));
  s.load_progress = std::move(next);
}

void SceneLoaderBase::ChangeLoadProgress(float percent) {
  const auto listeners = State().load_progress;  // a listener may unsubscribe
  // The try surrounds the whole loop, so an exception is logged and goes no further; the observer
  // below still receives the value.
  try {
    for (const auto& l : *listeners)
      l(percent);
  } catch (const std::exception& e) {
    KRYDebugExtensions::Exception(KRYDebug::SceneLoader, "OnLoadProgressChange", e);
  } catch (...) {
    KRYDebugExtensions::Exception(KRYDebug::SceneLoader, "OnLoadProgressChange",
                                  std::runtime_error("unknown exception"));
  }
  NotifyObserver("progress", GetTargetSceneName(), percent);
}

// The observer hears of it before the subscribers run, so a trace shows "obscured" ahead of
// whatever they set off.
void SceneLoaderBase::ScreenObscured() {
  Info("Call Screen Obscured event");
  NotifyObserver("obscured", GetTargetSceneName());
  State().screenObscured.Invoke();
}

void SceneLoaderBase::CompleteTransition() {
  auto& s = State();
  // The slot is emptied before the observer is told, so during "completed" IsLoadingLevel is
  // already false and a new transition can be applied. The local pointer keeps the handler alive
  // for its name and target until the end. A call with no transition running does nothing.
  Handler h = std::move(s.transition_handler);
  s.transition_handler = nullptr;
  if (!h) return;
  Info("Complete " + std::string(h->TypeName()) + ": " + h->target_scene);
  NotifyObserver("completed", h->target_scene);
}

// --- start-up --------------------------------------------------------------------------------

void SceneLoaderBase::StaticAwake() {
  // SkipAwakeStatic is control flow rather than an error: it means this hook must not run now, so
  // it is swallowed without a log.
  try {
    AwakeStatic::Done<SceneLoaderBase>(nullptr);
  } catch (const SkipAwakeStatic&) {
    return;
  }
  // Only the start scene moves on by itself; an application started in any other scene stays
  // there.
  if (GetCurrentSceneName() != zero_scene) return;
  // The start scene already shows the menu's own picture, so it is not covered: it stays on
  // view while the first scene loads, without a loading bar over the title, and the first scene
  // takes its place the frame it is ready. A fade over it would only hide the title for a second.
  CoroutineHandler::Start(
      platform::WaitForEndOfFrame{},
      [] {
        auto start = std::make_shared<TransitionHandlerMain>(first_scene(), 0.f);
        // Both settings are made before ApplyTransition, so they are in place when the handler is
        // initialised.
        start->CoverScreen(false)->VisibleLoading(false);
        ApplyTransition(std::move(start));
      },
      /*bindOnScene=*/false);
}

// --- observer ---------------------------------------------------------------------------------

void SceneLoaderBase::NotifyObserver(std::string_view event, const std::string& target,
                                     float value) {
  // The event carries its name as a view and its target as a reference, and some callers pass a
  // temporary string. A listener that keeps either beyond Emit must copy it.
  if (auto& events = platform::Events(); events.Listening<TransitionEvent>())
    events.Emit(TransitionEvent{event, target, value});
}

}  // namespace framework
