#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/event_channel.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_registry.h"
#include "platform/core/statics.h"
#include "platform/core/time.h"

namespace platform {

struct EngineOptions {
  std::string assets_root;  // holds scenes/ and resources/
  std::string scenes_root;  // optional: another scenes folder (tests pair their scenes with
                            // the game's resources)
  std::string data_dir;     // overrides both user folders when set
  std::string app_folder = "rollercafe";
  bool persistent_prefs = true;  // false: preferences live in memory only
  uint64_t seed = 0;
  std::unique_ptr<Clock> clock;  // null: a simulated clock at 1/60 s
  bool is_debug_build = false;
  std::string version;    // empty: the build's version
  Logger::Sink log_sink;  // attached before the context does anything
};

// The steps of a frame that belong to folders above core (the touches, the tweens). Each
// registers itself once, at static initialisation, through a FrameStepRegistrar in its own
// source, so the engine runs them at their place in the frame without including them.
enum class FrameStep { Input, AfterUpdate };
struct FrameStepRegistrar {
  FrameStepRegistrar(FrameStep step, void (*run)());
};

// One running engine context: every object, scene, routine and "static" state of the program.
// Exactly one exists at a time; tests make a fresh one per case.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull() { return current_; }

  // One whole frame: time, input, scene loading, Start, fixed steps, Update, routines,
  // LateUpdate, drawing, end-of-frame routines, then queued destruction.
  void RunFrame();
  // RunFrame until `seconds` of the clock have gone by (at least one frame).
  void RunFor(double seconds);
  void RunFrames(int count);

  // Application events from the operating system (or a script). Delivered at once to every
  // live component, then to the signals below.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  // The screen has another size: every live component hears it, first those that fit a
  // camera's view to the screen, then the rest, which then see the new view. RunFrame sends it
  // by itself when the size has changed since the frame before.
  void SendScreenResized();

  // Hooks run once: before the first scene loads, and after it has loaded.
  void AddBeforeSceneLoadHook(std::function<void()> hook);
  void AddAfterSceneLoadHook(std::function<void()> hook);
  // Loads `first_scene` (single) and runs the hooks around it during the coming frames.
  void Boot(const std::string& first_scene);

  // Drawing happens here when a window exists.
  std::function<void()> on_render;

  Logger& log() { return log_; }
  EventChannel& events() { return events_; }
  TimeState& time() { return time_; }
  Clock& clock() { return *clock_; }
  RandomSource& random() { return random_; }
  PrefsStore& prefs() { return prefs_; }
  ApplicationState& app() { return app_; }
  InputState& input() { return input_; }
  StaticStore& statics() { return *statics_; }
  const AssetFolders& assets() const { return assets_; }
  SceneRegistry& scenes() { return *scenes_; }
  RoutineScheduler& routines() { return *routines_; }

  // Object bookkeeping used by GameObject, Component and the scene loader.
  GameObject* NewGameObject(std::string name, GameObject* parent, int scene_handle);
  void RegisterComponent(Component* c);
  void RefreshActive(GameObject* go);  // recompute active-in-hierarchy and run the hooks
  void QueueDestroy(Object* obj, float delay);
  void DestroyImmediate(Object* obj);
  size_t objectCount() const { return objects_.size(); }
  size_t componentCount() const { return components_.size() + added_.size(); }
  // Safe call of a component hook: an exception is logged and the frame goes on.
  template <class Fn>
  void Guard(Component* c, const char* hook, Fn&& fn);

 private:
  friend class GameObject;
  void FlushDestroyed();
  void DestroyNow(GameObject* go);
  void DestroyNow(Component* c);
  void Deactivate(GameObject* go);
  void Activate(GameObject* go);
  void RunStarts();
  void MergeAdded();
  void ReportException(Component* c, const char* hook, const std::exception* e);

  static Engine* current_;

  Logger log_;
  // Before everything that emits, so it outlives them.
  EventChannel events_;
  TimeState time_;
  std::unique_ptr<Clock> clock_;
  double clock_start_ = 0;
  double last_clock_ = 0;
  int seen_screen_width_ = -1, seen_screen_height_ = -1;  // as the last frame saw them
  RandomSource random_;
  PrefsStore prefs_;
  ApplicationState app_;
  InputState input_;
  AssetFolders assets_;
  std::unique_ptr<StaticStore> statics_;
  std::unique_ptr<SceneRegistry> scenes_;
  std::unique_ptr<RoutineScheduler> routines_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // iteration list, stable within a frame
  std::vector<Component*> added_;       // joins the iteration list next frame
  bool components_dirty_ = false;       // nulls to compact
  std::vector<Handle<Object>> destroy_queue_;
  struct DelayedDestroy {
    Handle<Object> target;
    double at;
  };
  std::vector<DelayedDestroy> delayed_destroy_;
  std::vector<std::function<void()>> before_load_hooks_, after_load_hooks_;
  bool tearing_down_ = false;
};

template <class Fn>
void Engine::Guard(Component* c, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportException(c, hook, &e);
  } catch (...) {
    ReportException(c, hook, nullptr);
  }
}

// The current context's state of a "static" class.
template <class T>
T& Statics() {
  return Engine::Current().statics().template Get<T>();
}

}  // namespace platform
