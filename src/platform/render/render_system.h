#pragma once

#include <functional>
#include <vector>

#include "platform/render/sprite.h"

namespace platform {

class Engine;
class Renderer;

// The drawing of a frame: clear with the main camera's background, the world drawables of
// each camera (in increasing depth), the debug shapes, then the overlay passes (UI canvases)
// in increasing order.
class RenderSystem {
 public:
  using OverlayPass = std::function<void(Renderer&)>;
  // The art an overlay pass shows on a renderer of `width` x `height` pixels.
  using OverlayArt = std::function<void(int width, int height, std::vector<Sprite::Need>& out)>;

  // Draws the current state into `renderer` (not presented). An offscreen renderer is first
  // resized to the screen; a window's drawable size is reported to the screen.
  static void Render(Renderer& renderer);
  // Starts rasterizing, on worker threads, the art the current state shows on a screen of
  // `width` x `height` (Sprite::PrepareInBackground), so that a start-up can make its window and
  // renderer meanwhile. The next Render waits for it.
  static void PrepareArtInBackground(int width, int height);
  // Makes the engine draw into the current renderer, and present, at the end of each frame.
  static void Install(Engine& engine);
  // What Install makes the engine do: Render into the current renderer, if any, and present.
  static void RenderAndPresent();

  // A pass drawn over the world in screen pixels; equal orders draw in the order added.
  // Returns an id for RemoveOverlayPass. Passes may be added or removed while drawing.
  static int AddOverlayPass(int order, OverlayPass draw, OverlayArt art = {});
  static void RemoveOverlayPass(int id);

  // What the last Render drew: world drawables over all cameras.
  static int drawnLastFrame();
};

// Registers Camera, SpriteRenderer and TextMesh with the scene files.
void RegisterRenderComponents();

}  // namespace platform
