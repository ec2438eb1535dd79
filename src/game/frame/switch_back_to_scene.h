#pragma once

#include <string>

#include "game/frame/scenes.h"
#include "platform/core/input.h"
#include "platform/core/object.h"

namespace game {

// The back key (Escape) goes to a scene while this is enabled; a non-empty sceneName names the
// scene instead of target_scene.
class SwitchBackToScene : public platform::Component {
  RC_COMPONENT(SwitchBackToScene)
 public:
  Scenes target_scene = Scenes::None;
  std::string sceneName;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnKey(platform::KeyCode key);
};

}  // namespace game
