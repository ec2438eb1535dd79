/*
 * Translates between the game's Scenes values and the scene names the framework's loader works
 * with, and tells listeners when the active scene changes. The switching calls turn a value into a
 * name and pass it on; the engine's notification comes back as two scenes, which are parsed and
 * handed to each listener. The listeners and the engine connection are shared state that the
 * subscribe and unsubscribe calls keep in step.
 */
#include "game/frame/scene_loader.h"

#include <vector>

#include "framework/ads/ads_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace game {

namespace {
// A connection of 0 means the engine's notification is not hooked; it is hooked exactly while
// listeners is not empty.
struct SceneLoadedState {
  std::vector<SceneLoader::OnSceneLoadedDelegate> listeners;
  int connection = 0;
};
SceneLoadedState& S() {
  return platform::Statics<SceneLoadedState>();
}

// A scene outside the game's list reaches the listeners as None.
void OnActiveSceneChanged(platform::Scene from, platform::Scene to) {
  const Scenes f = ParseScene(from.name());
  const Scenes t = ParseScene(to.name());
  const auto listeners = S().listeners;  // a listener may unsubscribe
  for (const auto& l : listeners)
    l(f, t);
}
}  // namespace

SceneLoader::Handler SceneLoader::SwitchToScene(Scenes target_scene, float fade_duration) {
  return SceneLoaderBase::SwitchToScene(SceneName(target_scene), fade_duration);
}

SceneLoader::Handler SceneLoader::SwitchToScene(Scenes target_scene, float fade_duration,
                                                platform::LoadSceneMode scene_load_mode) {
  return SceneLoaderBase::SwitchToScene(SceneName(target_scene), fade_duration, scene_load_mode);
}

SceneLoader::Handler SceneLoader::SwitchToScene(Scenes target_scene,
                                                framework::TransitionMethod transition_type,
                                                float fade_duration,
                                                platform::LoadSceneMode scene_load_mode) {
  return SceneLoaderBase::SwitchToScene(SceneName(target_scene), transition_type, fade_duration,
                                        scene_load_mode);
}

// The ad request travels as a callback of its own; without show_ads that callback is left empty.
SceneLoader::Handler SceneLoader::SimulateTransition(std::function<void()> on_screen_obscured,
                                                     bool show_ads, float override_duration) {
  std::function<void()> ads;
  if (show_ads) ads = [] { framework::AdsManager::ShowInterstitial(); };
  return SceneLoaderBase::SimulateTransition(std::move(on_screen_obscured), std::move(ads),
                                             override_duration);
}

Scenes SceneLoader::GetCurrentScene() {
  return ParseScene(GetCurrentSceneName());
}

// An empty delegate is ignored. Connecting only for the first listener matters: a second
// connection would call everyone twice per change.
void SceneLoader::SubscribeOnSceneLoaded(OnSceneLoadedDelegate listener) {
  if (!listener) return;
  auto& s = S();
  if (s.listeners.empty())
    s.connection = platform::SceneManager::activeSceneChanged().Connect(&OnActiveSceneChanged);
  s.listeners.push_back(std::move(listener));
}

// Searches from the newest, so a listener subscribed twice loses its later subscription and keeps
// the earlier one.
void SceneLoader::UnsubscribeOnSceneLoaded(const OnSceneLoadedDelegate& listener) {
  auto& s = S();
  for (auto it = s.listeners.rbegin(); it != s.listeners.rend(); ++it)
    if (*it == listener) {
      // The base of a reverse iterator points one element past it, hence the step before
      // converting.
      s.listeners.erase(std::next(it).base());
      break;
    }
  // The connection check keeps a call with nothing subscribed from disconnecting.
  if (s.listeners.empty() && s.connection) {
    platform::SceneManager::activeSceneChanged().Disconnect(s.connection);
    s.connection = 0;
  }
}

// The position is set first, so a banner shown by this call comes up in its new place. Without a
// value in visible, the banner stays shown or hidden as it was.
void SceneLoader::OverrideBannerSettings(std::optional<bool> visible,
                                         framework::BannerPosition pos) {
  if (pos != framework::BannerPosition::Undefined) framework::AdsManager::SetBannerPosition(pos);
  if (!visible) return;
  if (*visible)
    framework::AdsManager::ShowSmallBanner();
  else
    framework::AdsManager::HideSmallBanner();
}

}  // namespace game
