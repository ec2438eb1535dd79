#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/signal.h"

namespace platform {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A value that names a loaded (or loading) scene by handle; it stays safe to hold after the
// scene is gone, when IsValid() turns false (its name stays known).
class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}

  int handle() const { return handle_; }
  bool IsValid() const;
  bool isLoaded() const;
  std::string name() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  friend bool operator==(Scene a, Scene b) { return a.handle_ == b.handle_; }

 private:
  int handle_ = 0;
};

// Progress of an asynchronous scene load or unload. Progress stops at 0.9 while activation is
// not allowed; `completed` runs once, when isDone becomes true.
class AsyncOperation {
 public:
  float progress = 0.f;
  bool isDone = false;
  bool allowSceneActivation = true;
  std::function<void(AsyncOperation&)> completed;
};

// The scenes of the application are the JSON files under the assets' scenes folder.
class SceneManager {
 public:
  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByName(std::string_view name);
  static int sceneCount();
  static Scene GetSceneAt(int index);
  static bool IsSceneInBuild(std::string_view name);
  static std::vector<std::string> ScenesInBuild();

  // Null (with an error in the log) when the scene is not part of the application.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // Finishes during the next frame.
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // A new empty scene next to the loaded ones; it does not become the active scene.
  static Scene CreateScene(std::string_view name);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  static Signal<Scene, LoadSceneMode>& sceneLoaded();
  static Signal<Scene>& sceneUnloaded();
  static Signal<Scene, Scene>& activeSceneChanged();  // (previous, new)
};

}  // namespace platform
