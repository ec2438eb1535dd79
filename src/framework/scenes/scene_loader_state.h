#pragma once

// The scene loader's static state, shared by its transition, offer and loadable parts.
// Internal to src/framework/scenes.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "framework/scenes/loadable.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/core/engine.h"

namespace framework::scenes_detail {

struct LoaderState {
  SceneLoaderBase::Handler transition_handler;
  SafeEvent<void()> screenObscured;
  SafeEvent<void()> sceneNotFound;
  SafeEvent<void(const std::string&)> simulatedScreenShown;
  // Replaced as a whole on every change, so a raise walks a stable copy.
  std::shared_ptr<const std::vector<SceneLoaderBase::ProgressListener>> load_progress =
      std::make_shared<std::vector<SceneLoaderBase::ProgressListener>>();
  std::list<std::shared_ptr<ILoadable>> loaddable_list;

  bool offers_created = false;
  std::vector<std::shared_ptr<ISceneOffer>> offers_list;
  std::vector<SceneLoaderBase::OfferFactory> offer_types;
  std::string suspended_scene;
  std::string previous_scene = SceneLoaderBase::none_scene;
};

inline LoaderState& State() {
  return platform::Statics<LoaderState>();
}

}  // namespace framework::scenes_detail
