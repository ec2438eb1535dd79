#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/runtime/delegate.h"
#include "framework/runtime/safe_event.h"
#include "framework/scenes/scene_offer.h"
#include "framework/values/transition_method.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace framework {

class TransitionHandler;
class ILoadable;

// For tools that watch transitions (the headless trace): "applied", "obscured", "progress"
// (with its value), "completed" and "visible" (the fade has uncovered the screen), each with the
// target scene. Not part of the game's logic.
struct TransitionEvent {
  std::string_view event;
  const std::string& target;
  float value;
};

// Moves the application between its scenes, always behind the full-screen fade, or simulates
// such a move inside one scene. One transition at a time; everything here is static and lives
// as long as the engine context.
class SceneLoaderBase {
 public:
  using Handler = std::shared_ptr<TransitionHandler>;
  using ProgressListener = Delegate<void(float)>;

  static constexpr const char* zero_scene = "InitScene";
  static constexpr const char* none_scene = "None";
  static constexpr const char* transition_simulation = "Simulation-Scene";

  // --- transitions ---
  static Handler SwitchToScene(const std::string& target_scene, float fade_duration = -1);
  // The load mode is accepted and ignored: a scene change always replaces the loaded scenes.
  static Handler SwitchToScene(const std::string& target_scene, float fade_duration,
                               platform::LoadSceneMode scene_load_mode);
  static Handler SwitchToScene(
      const std::string& target_scene, TransitionMethod transition_type, float fade_duration = -1,
      platform::LoadSceneMode scene_load_mode = platform::LoadSceneMode::Single);
  static Handler SwitchViaEmpty(const std::string& target_scene);
  static Handler SimulateTransition(std::function<void()> on_screen_obscured,
                                    std::function<void()> show_ads, float override_duration = -1);
  // A simulated transition that consults the offers, `name` standing for the layout being left.
  static Handler SimulateTransition(const std::string& name,
                                    std::function<void()> on_screen_obscured,
                                    float override_duration = -1);
  // The new handler, the one already running, or none.
  static Handler ApplyTransition(Handler handler);
  static void SwithToFirstScene();

  static bool IsLoadingLevel();
  static Handler GetTransitionHandler();
  static std::string GetCurrentSceneName();
  static std::string GetTargetSceneName();
  static void SetTargetScene(const std::string& scene);
  static bool IsSceneActive(const std::string& scene_name);
  static std::string GetSuspendedSceneName();
  static std::string GetPreviousSceneName();
  static const std::string& first_scene();
  static float transition_duration();

  // --- events ---
  static SafeEvent<void()>& OnScreenObscured();
  // Neither the target nor the first scene is in the application: the transition stays
  // registered and the screen stays covered (the framework shows its no-connection panel).
  static SafeEvent<void()>& OnSceneNotFound();
  // A simulated transition with offers is about to uncover the screen it stands for, by that
  // name (analytics counts it as a screen view).
  static SafeEvent<void(const std::string&)>& OnSimulatedScreenShown();
  static void SubscribeOnLoadProgressChange(ProgressListener listener);
  static void UnsubscribeOnLoadProgressChange(const ProgressListener& listener);
  // An exception from a listener ends this raise (later listeners miss the value).
  static void ChangeLoadProgress(float percent);
  static void ScreenObscured();
  static void CompleteTransition();

  // --- offers ---
  using OfferFactory = std::function<std::shared_ptr<ISceneOffer>()>;
  // Offer kinds the application brings; discovery makes one of each, in registration order.
  static void RegisterOfferType(OfferFactory factory);
  template <class T>
  static void RegisterOfferType() {
    RegisterOfferType([] { return std::make_shared<T>(); });
  }
  static void InitializeSceneOffers();
  static void AddOffer(std::shared_ptr<ISceneOffer> offer);
  static void RemoveOffer(const ISceneOffer* offer);
  template <class T>
  static void RemoveOffers() {
    RemoveOffersIf([](ISceneOffer& o) { return dynamic_cast<T*>(&o) != nullptr; });
  }
  template <class T>
  static std::shared_ptr<T> FindOffer() {
    for (const auto& o : Offers())
      if (auto t = std::dynamic_pointer_cast<T>(o)) return t;
    return nullptr;
  }
  static OfferReply CheckAllOffers(const std::string& current_scene,
                                   const std::string& target_scene);
  static bool SortByPriority(const std::shared_ptr<ISceneOffer>& x,
                             const std::shared_ptr<ISceneOffer>& y);
  static bool TrySetPreviousSceneName(const std::string& scene);
  // The registered offers in ascending priority, discovered first if needed.
  static const std::vector<std::shared_ptr<ISceneOffer>>& Offers();

  // --- loadables ---
  static void AddLoadable(std::shared_ptr<ILoadable> loadable);
  static void RemoveLoadable(const std::shared_ptr<ILoadable>& loadable);
  static void RemoveLoadable(const std::string& identifier);
  template <class T>
  static std::shared_ptr<T> FindLoadable() {
    for (const auto& l : Loadables())
      if (auto t = std::dynamic_pointer_cast<T>(l)) return t;
    return nullptr;
  }
  static bool IsResourcesAreWaiting();
  // The resources phase as a routine, or none (invalid) when nothing waits.
  static platform::Routine LoadResourcesAction();
  static const std::list<std::shared_ptr<ILoadable>>& Loadables();

  // The start-up hook: from the start scene on to the settings' first scene.
  static void StaticAwake();

  // Emits a TransitionEvent on the engine's event channel.
  static void NotifyObserver(std::string_view event, const std::string& target, float value = 0);

 private:
  static void RemoveOffersIf(const std::function<bool(ISceneOffer&)>& match);
};

}  // namespace framework
