#pragma once

#include <span>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene_file.h"
#include "platform/render/sprite.h"
#include "platform/ui/event_system.h"  // who sets up a canvas sets up its dispatcher too
#include "platform/ui/rect_transform.h"

namespace platform {

class Graphic;
class Renderer;

// A UI root drawn over the world. Its rectangle is the screen divided by the scale factor of
// its CanvasScaler; canvases draw in increasing sortingOrder (equal orders: in the order they
// were enabled), each drawing its graphics in hierarchy order. Every render mode is drawn as a
// screen overlay. A canvas below another canvas is part of that one's hierarchy.
class Canvas : public Component {
  RC_COMPONENT(Canvas)
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  void Fields(FieldVisitor& f) override;

  // Where the canvases draw among the renderer's overlay passes.
  static constexpr int kOverlayOrder = 0;

  float scaleFactor() const;
  bool isRootCanvas() const;
  // The topmost canvas this one is part of.
  Canvas* rootCanvas();
  // The screen in pixels.
  Rect pixelRect() const;
  // World matrix (screen pixels) and rectangle of a root canvas; its Transform follows.
  void ScreenPlacement(Affine& world, Rect& rect) const;

  // The canvas on `go` when no canvas is above it, else null.
  static Canvas* RootCanvasOn(GameObject* go);
  // The nearest canvas on `go` or above it.
  static Canvas* Above(GameObject* go);
  // Lays out every canvas and lists what it draws; drawing and raycasts do this themselves.
  static void ForceUpdateCanvases();

  // What one graphic of the canvas draws with, from the last layout.
  struct Entry {
    Graphic* graphic;
    Affine world;
    Rect rect;
    float alpha;   // of the canvas groups above it
    bool raycast;  // no canvas group above it turns raycasts off
    int clip;      // index into clips(), -1 for none
  };
  std::span<const Entry> entries() const { return entries_; }
  std::span<const Rect> clips() const { return clips_; }  // screen pixels

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct CanvasPass;
  void PlaceTransform(const Affine& world) const;
  std::vector<Entry> entries_;
  std::vector<Rect> clips_;
  uint64_t enabled_seq_ = 0;
};

class CanvasScaler : public Component {
  RC_COMPONENT(CanvasScaler)
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0;  // MatchWidthOrHeight: 0 follows the width, 1 the height
  float scaleFactor = 1;         // ConstantPixelSize
  void Fields(FieldVisitor& f) override;

  // The scale for a screen of that size.
  float ScaleFor(float screen_width, float screen_height) const;
};

// Lets touches hit the graphics of its canvas; a canvas without one is only drawn.
class GraphicRaycaster : public Component {
  RC_COMPONENT(GraphicRaycaster)
};

// Draws every canvas, lowest sortingOrder first, over whatever the renderer already holds.
void DrawCanvases(Renderer& renderer);
// The art the canvases show on a renderer of `width` x `height` pixels, appended to `needs` (for
// RenderSystem::PrepareArtInBackground; lays the canvases out).
void CanvasArt(int width, int height, std::vector<Sprite::Need>& needs);

// The topmost raycast target under a screen point, or false.
bool RaycastCanvases(Vec2 screen, RaycastResult& hit);
// Every raycast target under the point, topmost first.
void RaycastCanvasesAll(Vec2 screen, std::vector<RaycastResult>& hits);

void RegisterUiComponents();

std::span<const EnumName> EnumNames(Canvas::RenderMode);
std::span<const EnumName> EnumNames(CanvasScaler::ScaleMode);
std::span<const EnumName> EnumNames(CanvasScaler::ScreenMatchMode);

}  // namespace platform
