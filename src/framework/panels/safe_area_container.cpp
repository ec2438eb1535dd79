/*
 * Turns the device's safe area from pixels into anchors on a UI box, and into world points for
 * other code. Awake finds the box and Update polls the area, applying it again when it changes.
 * The static overloads can anchor a box that has no such component.
 */
#include "framework/panels/safe_area_container.h"

#include "framework/panels/get_screen.h"
#include "framework/runtime/next_frame_call.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"

namespace framework {

using platform::PixelRect;
using platform::RectTransform;
using platform::Screen;
using platform::Vec3;

void SafeAreaContainer::Fields(platform::FieldVisitor& f) {
  f.Field("ignoreX", ignoreX);
  f.Field("ignoreY", ignoreY);
}

void SafeAreaContainer::Awake() {
  container = gameObject()->GetComponent<RectTransform>();
  if (!container) {
    platform::Log::Error("Cannot apply safe area - no RectTransform found on " +
                         gameObject()->name());
    return;
  }
  Refresh();
}

void SafeAreaContainer::Update() {
  if (container) Refresh();
}

void SafeAreaContainer::Refresh() {
  const PixelRect safe = Screen::safeArea();
  // Polling runs per frame, so an unchanged area leaves the anchors alone.
  if (safe == lastSafeArea) return;
  lastSafeArea = safe;
  Refresh(safe, container.Get(), ignoreX, ignoreY);
}

void SafeAreaContainer::Refresh(RectTransform* rect, bool IgnoreX, bool IgnoreY) {
  Refresh(Screen::safeArea(), rect, IgnoreX, IgnoreY);
}

void SafeAreaContainer::Refresh(PixelRect safeArea, RectTransform* rect, bool IgnoreX,
                                bool IgnoreY) {
  if (!rect) return;
  const float width = static_cast<float>(Screen::width());
  const float height = static_cast<float>(Screen::height());
  // An ignored axis takes the full screen span, so its anchors become 0 and 1.
  if (IgnoreX) {
    safeArea.x = 0;
    safeArea.width = width;
  }
  if (IgnoreY) {
    safeArea.y = 0;
    safeArea.height = height;
  }
  // Must come before the divisions by the screen size. The box may be destroyed before the next
  // frame, so the retry holds a Handle.
  if (width <= 0 || height <= 0) {
    platform::Handle<RectTransform> target(rect);
    NextFrameCall::Add([target, IgnoreX, IgnoreY] {
      if (RectTransform* r = target.Get()) Refresh(r, IgnoreX, IgnoreY);
    });
    return;
  }
  // On a screen 2000 pixels wide, x 100 and width 1800 give anchors 0.05 and 0.95.
  rect->SetAnchorMin({safeArea.x / width, safeArea.y / height});
  rect->SetAnchorMax(
      {(safeArea.x + safeArea.width) / width, (safeArea.y + safeArea.height) / height});
}

PixelRect SafeAreaContainer::SafeArea() {
  return Screen::safeArea();
}

Vec3 SafeAreaContainer::MinSafeAreaWorld() {
  const PixelRect s = SafeArea();
  return GetScreen::ScreenToWorldPoint({s.x, s.y, 0});
}

Vec3 SafeAreaContainer::MaxSafeAreaWorld() {
  const PixelRect s = SafeArea();
  return GetScreen::ScreenToWorldPoint({s.x + s.width, s.y + s.height, 0});
}

Vec3 SafeAreaContainer::CenterSafeAreaWorld() {
  const PixelRect s = SafeArea();
  return GetScreen::ScreenToWorldPoint({s.x + s.width * 0.5f, s.y + s.height * 0.5f, 0});
}

// The edge getters convert the current safe area on each call and keep nothing.
float SafeAreaContainer::left() {
  return MinSafeAreaWorld().x;
}
float SafeAreaContainer::bottom() {
  return MinSafeAreaWorld().y;
}
float SafeAreaContainer::right() {
  return MaxSafeAreaWorld().x;
}
float SafeAreaContainer::top() {
  return MaxSafeAreaWorld().y;
}

}  // namespace framework
