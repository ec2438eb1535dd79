#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/sprite.h"

namespace platform {

class Camera;
class Drawable;
class Renderer;

// The drawing state of one engine context (reached through Statics<RenderContext>()).
struct RenderContext {
  Renderer* renderer = nullptr;

  // Enabled world drawables and cameras, in no particular order; drawing sorts them.
  std::vector<Drawable*> drawables;
  std::vector<Camera*> cameras;  // in the order they were enabled
  uint64_t next_sequence = 1;

  std::vector<std::string> sorting_layers{"Default"};
  int sorting_layers_version = 1;  // drawables re-resolve their layer when it changes

  struct OverlayPass {
    int id;
    int order;
    std::function<void(Renderer&)> draw;
    // The art the pass draws on a renderer of that size (RenderSystem::PrepareArtInBackground).
    std::function<void(int, int, std::vector<Sprite::Need>&)> needs;
    bool removed = false;
  };
  std::vector<OverlayPass> overlay_passes;  // sorted by order, then by when they were added
  // Changes made while the passes draw wait until they are done, so none moves under its call.
  std::vector<OverlayPass> added_while_drawing;
  int next_overlay_id = 1;
  bool drawing_overlays = false;
};

}  // namespace platform
