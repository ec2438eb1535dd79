/*
 * Keeps the context's list of enabled cameras and converts between world units and pixels for
 * them. Enabling appends a camera to RenderContext::cameras and disabling erases it; main() and
 * allCameras() walk that list and pass over objects being destroyed. The two point conversions use
 * the current Screen size with y up, while View() takes the surface size from its caller for the
 * y-down mapping used in drawing.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/render/render_context.h"

namespace platform {

namespace {

float ScreenW() {
  return static_cast<float>(std::max(1, Screen::width()));
}
// The floor of 1 keeps aspect() from dividing by zero before the screen has a size.
float ScreenH() {
  return static_cast<float>(std::max(1, Screen::height()));
}

}  // namespace

void Camera::Fields(FieldVisitor& f) {
  f.Field("orthographicSize", orthographicSize);
  f.Field("backgroundColor", backgroundColor);
  f.Field("depth", depth);
  f.Field("isMain", isMain);
  f.Field("cullingMask", cullingMask);
}

void Camera::OnEnable() {
  if (listed_) return;
  Statics<RenderContext>().cameras.push_back(this);
  listed_ = true;
}

void Camera::OnDisable() {
  if (!listed_) return;
  auto& list = Statics<RenderContext>().cameras;
  // Kept in order: the first enabled main camera wins.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  listed_ = false;
}

Camera::~Camera() {
  // The list belongs to the engine context, so it is touched only while a context exists.
  if (listed_ && Engine::CurrentOrNull()) OnDisable();
}

Camera* Camera::main() {
  for (Camera* c : Statics<RenderContext>().cameras)
    if (c->isMain && !c->IsDestroying() && !c->gameObject()->IsDestroying()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Statics<RenderContext>().cameras)
    if (!c->IsDestroying() && !c->gameObject()->IsDestroying()) out.push_back(c);
  return out;
}

float Camera::aspect() const {
  return ScreenW() / ScreenH();
}

float Camera::PixelsPerUnit() const {
  // A screen 1000 pixels high at size 5 gives 1000 / 10 = 100. The floor keeps a zero or negative
  // size from dividing by zero or turning the picture over.
  return ScreenH() / (2.f * std::max(orthographicSize, 1e-6f));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 c = transform().position();
  const float ppu = PixelsPerUnit();
  return {(world.x - c.x) * ppu + ScreenW() * 0.5f, (world.y - c.y) * ppu + ScreenH() * 0.5f,
          world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 c = transform().position();
  const float ppu = PixelsPerUnit();
  return {(screen.x - ScreenW() * 0.5f) / ppu + c.x, (screen.y - ScreenH() * 0.5f) / ppu + c.y,
          screen.z + c.z};
}

CameraView Camera::View(float width, float height) const {
  const Vec3 c = transform().position();
  CameraView v;
  v.ppu = std::max(1.f, height) / (2.f * std::max(orthographicSize, 1e-6f));
  v.origin = {c.x, c.y};
  v.width = width;
  v.height = height;
  return v;
}

}  // namespace platform
