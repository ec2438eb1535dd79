/*
 * Listens for Escape between OnEnable and OnDisable; OnKey then switches the scene, by sceneName
 * when it is filled and otherwise by target_scene.
 */
#include "game/frame/switch_back_to_scene.h"

#include "framework/panels/key_listener.h"
#include "game/frame/scene_loader.h"

namespace game {

using framework::KeyListener;

void SwitchBackToScene::Fields(platform::FieldVisitor& f) {
  f.Field("target_scene", target_scene);
  f.Field("sceneName", sceneName);
}

void SwitchBackToScene::OnEnable() {
  KeyListener::AddKey(platform::KeyCode::Escape,
                      KeyListener::Listener::Bind(this, &SwitchBackToScene::OnKey));
}

void SwitchBackToScene::OnDisable() {
  // Binds the same object and method as OnEnable, so the two delegates match; another binding
  // would leave the listener in place.
  KeyListener::UnsubscribeOnKeyPressed(
      KeyListener::Listener::Bind(this, &SwitchBackToScene::OnKey));
}

void SwitchBackToScene::OnKey(platform::KeyCode key) {
  if (key != platform::KeyCode::Escape) return;
  if (!sceneName.empty())
    framework::SceneLoaderBase::SwitchToScene(sceneName);
  else
    SceneLoader::SwitchToScene(target_scene);
}

}  // namespace game
