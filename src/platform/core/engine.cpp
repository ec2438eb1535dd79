/*
 * Runs the frame loop and the life cycle of game objects and components. The engine owns the
 * objects, each object owns its components, and the engine keeps flat lists of raw component
 * pointers for the per-frame calls. New components wait in added_ until MergeAdded moves them
 * over; destroyed ones leave null slots, so loops by index survive hooks that add or destroy.
 * Activation runs down the tree through RefreshActive, and destruction is queued and carried out
 * at the end of the frame. Most object methods need a current engine.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/core/scene_file.h"

#ifndef RC_VERSION
#define RC_VERSION "0.0.0"
#endif

namespace platform {

Engine* Engine::current_ = nullptr;

namespace {
// Shared by all engines of the process and not reset, so a later engine does not hand out an
// earlier one's ids.
uint64_t g_next_object_id = 1;

std::vector<void (*)()>& StepsOf(FrameStep step) {
  // Made on first use: registrars run during static initialisation, in no set order.
  static std::vector<void (*)()> steps[2];
  return steps[static_cast<size_t>(step)];
}

void RunSteps(FrameStep step) {
  for (void (*run)() : StepsOf(step))
    run();
}
}  // namespace

FrameStepRegistrar::FrameStepRegistrar(FrameStep step, void (*run)()) {
  StepsOf(step).push_back(run);
}

// ---------------------------------------------------------------------------------------------
// Engine

Engine::Engine(EngineOptions options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<SimulatedClock>()),
      random_(options.seed),
      statics_(std::make_unique<StaticStore>()) {
  // Thrown before current_ changes, and a failed constructor runs no destructor, so the engine
  // already there stays current.
  if (current_) throw std::logic_error("only one engine context may exist at a time");
  current_ = this;
  // Attached before anything can log, so a warning about the stored preferences is seen too.
  if (options.log_sink) log_.AddSink(std::move(options.log_sink));
  assets_.root = options.assets_root;
  assets_.scenes_root = options.scenes_root;
  app_.version = options.version.empty() ? RC_VERSION : options.version;
  app_.is_debug_build = options.is_debug_build;
  app_.system_language = LocaleFromEnvironment();
  const UserFolders folders = ResolveUserFolders(options.data_dir, options.app_folder);
  app_.persistent_data_path = folders.data;
  app_.temporary_cache_path = folders.cache;
  if (options.persistent_prefs && !folders.data.empty()) {
    prefs_ = PrefsStore(folders.data + "/prefs.json");
    prefs_.Load();
  }
  prefs_.PublishWritesOn(&events_);
  scenes_ = std::make_unique<SceneRegistry>(assets_.scenes());
  routines_ = std::make_unique<RoutineScheduler>();
  // Both start at the same reading, so the first frame's delta counts from the end of
  // construction.
  clock_start_ = last_clock_ = clock_->Now();
}

// The order matters: routines end first, then the objects go while the scenes, the static store
// and current_ still exist, so OnDisable and OnDestroy can use them. current_ is cleared last.
Engine::~Engine() {
  tearing_down_ = true;
  routines_->Clear();
  scenes_->Clear();  // destroys every object, running OnDisable and OnDestroy
  destroy_queue_.clear();
  objects_.clear();
  statics_->Clear();
  routines_.reset();
  scenes_.reset();
  current_ = nullptr;
}

Engine& Engine::Current() {
  if (!current_) throw std::logic_error("no engine context");
  return *current_;
}

void Engine::AddBeforeSceneLoadHook(std::function<void()> hook) {
  before_load_hooks_.push_back(std::move(hook));
}
void Engine::AddAfterSceneLoadHook(std::function<void()> hook) {
  after_load_hooks_.push_back(std::move(hook));
}

// Runs the before-load hooks, queues the first scene and hands the after-load hooks to the
// completion of that load. If no load could be queued, they run at once.
void Engine::Boot(const std::string& first_scene) {
  auto run_hooks = [](std::vector<std::function<void()>>& hooks) {
    // Moved out first, so a hook may add another without disturbing this loop; one added that way
    // is not run by it.
    auto list = std::move(hooks);
    hooks.clear();
    for (auto& h : list) {
      // Caught for each hook, so one that fails does not keep the rest from running.
      try {
        h();
      } catch (const std::exception& e) {
        Log::Exception(std::string("Start-up hook failed: ") + e.what());
      } catch (...) {
        Log::Exception("Start-up hook failed");
      }
    }
  };
  run_hooks(before_load_hooks_);
  // Whole in the first frame, so that frame already shows it: a start scene built over several
  // frames would leave the first ones black.
  auto op = scenes_->QueueLoad(first_scene, LoadSceneMode::Single, /*immediate=*/true);
  if (!op) {
    run_hooks(after_load_hooks_);
    return;
  }
  // run_hooks empties the list it gets, while a lambda's own captures are const; the shared
  // pointer gives it a list it can change.
  auto hooks = std::make_shared<std::vector<std::function<void()>>>(std::move(after_load_hooks_));
  after_load_hooks_.clear();
  op->completed = [hooks, run_hooks](AsyncOperation&) { run_hooks(*hooks); };
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i)
    RunFrame();
}

// Runs at least one frame, even for 0 seconds, and needs a clock that moves on between frames. The
// 1e-9 absorbs rounding: ten steps of 0.1 from 0 add up to just under 1, which would otherwise
// cost an eleventh frame for a second.
void Engine::RunFor(double seconds) {
  const double end = clock_->Now() + seconds;
  do {
    RunFrame();
  } while (clock_->Now() + 1e-9 < end);
}

void Engine::RunFrame() {
  // Time.
  clock_->BeginFrame();
  const double now = clock_->Now();
  // A clock that went backwards counts as no time passed.
  const double real_delta = std::max(0.0, now - last_clock_);
  last_clock_ = now;
  time_.frame_count++;
  time_.realtime = now - clock_start_;
  // Caps what a long stall adds to game time, while realtime keeps the full span. With a maximum
  // of 0.25 and a time scale of 2, a stall of 3 seconds adds 0.25 to unscaled_time and 0.5 to
  // time.
  time_.unscaled_delta = std::min(real_delta, time_.maximum_delta);
  time_.delta = time_.unscaled_delta * time_.time_scale;
  time_.unscaled_time += time_.unscaled_delta;
  time_.time += time_.delta;

  // A resize lands before anything of this frame looks at the view.
  if (seen_screen_width_ >= 0 &&
      (seen_screen_width_ != Screen::width() || seen_screen_height_ != Screen::height()))
    SendScreenResized();
  // A negative width means no size was seen yet, so the first frame records one without sending a
  // resize.
  seen_screen_width_ = Screen::width();
  seen_screen_height_ = Screen::height();

  // Input of this frame.
  input_.down.swap(input_.pressed_next);
  // After the swap this holds the presses of the last frame; they are dropped, and new ones gather
  // here for the next.
  input_.pressed_next.clear();
  RunSteps(FrameStep::Input);

  scenes_->Step();
  // Components attached after this point stay in added_, so they get Awake and OnEnable at once on
  // an active object, but Start and Update in a later frame.
  MergeAdded();
  // Before the fixed steps: a component's first FixedUpdate already sees what Start set up.
  RunStarts();

  // Fixed steps catch up with scaled time, so none run while the time scale is 0.
  int steps = 0;
  // With a fixed_delta of 0.02 and time going from 0 to 0.05, this runs two steps and leaves
  // fixed_time at 0.04; the remaining 0.01 carries over to the next frame. At most 64 steps run in
  // one frame.
  while (time_.fixed_time + time_.fixed_delta <= time_.time + 1e-9 && steps < 64) {
    time_.fixed_time += time_.fixed_delta;
    time_.fixed_step_count++;
    time_.in_fixed_step = true;
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      // The slot is read anew each time: an earlier hook may have destroyed this component, which
      // leaves null, or switched it off.
      if (c && c->live_ && c->started_) Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
    routines_->Run(RoutineScheduler::Phase::Fixed);
    time_.in_fixed_step = false;
    ++steps;
  }
  if (steps == 64) time_.fixed_time = time_.time;  // far behind: drop the backlog

  {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->live_ && c->started_) Guard(c, "Update", [c] { c->Update(); });
    }
  }
  RunSteps(FrameStep::AfterUpdate);
  // Routines resume after every Update and before the first LateUpdate, so LateUpdate sees what
  // they changed.
  routines_->Run(RoutineScheduler::Phase::Update);
  {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->live_ && c->started_) Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
  }
  // Drawn after LateUpdate and before the destruction below, so objects destroyed in this frame
  // still exist here.
  if (on_render) on_render();
  routines_->Run(RoutineScheduler::Phase::EndOfFrame);

  // Delayed destruction whose time has come, then everything queued this frame.
  if (!delayed_destroy_.empty()) {
    for (size_t i = 0; i < delayed_destroy_.size();) {
      if (!delayed_destroy_[i].target) {
        // No step forward after an erase, because the next entry has moved into this index.
        delayed_destroy_.erase(delayed_destroy_.begin() + i);
      } else if (delayed_destroy_[i].at <= time_.time + 1e-9) {
        Object* obj = delayed_destroy_[i].target.Get();
        delayed_destroy_.erase(delayed_destroy_.begin() + i);
        // With no delay it joins the queue that FlushDestroyed empties below, so it goes in this
        // same frame.
        QueueDestroy(obj, 0);
      } else {
        ++i;
      }
    }
  }
  FlushDestroyed();
}

// Closes the gaps left by destroyed components and appends the new ones. Each list_index_ must
// match the position in components_, since DestroyNow clears a slot by it; so the renumbering has
// to follow the erase. Slots move here, so it must not run inside a loop over the list.
void Engine::MergeAdded() {
  if (components_dirty_) {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i)
      components_[i]->list_index_ = i;
    components_dirty_ = false;
  }
  for (Component* c : added_) {
    // Destroyed before it was ever merged.
    if (!c) continue;
    c->listed_ = true;
    c->list_index_ = components_.size();
    components_.push_back(c);
  }
  added_.clear();
}

// Calls Start once per component, in the first pass that finds it live; one that is off is looked
// at again next frame. started_ is set before the call, so a Start that throws is not repeated.
void Engine::RunStarts() {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->live_ && !c->started_) {
      c->started_ = true;
      Guard(c, "Start", [c] { c->Start(); });
    }
  }
}

void Engine::ReportException(Component* c, const char* hook, const std::exception* e) {
  std::string text = e ? e->what() : "unknown exception";
  // Gives, for example, `at Door.Update on "Gate"`, or just the hook's name without a component.
  std::string where = c ? std::string(c->TypeName()) + "." + hook : hook;
  if (c && c->gameObject()) where += " on \"" + c->gameObject()->name() + "\"";
  Log::Exception(text, "at " + where);
}

GameObject* Engine::NewGameObject(std::string name, GameObject* parent, int scene_handle) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  // Remembers the slot in objects_, so DestroyNow can remove the object without a search.
  go->index_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    go->parent_ = parent;
    // A child takes its parent's scene; the handle passed in counts only for roots.
    go->scene_handle_ = parent->scene_handle_;
    parent->children_.push_back(go);
  } else {
    go->scene_handle_ = scene_handle;
    scenes_->AddRoot(go);
  }
  // Comes after the linking, as the result depends on the parent or the scene.
  RefreshActive(go);
  return go;
}

void Engine::RegisterComponent(Component* c) {
  added_.push_back(c);
}

// Works out the effective state from the object's own flag and its parent's state, or for a root
// from whether its scene is activated. Hooks run only on a change. Activate and Deactivate call
// this for the children, so a change travels down the tree and stops at a child that is switched
// off itself.
void Engine::RefreshActive(GameObject* go) {
  bool want = go->active_self_;
  if (want) {
    if (go->parent_) {
      want = go->parent_->active_in_hierarchy_;
    } else {
      SceneData* s = scenes_->Find(go->scene_handle_);
      // A root whose scene is not found counts as inactive.
      want = s && s->activated;
    }
  }
  if (want == go->active_in_hierarchy_) return;
  if (want)
    Activate(go);
  else
    Deactivate(go);
}

// Awake runs once in a component's life, OnEnable each time it becomes live. The flags are set
// before their hooks, so a hook that switches the object off and on again does not cause a second
// Awake.
void Engine::Activate(GameObject* go) {
  go->active_in_hierarchy_ = true;
  // Index loops: a hook may add components or children.
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->IsDestroying()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      Guard(c, "Awake", [c] { c->Awake(); });
    }
    if (!go->active_in_hierarchy_) return;  // a hook deactivated the object again
    // live_ may already be set if a hook started a nested activation; OnEnable must not run twice.
    if (c->enabled_ && !c->live_ && !c->IsDestroying()) {
      c->live_ = true;
      Guard(c, "OnEnable", [c] { c->OnEnable(); });
    }
  }
  for (size_t i = 0; i < go->children_.size(); ++i)
    RefreshActive(go->children_[i]);
}

// Turns the object off, then its components, then its children. Routines stop before OnDisable,
// and live_ is cleared first, so the hook already sees the component as inactive.
void Engine::Deactivate(GameObject* go) {
  go->active_in_hierarchy_ = false;
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->routine_count_ > 0) routines_->StopAll(c);
    if (c->live_) {
      c->live_ = false;
      Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
  }
  for (size_t i = 0; i < go->children_.size(); ++i)
    RefreshActive(go->children_[i]);
}

void Engine::QueueDestroy(Object* obj, float delay) {
  // A second request for an object already marked does nothing.
  if (!obj || obj->destroying_) return;
  if (delay > 0) {
    // Not marked as destroying yet: it lives on normally until its time comes. The handle turns
    // null if it is destroyed sooner, and RunFrame then drops the entry.
    delayed_destroy_.push_back({Handle<Object>(obj), time_.time + delay});
    return;
  }
  obj->destroying_ = true;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    // Children go with their parent; mark them so lookups skip them already.
    std::vector<GameObject*> stack(go->children_.begin(), go->children_.end());
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      // Marked but not queued, since DestroyNow frees the children with their parent.
      g->destroying_ = true;
      stack.insert(stack.end(), g->children_.begin(), g->children_.end());
    }
  }
  destroy_queue_.emplace_back(obj);
}

void Engine::FlushDestroyed() {
  // OnDestroy may destroy more; keep going until the queue is empty.
  while (!destroy_queue_.empty()) {
    std::vector<Handle<Object>> batch;
    // Swapped out, so a hook that queues more does not change the vector being walked; the outer
    // loop picks those up.
    batch.swap(destroy_queue_);
    for (auto& h : batch)
      DestroyImmediate(h.Get());  // a handle dies with an earlier parent
  }
}

void Engine::DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (auto* go = dynamic_cast<GameObject*>(obj))
    DestroyNow(go);
  else if (auto* c = dynamic_cast<Component*>(obj))
    DestroyNow(c);
}

// Ends a component in the order routines, OnDisable, OnDestroy, removal from the lists, release.
// OnDestroy is skipped for one that never had its Awake.
void Engine::DestroyNow(Component* c) {
  GameObject* go = c->owner_;
  if (c->routine_count_ > 0) routines_->StopAll(c);
  if (c->live_) {
    c->live_ = false;
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
  }
  if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
  if (c->listed_) {
    // Emptied rather than erased, because a frame loop may be walking this list; MergeAdded closes
    // the gap later.
    components_[c->list_index_] = nullptr;
    components_dirty_ = true;
  } else {
    std::replace(added_.begin(), added_.end(), c, static_cast<Component*>(nullptr));
  }
  auto& list = go->components_;
  // Searched only now, as the hooks above may have changed the object's component list.
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);  // frees the component
}

void Engine::DestroyNow(GameObject* go) {
  // Tell every component of the subtree first, then free from the leaves up.
  if (go->active_in_hierarchy_) {
    // Cleared as well, so a later RefreshActive does not switch the dying object on again.
    go->active_self_ = false;
    Deactivate(go);
  }
  // Each call takes its object off this list, which ends the loop; the component loop below works
  // alike.
  while (!go->children_.empty())
    DestroyNow(go->children_.back());
  while (!go->components_.empty())
    DestroyNow(go->components_.back().get());
  if (go->parent_) {
    std::erase(go->parent_->children_, go);
    go->parent_ = nullptr;
  } else {
    scenes_->RemoveRoot(go);
  }
  const size_t idx = go->index_;
  if (idx < objects_.size() && objects_[idx].get() == go) {
    // Fills the gap with the last object instead of shifting the rest: of five objects, removing
    // index 1 moves the one at 4 to 1 and corrects its index_. The dead one is freed at the end of
    // the block, when the list is consistent again.
    std::unique_ptr<GameObject> dead = std::move(objects_[idx]);
    if (idx != objects_.size() - 1) {
      objects_[idx] = std::move(objects_.back());
      objects_[idx]->index_ = idx;
    }
    objects_.pop_back();
  }
}

namespace {
// Live components of both lists, by index: a handler may destroy others (their slots turn null)
// or add some (they join after the count taken here).
template <class Fn>
void ForEachLive(std::vector<Component*>& listed, std::vector<Component*>& added, Fn fn) {
  const size_t counts[] = {listed.size(), added.size()};
  // The second list reaches components that are live but not merged yet, so a message sent before
  // their first frame is not lost.
  std::vector<Component*>* lists[] = {&listed, &added};
  for (int l = 0; l < 2; ++l) {
    for (size_t i = 0; i < counts[l]; ++i) {
      Component* c = (*lists[l])[i];
      if (c && c->isActiveAndEnabled()) fn(c);
    }
  }
}
}  // namespace

void Engine::SendApplicationPause(bool paused) {
  // Stored before the handlers run, so they read the new state; the focus change does the same.
  app_.paused = paused;
  ForEachLive(components_, added_, [&](Component* c) {
    Guard(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  });
}

void Engine::SendApplicationFocus(bool focused) {
  app_.focused = focused;
  ForEachLive(components_, added_, [&](Component* c) {
    Guard(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
  });
}

void Engine::SendScreenResized() {
  // Two passes: components for which FitsViewToScreen is true handle the new size first, the
  // others after them.
  for (const bool fits : {true, false})
    ForEachLive(components_, added_, [&](Component* c) {
      if (c->FitsViewToScreen() == fits) Guard(c, "OnScreenResized", [c] { c->OnScreenResized(); });
    });
}

void Engine::SendApplicationQuit() {
  ForEachLive(components_, added_, [&](Component* c) {
    Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  });
}

// ---------------------------------------------------------------------------------------------
// Object

Object::Object() : id_(g_next_object_id++) {}

void Object::Destroy(Object* obj, float delay) {
  // Without an engine the request is dropped quietly, where Engine::Current() would throw.
  if (Engine* e = Engine::CurrentOrNull()) e->QueueDestroy(obj, delay);
}

void Object::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj->root();
  if (root != obj) {
    Log::Warning("DontDestroyOnLoad only works for root objects; \"" + obj->name() +
                 "\" has a parent");
    return;
  }
  Engine& e = Engine::Current();
  if (root->scene_handle_ == kDontDestroyOnLoadScene) return;
  // The root leaves its old scene's list while it still has the old handle, and is added again
  // once the new one is set throughout the subtree; SetParent keeps the same order.
  e.scenes().RemoveRoot(root);
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_handle_ = kDontDestroyOnLoadScene;
    stack.insert(stack.end(), g->children_.begin(), g->children_.end());
  }
  e.scenes().AddRoot(root);
  // A root's state depends on its scene, which has just changed.
  e.RefreshActive(root);
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string name) {
  name_ = std::move(name);
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Engine& e = Engine::Current();
  // The active scene counts only without a parent.
  return e.NewGameObject(std::move(name), parent, e.scenes().active());
}

// Searches scene by scene, depth first, and returns the first match, or null. Lists go onto the
// stack in reverse because it is read from the end: with roots A and B, A and its children are
// visited before B.
GameObject* GameObject::Find(std::string_view name) {
  Engine& e = Engine::Current();
  for (auto& scene : e.scenes().scenes()) {
    std::vector<GameObject*> stack(scene->roots.rbegin(), scene->roots.rend());
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      // Skips the whole subtree too: below an inactive or dying object, the children share its
      // state.
      if (!g->active_in_hierarchy_ || g->IsDestroying()) continue;
      if (g->name_ == name) return g;
      stack.insert(stack.end(), g->children_.rbegin(), g->children_.rend());
    }
  }
  return nullptr;
}

bool GameObject::activeInHierarchy() const {
  return active_in_hierarchy_;
}

// Changes the object's own flag; below an inactive parent the effective state stays off and no
// hook runs until the parent is on.
void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  Engine::Current().RefreshActive(this);
}

GameObject* GameObject::root() {
  GameObject* g = this;
  while (g->parent_)
    g = g->parent_;
  return g;
}

Scene GameObject::scene() const {
  return Scene(scene_handle_);
}

void GameObject::SetParent(GameObject* parent, bool world_position_stays) {
  if (parent == parent_ || parent == this) return;
  // Walks up from the new parent; meeting this object there means it would become its own
  // ancestor.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  Engine& e = Engine::Current();
  // Read before the link changes, as all three are derived from the current chain of parents.
  const Vec3 world_pos = transform_.position();
  const Vec3 world_euler = transform_.eulerAngles();
  const Vec3 world_scale = transform_.lossyScale();
  if (parent_)
    std::erase(parent_->children_, this);
  else
    e.scenes().RemoveRoot(this);
  parent_ = parent;
  // Unparented, an object stays in the scene it was in.
  const int scene = parent ? parent->scene_handle_ : scene_handle_;
  if (parent) parent->children_.push_back(this);
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // The whole subtree moves to the new scene, not just this object.
    g->scene_handle_ = scene;
    stack.insert(stack.end(), g->children_.begin(), g->children_.end());
  }
  if (!parent) e.scenes().AddRoot(this);
  if (world_position_stays) {
    transform_.SetPosition(world_pos);
    transform_.SetEulerAngles(world_euler);
    const Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
    // Local scale is world scale over the parent's: 6 under a parent of 2 gives 3. A parent scale
    // of 0 cannot be divided out, so the world value is kept.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_.SetLocalScale(
        {div(world_scale.x, ps.x), div(world_scale.y, ps.y), div(world_scale.z, ps.z)});
  }
  e.RefreshActive(this);
}

void GameObject::SetSiblingIndex(int index) {
  std::vector<GameObject*>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (SceneData* s = Engine::Current().scenes().Find(scene_handle_)) {
    list = &s->roots;
  }
  if (!list) return;
  // Taken out first, so the index counts the remaining siblings: in A, B, C, moving A to 2 gives
  // B, C, A, and 9 is clamped to the same place.
  std::erase(*list, this);
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, this);
}

int GameObject::GetSiblingIndex() const {
  const std::vector<GameObject*>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (SceneData* s = Engine::Current().scenes().Find(scene_handle_)) {
    list = &s->roots;
  }
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  // An object not in the list gives 0, the same as the first sibling.
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

// Takes ownership and wakes the component at once if the object is active; otherwise Awake and
// OnEnable wait for Activate. The owner is set before the hooks run, since they reach the object
// and its transform through it.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Engine& e = Engine::Current();
  Component* c = component.get();
  c->owner_ = this;
  c->name_ = name_;
  components_.push_back(std::move(component));
  e.RegisterComponent(c);
  if (active_in_hierarchy_) {
    c->awoken_ = true;
    e.Guard(c, "Awake", [c] { c->Awake(); });
    // Asked again after Awake, which may have disabled or destroyed the component, switched its
    // object off, or already made it live.
    if (c->enabled_ && !c->live_ && active_in_hierarchy_ && !c->IsDestroying()) {
      c->live_ = true;
      e.Guard(c, "OnEnable", [c] { c->OnEnable(); });
    }
  }
  return c;
}

// ---------------------------------------------------------------------------------------------
// Component

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
  return live_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Only the flag changes here; Activate reads it when the object becomes active.
  if (!owner_ || !owner_->activeInHierarchy() || IsDestroying()) return;
  Engine& e = Engine::Current();
  if (enabled && !live_) {
    live_ = true;
    e.Guard(this, "OnEnable", [this] { OnEnable(); });
  } else if (!enabled && live_) {
    live_ = false;
    e.Guard(this, "OnDisable", [this] { OnDisable(); });
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // Only the object has to be active: a disabled component may start routines too, and SetEnabled
  // does not stop those running.
  if (!owner_ || !owner_->activeInHierarchy() || IsDestroying()) {
    Log::Error(std::string("Coroutine couldn't be started because the game object '") +
               (owner_ ? owner_->name() : std::string()) + "' is inactive!");
    return {};
  }
  return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  Engine::Current().routines().Stop(handle);
}

void Component::StopAllCoroutines() {
  if (routine_count_ > 0) Engine::Current().routines().StopAll(this);
}

// ---------------------------------------------------------------------------------------------
// Transform

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Affine Transform::LocalMatrix() const {
  return Affine::FromTRS(local_position_, local_euler_, local_scale_);
}

Affine Transform::LocalToWorld() const {
  Affine m = LocalMatrix();
  // Ancestors are multiplied on from the left, so with root R and parent P the result is R * P *
  // L: a point passes through its own transform first.
  for (Transform* p = parent(); p; p = p->parent())
    m = p->LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  Transform* p = parent();
  // Its own rotation and scale do not move its origin, so the parent's matrix is enough.
  return p ? p->LocalToWorld().Apply(local_position_) : local_position_;
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  local_position_ = p ? p->LocalToWorld().Inverse().Apply(world) : world;
}

// Angles are added axis by axis up the chain. SetEulerAngles subtracts the same sum, so the two
// agree: under a parent at 30, setting 90 stores 60 and reads back as 90.
Vec3 Transform::eulerAngles() const {
  Vec3 e = local_euler_;
  for (Transform* p = parent(); p; p = p->parent())
    e += p->local_euler_;
  return e;
}

void Transform::SetEulerAngles(Vec3 world) {
  Transform* p = parent();
  local_euler_ = p ? world - p->eulerAngles() : world;
}

// Multiplies the scales axis by axis up the chain, leaving rotation out: 2 under a parent of 3
// gives 6.
Vec3 Transform::lossyScale() const {
  Vec3 s = local_scale_;
  for (Transform* p = parent(); p; p = p->parent())
    s = {s.x * p->local_scale_.x, s.y * p->local_scale_.y, s.z * p->local_scale_.z};
  return s;
}

}  // namespace platform
