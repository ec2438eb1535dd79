/*
 * Computes the camera's visible rectangle in world units from its position, orthographicSize and
 * aspect. The edge getters pick one coordinate from MinWorld or MaxWorld. The camera is looked up
 * again on each query, so a change of main camera shows at the next call.
 */
#include "framework/panels/get_screen.h"

#include "platform/render/camera.h"

namespace framework {

using platform::Camera;
using platform::Vec3;

Camera* GetScreen::FindCamera() {
  if (Camera* main = Camera::main()) return main;
  const auto cameras = Camera::allCameras();
  for (Camera* c : cameras)
    if (c->gameObject()->name() == "Main Camera") return c;
  return cameras.empty() ? nullptr : cameras.front();
}

// orthographicSize is half the view's height. With size 5, aspect 1.6 and the camera at x = 2, the
// left edge is 2 - 8 = -6 and the right edge 10.
Vec3 GetScreen::MinWorld(const Camera* camera) {
  if (!camera) return {};
  const Vec3 c = camera->transform().position();
  const float s = camera->orthographicSize;
  return {c.x - s * camera->aspect(), c.y - s, c.z};
}

Vec3 GetScreen::MaxWorld(const Camera* camera) {
  if (!camera) return {};
  const Vec3 c = camera->transform().position();
  const float s = camera->orthographicSize;
  return {c.x + s * camera->aspect(), c.y + s, c.z};
}

float GetScreen::left() {
  return MinWorld(FindCamera()).x;
}
float GetScreen::right() {
  return MaxWorld(FindCamera()).x;
}
float GetScreen::bottom() {
  return MinWorld(FindCamera()).y;
}
float GetScreen::top() {
  return MaxWorld(FindCamera()).y;
}

float GetScreen::width() {
  const Camera* camera = FindCamera();
  // Independent of the camera's position: size 5 and aspect 1.6 give 2 * 5 * 1.6 = 16.
  return camera ? 2.f * camera->orthographicSize * camera->aspect() : 0.f;
}

float GetScreen::height() {
  const Camera* camera = FindCamera();
  return camera ? 2.f * camera->orthographicSize : 0.f;
}

Vec3 GetScreen::ScreenToWorldPoint(Vec3 point) {
  const Camera* camera = FindCamera();
  return camera ? camera->ScreenToWorldPoint(point) : point;
}

Vec3 GetScreen::WorldToScreenPoint(Vec3 point) {
  const Camera* camera = FindCamera();
  return camera ? camera->WorldToScreenPoint(point) : point;
}

}  // namespace framework
