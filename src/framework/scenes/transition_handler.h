#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/scenes/scene_offer.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace framework {

// One move of the loader: registered by ApplyTransition, stepped through, unregistered at
// completion. Used once. Setters return the handler so that calls chain; ApplyTransition
// returns it a frame before it starts preparing, so a caller configures it in the same frame.
class TransitionHandler : public std::enable_shared_from_this<TransitionHandler> {
 public:
  static constexpr uint8_t loadStateAwake = 0;
  static constexpr uint8_t loadStateWaitOfPrepare = 1;
  static constexpr uint8_t loadStatePrepare = 2;

  // A negative duration means the settings' transition_duration.
  TransitionHandler(std::string target_scene, float duration);
  virtual ~TransitionHandler() = default;

  virtual void PrepareTransition() = 0;
  virtual void CompleteOffer(ISceneOffer* offer);
  virtual platform::Routine LoadAction() = 0;
  virtual void Complete();
  virtual TransitionHandler* AllowSceneActivation(bool allow);
  TransitionHandler* AllowSceneActivation() { return AllowSceneActivation(true); }
  // The class name, for the log.
  virtual const char* TypeName() const = 0;

  TransitionHandler* FadeInDuration(float in_fade);
  TransitionHandler* FadeOutDuration(float out_fade);
  TransitionHandler* AnimationDuration(float duration);
  TransitionHandler* VisibleLoading(bool visible);
  TransitionHandler* FadeColor(platform::Color color);
  TransitionHandler* HandleILoadable(bool handle_all_resources);
  TransitionHandler* AllowScreenObscuredEvent(bool allow);
  bool IsSceneActivationAllowed() const { return allow_done_transition; }

  // Ends the registered transition at once; the fade screen disappears.
  static void Stop();

  // Called by the loader the frame after ApplyTransition.
  void NextFrameInit();

  std::string target_scene;
  float fade_in_duration = 0;
  float fade_out_duration = 0;
  float animation_duration = 0;
  bool visible_loading_ui = true;
  bool handle_loadables = true;
  bool allow_screen_obscured_event = true;
  platform::Color fade_color{0, 0, 0, 0};
  uint8_t loadState = loadStateAwake;
  bool allow_done_transition = true;
  platform::RoutineHandle loadAction;
  // Whether loadAction was ever set (its routine may have ended since).
  bool load_started = false;
  bool stopped = false;

 protected:
  // Raises the screen-obscured event when allowed.
  void RaiseScreenObscured();
  // Starts LoadAction() as a persistent routine unless it already started.
  void ContinueLoad();
  // Waits for the advertising layer to report that no full-screen ad is visible, then
  // continues with ContinueLoad.
  void WaitForAdsThenContinue();
  // The real-time clock, for the minimum animation time.
  static double RealTime();
  // Starts loading the target (or the first scene when the target is not in the application);
  // null after raising SceneLoaderBase::OnSceneNotFound.
  std::shared_ptr<platform::AsyncOperation> StartTargetLoad();
  // Loads the target into `operation`, reports its progress through `progress`, waits for the
  // permission and the scene to be active, then completes. `start` began the load phase.
  platform::Routine LoadTargetScene(std::shared_ptr<platform::AsyncOperation>& operation,
                                    double start, float (*progress)(float));

 private:
  void ContinueLoadAfterAdsOfferDone(bool visible);
  std::shared_ptr<void> ads_listener_;
};

// A real scene change.
class TransitionHandlerMain : public TransitionHandler {
 public:
  using TransitionHandler::TransitionHandler;
  void PrepareTransition() override;
  platform::Routine LoadAction() override;
  TransitionHandler* AllowSceneActivation(bool allow) override;
  const char* TypeName() const override { return "TransitionHandlerMain"; }
  // false: no covering fade; the current scene stays on view while the target loads and the
  // target takes its place in the frame it is ready. For a scene that already looks like the
  // target's opening (the start scene before the menu).
  TransitionHandlerMain* CoverScreen(bool cover) {
    cover_screen = cover;
    return this;
  }

  std::shared_ptr<platform::AsyncOperation> operation;
  bool cover_screen = true;

 private:
  void ChangeScene();
};

// A scene change through a fresh empty scene "None", so the old scene is gone before the
// new one loads.
class TransitionViaEmpty : public TransitionHandler {
 public:
  explicit TransitionViaEmpty(std::string target_scene);
  void PrepareTransition() override;
  platform::Routine LoadAction() override;
  TransitionHandler* AllowSceneActivation(bool allow) override;
  const char* TypeName() const override { return "TransitionViaEmpty"; }

  std::string current_scene;
  std::shared_ptr<platform::AsyncOperation> operation;

 private:
  void SceneFaded();
  platform::Routine EmptySceneRoutine();
};

// Covers the screen, runs the caller's action, uncovers it; the scene stays.
class SimulationTransitionHandler : public TransitionHandler {
 public:
  SimulationTransitionHandler(std::function<void()> screen_changed, std::function<void()> show_ads,
                              float duration);
  void PrepareTransition() override;
  platform::Routine LoadAction() override;
  const char* TypeName() const override { return "SimulationTransitionHandler"; }

  std::function<void()> show_ads;
  std::function<void()> screen_changed;

 protected:
  void CallScreenChanged();
  // Waiting loadables, what is left of the minimum time since `start`, the permission; then
  // completes and runs the caller's action.
  platform::Routine FinishSimulated(double start);
  // Runs once everything is ready, just before the screen uncovers.
  virtual void BeforeComplete() {}

 private:
  void ScreenGotObscured();
};

// A simulated transition that may show an offer scene in between.
class SimulationTransitionOffersHandler : public SimulationTransitionHandler {
 public:
  SimulationTransitionOffersHandler(std::string transition_name,
                                    std::function<void()> screen_changed, float duration);
  void PrepareTransition() override;
  void CompleteOffer(ISceneOffer* offer) override;
  platform::Routine LoadAction() override;
  const char* TypeName() const override { return "SimulationTransitionOffersHandler"; }

  std::string transition_name;

 protected:
  // Raises SceneLoaderBase::OnSimulatedScreenShown with transition_name.
  void BeforeComplete() override;

 private:
  void Covered();
  platform::Routine OfferSceneRoutine(std::shared_ptr<platform::AsyncOperation> load);
};

}  // namespace framework
