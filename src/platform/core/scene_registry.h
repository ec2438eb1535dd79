#pragma once

#include <deque>
#include <memory>
#include <string>
#include <map>
#include <vector>

#include "platform/core/scene.h"

namespace platform {

class GameObject;
class Template;
class SceneBuilder;

// Handles of the two scenes every context has.
inline constexpr int kDontDestroyOnLoadScene = 1;

struct SceneData {
  int handle = 0;
  std::string name;
  std::string path;
  bool loaded = false;       // activated and reported loaded
  bool activated = false;    // its objects may be active
  bool placeholder = false;  // the untitled scene that holds objects before the first load
  std::vector<GameObject*> roots;
};

// The loaded scenes and the queue of loads and unloads, processed one at a time across frames.
class SceneRegistry {
 public:
  explicit SceneRegistry(std::string scenes_folder);
  ~SceneRegistry();

  SceneData* Find(int handle);
  SceneData* FindByName(std::string_view name);  // loaded (or loading) scenes only
  int active() const { return active_; }
  bool SetActive(int handle);
  const std::vector<std::unique_ptr<SceneData>>& scenes() const { return scenes_; }
  std::string FileFor(std::string_view name) const;  // empty when not in the application
  std::vector<std::string> AllSceneNames() const;

  // `immediate`: the whole load happens in the next Step instead of over several frames.
  std::shared_ptr<AsyncOperation> QueueLoad(std::string_view name, LoadSceneMode mode,
                                            bool immediate = false);
  std::shared_ptr<AsyncOperation> QueueUnload(int handle);
  // The name an unloaded scene had, so a change notification can still say where it came from.
  std::string GoneName(int handle) const {
    auto it = gone_names_.find(handle);
    return it == gone_names_.end() ? std::string() : it->second;
  }
  // A new, empty, loaded scene (not made active).
  int CreateEmpty(std::string_view name);
  // One frame's share of the queued work.
  void Step();
  bool busy() const { return !queue_.empty(); }

  void AddRoot(GameObject* go);
  void RemoveRoot(GameObject* go);
  // Destroys every scene's objects; used when the engine context ends.
  void Clear();

  Signal<Scene, LoadSceneMode> loaded;
  Signal<Scene> unloaded;
  Signal<Scene, Scene> active_changed;

 private:
  struct Job;
  void Unload(SceneData* scene);
  void Activate(Job& job);

  std::string folder_;
  std::vector<std::unique_ptr<SceneData>> scenes_;  // the persistent scene first
  std::map<int, std::string> gone_names_;
  std::deque<std::unique_ptr<Job>> queue_;
  int active_ = 0;
  int next_handle_ = 2;
};

}  // namespace platform
