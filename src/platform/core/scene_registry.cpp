#include "platform/core/scene_registry.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/durable_file.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
// Objects made per frame while a scene loads, so a big scene never stalls a frame.
constexpr size_t kObjectsPerFrame = 200;

// Whether a scene other than `handle` (and the persistent one) is loaded: the last scene may not
// go, or new objects would belong nowhere.
bool AnotherSceneLoaded(const std::vector<std::unique_ptr<SceneData>>& scenes, int handle) {
  for (auto& s : scenes)
    if (s->handle != kDontDestroyOnLoadScene && s->handle != handle && s->loaded) return true;
  return false;
}

// Handles, not pointers: a hook run for one root may destroy the others at once.
std::vector<Handle<GameObject>> Snapshot(const std::vector<GameObject*>& roots) {
  return {roots.begin(), roots.end()};
}
}  // namespace

// An unload job gets its handle when queued and ignores `stage`; a load job has handle 0 until
// Read creates its scene, and `builder` is null until then too.
struct SceneRegistry::Job {
  enum class Kind { Load, Unload } kind = Kind::Load;
  enum class Stage { Read, Build, Wait, Done } stage = Stage::Read;
  std::shared_ptr<AsyncOperation> op;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Single;
  int handle = 0;
  bool immediate = false;
  std::unique_ptr<SceneBuilder> builder;
};

SceneRegistry::SceneRegistry(std::string scenes_folder) : folder_(std::move(scenes_folder)) {
  auto persistent = std::make_unique<SceneData>();
  persistent->handle = kDontDestroyOnLoadScene;
  persistent->name = "DontDestroyOnLoad";
  persistent->loaded = persistent->activated = true;
  scenes_.push_back(std::move(persistent));
  // Objects made before any scene file loads live in an empty, untitled scene.
  auto untitled = std::make_unique<SceneData>();
  // next_handle_ starts at 2, so this scene takes 2 and the next one created gets 3.
  untitled->handle = next_handle_++;
  untitled->loaded = untitled->activated = true;
  untitled->placeholder = true;
  active_ = untitled->handle;
  scenes_.push_back(std::move(untitled));
}

SceneRegistry::~SceneRegistry() = default;

SceneData* SceneRegistry::Find(int handle) {
  for (auto& s : scenes_)
    if (s->handle == handle) return s.get();
  return nullptr;
}

SceneData* SceneRegistry::FindByName(std::string_view name) {
  // Searches in creation order, so of two scenes with the same name the older is found. A scene
  // still being built is found as well, though its `loaded` is false.
  for (auto& s : scenes_)
    if (s->handle != kDontDestroyOnLoadScene && s->name == name) return s.get();
  return nullptr;
}

bool SceneRegistry::SetActive(int handle) {
  SceneData* s = Find(handle);
  if (!s || !s->loaded || handle == kDontDestroyOnLoadScene) return false;
  if (handle == active_) return true;
  const int previous = active_;
  // Set before the signal goes out, so a listener asking for the active scene already gets the new
  // one.
  active_ = handle;
  active_changed.Emit(Scene(previous), Scene(handle));
  return true;
}

std::string SceneRegistry::FileFor(std::string_view name) const {
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find("..") != std::string_view::npos)
    return {};
  fs::path p = fs::path(folder_) / (std::string(name) + ".json");
  // With an error code the check does not throw; a path that cannot be examined counts as no file.
  std::error_code ec;
  return fs::is_regular_file(p, ec) ? p.string() : std::string();
}

std::vector<std::string> SceneRegistry::AllSceneNames() const {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened gives an empty iteration and so an empty list.
  for (auto& entry : fs::directory_iterator(folder_, ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::shared_ptr<AsyncOperation> SceneRegistry::QueueLoad(std::string_view name, LoadSceneMode mode,
                                                         bool immediate) {
  // Checked at queueing time so the caller learns of an unknown name at once, through the null
  // result.
  if (FileFor(name).empty()) {
    Log::Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it is not part of the application");
    return nullptr;
  }
  auto job = std::make_unique<Job>();
  job->kind = Job::Kind::Load;
  job->op = std::make_shared<AsyncOperation>();
  job->name = std::string(name);
  job->mode = mode;
  job->immediate = immediate;
  // Copied out before the job moves into the queue; the caller's share keeps the operation alive
  // after the job is destroyed.
  auto op = job->op;
  queue_.push_back(std::move(job));
  return op;
}

std::shared_ptr<AsyncOperation> SceneRegistry::QueueUnload(int handle) {
  SceneData* s = Find(handle);
  if (!s || handle == kDontDestroyOnLoadScene || !s->loaded) return nullptr;
  // This judges the present state only. With scenes 3 and 4 loaded, unloads of both can be queued,
  // as neither has gone yet; Step repeats the check and refuses the second.
  if (!AnotherSceneLoaded(scenes_, handle)) {
    Log::Error("Unloading the last loaded scene '" + s->name + "' is not supported");
    return nullptr;
  }
  auto job = std::make_unique<Job>();
  job->kind = Job::Kind::Unload;
  job->op = std::make_shared<AsyncOperation>();
  job->handle = handle;
  auto op = job->op;
  queue_.push_back(std::move(job));
  return op;
}

int SceneRegistry::CreateEmpty(std::string_view name) {
  auto data = std::make_unique<SceneData>();
  data->handle = next_handle_++;
  data->name = std::string(name);
  // Takes effect at once, without the queue, and emits no signal.
  data->loaded = data->activated = true;
  const int handle = data->handle;
  scenes_.push_back(std::move(data));
  return handle;
}

void SceneRegistry::Step() {
  if (queue_.empty()) return;
  Job& job = *queue_.front();
  auto finish = [&] {
    job.stage = Job::Stage::Done;
    job.op->progress = 1.f;
    job.op->isDone = true;
    auto op = job.op;
    queue_.pop_front();  // `job` is gone from here on
    if (op->completed) op->completed(*op);
  };

  if (job.kind == Job::Kind::Unload) {
    // An unload queued before this one may have left this scene the last.
    SceneData* s = Find(job.handle);
    if (s && AnotherSceneLoaded(scenes_, job.handle))
      Unload(s);
    else if (s)
      Log::Error("Unloading the last loaded scene '" + s->name + "' is not supported");
    finish();
    return;
  }

  switch (job.stage) {
    case Job::Stage::Read: {
      const std::string file = FileFor(job.name);
      std::string text;
      ReadWholeFile(file, text);  // a missing file reads as nothing, which is damaged
      std::string error;
      auto doc = Template::Parse(text, file, &error);
      if (!doc) {
        // A broken scene file still loads, empty, so the program goes on.
        Log::Error("Scene '" + job.name + "' in " + file + " is damaged (" + error +
                   "); it loads empty");
        doc = Template::Parse("{\"objects\":[]}", file, nullptr);
      }
      auto data = std::make_unique<SceneData>();
      data->handle = next_handle_++;
      data->name = job.name;
      data->path = file;
      job.handle = data->handle;
      scenes_.push_back(std::move(data));
      job.builder = std::make_unique<SceneBuilder>(doc, job.handle, nullptr);
      job.stage = Job::Stage::Build;
      job.op->progress = 0.1f;
      if (!job.immediate) break;
      [[fallthrough]];
    }
    case Job::Stage::Build: {
      const bool all = job.builder->Step(job.immediate ? SIZE_MAX : kObjectsPerFrame);
      job.op->progress = 0.1f + 0.8f * job.builder->fraction();
      if (all) {
        job.op->progress = 0.9f;
        job.stage = Job::Stage::Wait;
        // As a frame of its own: whoever watches the load sees it at 0.9 before the scene
        // becomes active (the sound gate opens past half).
        if (!job.immediate) return;
      }
      break;
    }
    case Job::Stage::Wait:
      break;
    case Job::Stage::Done:
      break;
  }
  if (job.stage == Job::Stage::Wait && job.op->allowSceneActivation) {
    Activate(job);
    finish();
  }
}

void SceneRegistry::Activate(Job& job) {
  // Fields are applied while the scene is still marked not activated; its roots are refreshed
  // further down, once the old scenes are gone.
  job.builder->Finish();
  const int previous = active_;
  if (job.mode == LoadSceneMode::Single) {
    // The new scene is active before the old ones go, so their unloading hands the active scene
    // to nobody else and objects made meanwhile land in the new scene.
    active_ = job.handle;
    // Everything but the persistent scene and the new one goes first.
    std::vector<int> others;
    // Unload erases from scenes_, which would break this loop, so handles are collected first and
    // each is looked up again before use.
    for (auto& s : scenes_)
      if (s->handle != kDontDestroyOnLoadScene && s->handle != job.handle && s->loaded)
        others.push_back(s->handle);
    for (int h : others)
      if (SceneData* s = Find(h)) Unload(s);
  }
  SceneData* scene = Find(job.handle);
  if (!scene) return;
  scene->activated = true;
  scene->loaded = true;
  Engine& e = Engine::Current();
  // An earlier root's hooks may have destroyed a later one; its handle then tests false and is
  // skipped.
  for (const Handle<GameObject>& root : Snapshot(scene->roots))
    if (root) e.RefreshActive(root.Get());
  // An additive load leaves the active scene alone unless that scene is gone or no longer loaded.
  if (job.mode == LoadSceneMode::Single || !Find(active_) || !Find(active_)->loaded) {
    active_ = scene->handle;
    active_changed.Emit(Scene(previous), Scene(active_));
  }
  // Comes last: listeners hear of the old scenes' unloading, then of the active change, then of
  // this load.
  loaded.Emit(Scene(scene->handle), job.mode);
}

void SceneRegistry::Unload(SceneData* scene) {
  Engine& e = Engine::Current();
  const int handle = scene->handle;
  // Cleared first, so code run by the destruction below already sees the scene as not loaded and
  // cannot make it active or queue its unload again.
  scene->loaded = false;
  for (const Handle<GameObject>& root : Snapshot(scene->roots))
    e.DestroyImmediate(root.Get());
  bool active_moved = false;
  if (active_ == handle) {
    // The first loaded scene left takes over.
    for (auto& s : scenes_)
      if (s->handle != kDontDestroyOnLoadScene && s->handle != handle && s->loaded) {
        active_ = s->handle;
        active_moved = true;
        break;
      }
  }
  // The untitled start-up scene was never loaded from a file, so its end is not news.
  if (!scene->placeholder) unloaded.Emit(Scene(handle));
  // Handles only grow, so the smallest is the oldest; a few recent names are all anyone asks for.
  gone_names_[handle] = scene->name;
  if (gone_names_.size() > 16) gone_names_.erase(gone_names_.begin());
  // Frees the record `scene` points to; from here only the copied `handle` may be used. Until now
  // Scene::name found the name in the record, afterwards it comes from gone_names_.
  std::erase_if(scenes_, [handle](auto& s) { return s->handle == handle; });
  if (active_moved) active_changed.Emit(Scene(handle), Scene(active_));
}

void SceneRegistry::AddRoot(GameObject* go) {
  if (SceneData* s = Find(go->scene().handle())) s->roots.push_back(go);
}

void SceneRegistry::RemoveRoot(GameObject* go) {
  if (SceneData* s = Find(go->scene().handle())) std::erase(s->roots, go);
}

void SceneRegistry::Clear() {
  // Pending jobs are dropped without completing their operations or calling their callbacks.
  queue_.clear();
  Engine& e = Engine::Current();
  // Goes backwards, so the newest scene is emptied first and the persistent one, at the front,
  // last.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
    for (const Handle<GameObject>& root : Snapshot((*it)->roots))
      e.DestroyImmediate(root.Get());
}

// ---------------------------------------------------------------------------------------------
// Scene and SceneManager fronts

namespace {
SceneRegistry& Reg() {
  return Engine::Current().scenes();
}
}  // namespace

bool Scene::IsValid() const {
  // A Scene is only a number and can outlast the engine, so the engine is tested before Reg asks
  // for it.
  return Engine::CurrentOrNull() && Reg().Find(handle_) != nullptr;
}
bool Scene::isLoaded() const {
  const SceneData* s = IsValid() ? Reg().Find(handle_) : nullptr;
  return s && s->loaded;
}
std::string Scene::name() const {
  if (!Engine::CurrentOrNull()) return {};
  if (const SceneData* s = Reg().Find(handle_)) return s->name;
  return Reg().GoneName(handle_);
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  const SceneData* s = IsValid() ? Reg().Find(handle_) : nullptr;
  return s ? s->roots : std::vector<GameObject*>{};
}

Scene SceneManager::GetActiveScene() {
  return Scene(Reg().active());
}
bool SceneManager::SetActiveScene(Scene scene) {
  return Reg().SetActive(scene.handle());
}
Scene SceneManager::GetSceneByName(std::string_view name) {
  SceneData* s = Reg().FindByName(name);
  return s ? Scene(s->handle) : Scene();
}
int SceneManager::sceneCount() {
  int n = 0;
  for (auto& s : Reg().scenes())
    n += s->handle != kDontDestroyOnLoadScene && s->loaded;
  return n;
}
Scene SceneManager::GetSceneAt(int index) {
  for (auto& s : Reg().scenes()) {
    if (s->handle == kDontDestroyOnLoadScene || !s->loaded) continue;
    // Counts only what sceneCount counts. With 1 persistent, 2 loaded, 3 still loading and 4
    // loaded, index 0 is scene 2, index 1 is scene 4, and index 2 gives a default Scene.
    if (index-- == 0) return Scene(s->handle);
  }
  return Scene();
}
bool SceneManager::IsSceneInBuild(std::string_view name) {
  return !Reg().FileFor(name).empty();
}
std::vector<std::string> SceneManager::ScenesInBuild() {
  return Reg().AllSceneNames();
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
  return Reg().QueueLoad(name, mode);
}
Scene SceneManager::CreateScene(std::string_view name) {
  return Scene(Reg().CreateEmpty(name));
}
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  // Still goes through the queue: the old scene remains when this returns, and the load runs in a
  // Step once earlier jobs are done.
  Reg().QueueLoad(name, mode, true);
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
  return Reg().QueueUnload(scene.handle());
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  SceneData* s = Reg().FindByName(name);
  return s ? Reg().QueueUnload(s->handle) : nullptr;
}
Signal<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
  return Reg().loaded;
}
Signal<Scene>& SceneManager::sceneUnloaded() {
  return Reg().unloaded;
}
Signal<Scene, Scene>& SceneManager::activeSceneChanged() {
  return Reg().active_changed;
}

}  // namespace platform
