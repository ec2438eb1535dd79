#pragma once

#include <string>
#include <string_view>

namespace framework {

// Moves the application between its scenes. For now a direct load; fades, offers and
// loadables build on this front.
class SceneLoaderBase {
 public:
  static constexpr const char* zero_scene = "InitScene";
  static constexpr const char* none_scene = "None";

  // True while a scene switch is under way.
  static bool IsLoadingLevel();
  static void SwitchToScene(std::string_view scene);
  // Start-up hook: from the start scene on to the settings' first scene.
  static void StaticAwake();
};

}  // namespace framework
