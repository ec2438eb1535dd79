/*
 * Collects debug lines and circles in one list per engine context until they are drawn. Line, Ray
 * and Circle give each shape an expiry in unscaled time and pass it to Add; Render draws the whole
 * list first and removes expired shapes afterwards, so a shape of zero duration is still seen
 * once.
 */
#include "platform/render/debug_draw.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace platform {

namespace {

// Shapes beyond this many are dropped: a forgotten loop must not eat the memory.
constexpr size_t kMaxShapes = 10000;

struct DebugShapes {
  struct Shape {
    bool circle;
    Vec3 a, b;
    float radius;
    Color color;
    double until;  // real (unscaled) time
  };
  std::vector<Shape> shapes;
};

double Now() {
  return Engine::Current().time().unscaled_time;
}

void Add(const DebugShapes::Shape& s) {
  if (!Renderer::current()) return;
  auto& list = Statics<DebugShapes>().shapes;
  if (list.size() >= kMaxShapes) {
    // Whatever an earlier frame left undrawn goes first.
    const double now = Now();
    // Strictly less, unlike the test in Render: a shape of zero duration added this frame has
    // `until` equal to now and has not been drawn yet, so it must survive.
    std::erase_if(list, [now](const DebugShapes::Shape& x) { return x.until < now; });
    if (list.size() >= kMaxShapes) return;
  }
  list.push_back(s);
}

}  // namespace

void DebugDraw::Line(Vec3 from, Vec3 to, Color color, float duration) {
  // A negative duration counts as 0, so the shape cannot expire before its first drawing.
  Add({false, from, to, 0, color, Now() + std::max(0.f, duration)});
}

void DebugDraw::Ray(Vec3 start, Vec3 direction, Color color, float duration) {
  Line(start, start + direction, color, duration);
}

void DebugDraw::Circle(Vec3 centre, float radius, Color color, float duration) {
  Add({true, centre, {}, radius, color, Now() + std::max(0.f, duration)});
}

void DebugDraw::Clear() {
  Statics<DebugShapes>().shapes.clear();
}

size_t DebugDraw::pending() {
  return Statics<DebugShapes>().shapes.size();
}

void DebugDraw::Render(Renderer& renderer, const CameraView& view) {
  auto& list = Statics<DebugShapes>().shapes;
  if (list.empty()) return;
  for (const auto& s : list) {
    if (s.circle)
      renderer.DrawCircle(view.ToPixels(s.a), s.radius * view.ppu, s.color);
    else
      renderer.DrawLine(view.ToPixels(s.a), view.ToPixels(s.b), s.color);
  }
  const double now = Now();
  std::erase_if(list, [now](const DebugShapes::Shape& x) { return x.until <= now; });
}

}  // namespace platform
