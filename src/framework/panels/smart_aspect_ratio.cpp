/*
 * Refits an orthographic camera to the screen's shape at creation and on every resize. Both hooks
 * run Apply, which restores the authored size, then walks the aspect list for the first entry the
 * screen reaches and rescales by that entry's type. With no camera it only logs a warning.
 */
#include "framework/panels/smart_aspect_ratio.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace framework {

namespace {
bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_MIN * 8);
}

// Screen ratios are compared at two decimals; halves round to even so a ratio sitting exactly
// between two steps always lands the same way.
float RoundHundredths(float r) {
  const float scaled = r * 100.f;
  float whole = std::floor(scaled);
  const float rest = scaled - whole;
  if (rest > 0.5f || (rest == 0.5f && std::fmod(whole, 2.f) != 0)) whole += 1;
  return whole / 100.f;
}
}  // namespace

void SmartAspectRatio::Aspect::Fields(platform::FieldVisitor& f) {
  f.Field("x", x);
  f.Field("y", y);
  f.Field("type", type);
}

void SmartAspectRatio::Fields(platform::FieldVisitor& f) {
  f.Field("defaultAspectX", defaultAspectX);
  f.Field("defaultAspectY", defaultAspectY);
  f.Field("aspects", aspects);
}

// Fraction 0 returns size unchanged and 2 gives size * defaultAspect / aspect, which keeps the
// width. For size 5 on a 4:3 view against 16:9, fraction 1 gives about 5.71 and fraction 2 about
// 6.67.
float SmartAspectRatio::SizeForAspect(float size, float aspect, float fraction,
                                      float defaultAspect) {
  return size * defaultAspect / (aspect + (1.f - fraction / 2.f) * (defaultAspect - aspect));
}

void SmartAspectRatio::Awake() {
  Apply();
}

void SmartAspectRatio::OnScreenResized() {
  Apply();
}

void SmartAspectRatio::Apply() {
  auto* camera = gameObject()->GetComponent<platform::Camera>();
  if (!camera) {
    platform::Log::Warning("SmartAspectRatio on " + gameObject()->name() + " has no camera");
    return;
  }
  // Each fit starts from the size saved on the first run; otherwise repeated resizes would
  // compound.
  if (authored_size_ < 0) authored_size_ = camera->orthographicSize;
  camera->orthographicSize = authored_size_;
  const float w = static_cast<float>(platform::Screen::width());
  const float h = static_cast<float>(platform::Screen::height());
  if (w <= 0 || h <= 0 || defaultAspectX <= 0 || defaultAspectY <= 0) return;
  const bool landscape = h < w;
  const float c = landscape ? defaultAspectX / defaultAspectY : defaultAspectY / defaultAspectX;
  const float r = landscape ? w / h : h / w;
  if (Approximately(r, c)) return;
  const float rounded = RoundHundredths(r);
  for (const Aspect& a : aspects) {
    if (a.y == 0) continue;
    // The entry is cut to two decimals while the screen is rounded, so an exact match still
    // passes: 13:6 becomes 2.16 here and 2.17 for the screen.
    const float f = static_cast<float>(static_cast<int>(a.x / a.y * 100.f)) / 100.f;
    if (!(rounded > f || Approximately(rounded, f))) continue;
    if (a.type != 0)
      camera->orthographicSize =
          SizeForAspect(camera->orthographicSize, camera->aspect(), static_cast<float>(a.type), c);
    return;
  }
}

}  // namespace framework
