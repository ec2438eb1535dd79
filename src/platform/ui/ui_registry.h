#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/sprite.h"

namespace platform {

class Canvas;
class EventSystem;

// The UI's per-engine state (Statics<UiRegistry>()).
struct UiRegistry {
  std::vector<Canvas*> canvases;  // enabled, in the order they were enabled
  std::vector<Canvas*> order;     // root canvases in drawing order, from the last layout
  std::vector<EventSystem*> event_systems;
  uint64_t next_seq = 1;
  int overlay_pass = 0;             // our drawing's id in the renderer's overlay passes
  std::vector<Sprite::Need> needs;  // scratch of each drawing, reused
};

}  // namespace platform
