#pragma once

#include "platform/core/object.h"

namespace platform {

// A UI root. Drawing and layout arrive with the window layer; the sorting order already decides
// which canvas is on top.
class Canvas : public Component {
  RC_COMPONENT(Canvas)
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  void Fields(FieldVisitor& f) override;
};

class CanvasScaler : public Component {
  RC_COMPONENT(CanvasScaler)
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  Vec2 referenceResolution{1920, 1080};
  void Fields(FieldVisitor& f) override;
};

// Finds what a touch hits on its canvas.
class GraphicRaycaster : public Component {
  RC_COMPONENT(GraphicRaycaster)
};

// The UI event dispatcher; one per program is enough, the first live one is current.
class EventSystem : public Component {
  RC_COMPONENT(EventSystem)
 public:
  static EventSystem* current();
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }

 private:
  Handle<GameObject> selected_;
};

// Turns touches and mouse buttons into UI pointer events.
class StandaloneInputModule : public Component {
  RC_COMPONENT(StandaloneInputModule)
 public:
  bool forceModuleActive = false;
  void Fields(FieldVisitor& f) override;
};

void RegisterUiComponents();

}  // namespace platform
