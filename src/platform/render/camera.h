#pragma once

#include <vector>

#include "platform/core/object.h"

namespace platform {

// How one camera maps the world onto the renderer's pixels (origin top left, y down, as SDL
// draws), fixed for the frame being drawn.
struct CameraView {
  float ppu = 100;              // pixels per world unit
  Vec2 origin;                  // the camera's world position
  float width = 0, height = 0;  // the drawing surface, pixels
  Vec2 ToPixels(Vec3 world) const {
    return {(world.x - origin.x) * ppu + width * 0.5f, height * 0.5f - (world.y - origin.y) * ppu};
  }
};

// An orthographic camera looking along +z from its position: smaller z is nearer the viewer.
// Its rotation is ignored. Screen points are pixels with the origin at the bottom left (y up),
// like the safe area; their z is the distance in front of the camera.
class Camera : public Component {
  RC_COMPONENT(Camera)
 public:
  float orthographicSize = 5.f;  // half the view's height in world units
  Color backgroundColor{0.2f, 0.3f, 0.45f, 1.f};
  float depth = 0.f;     // cameras draw in increasing depth
  bool isMain = false;   // the scene's main camera
  int cullingMask = -1;  // object layers it draws, one bit per layer

  // The main camera: the first live camera marked isMain, else none.
  static Camera* main();
  static std::vector<Camera*> allCameras();

  float aspect() const;  // screen width / height
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  float PixelsPerUnit() const;  // screen pixels per world unit
  // The mapping onto a drawing surface of `width` x `height` pixels.
  CameraView View(float width, float height) const;
  bool Draws(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1); }

  void Fields(FieldVisitor& f) override;
  ~Camera() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool listed_ = false;
};

}  // namespace platform
