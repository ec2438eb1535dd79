/*
 * Works out a world position against a camera's box and moves the object's transform there.
 * SetAlignment feeds the current position and the component's settings into CalculatePosition,
 * which measures either the safe area or the whole view. CalculateOffsetForPosition goes the other
 * way for the whole view, giving the offsets that would reproduce a position.
 */
#include "framework/panels/safe_area_alignment.h"

#include "framework/panels/get_screen.h"
#include "platform/core/application.h"
#include "platform/render/camera.h"

namespace framework {

using platform::Camera;
using platform::EnumName;
using platform::PixelRect;
using platform::Vec2;
using platform::Vec3;

namespace {
// The numbers are the enumerators' values, so a change to either enum must be made here as well.
constexpr EnumName kHNames[] = {{0, "none"}, {1, "left"}, {2, "center"}, {3, "right"}};
constexpr EnumName kVNames[] = {{0, "none"}, {1, "top"}, {2, "center"}, {3, "bottom"}};

struct Box {
  Vec3 min, max, center;
};

// Dereferences the camera, so callers test it for null first.
Box ViewBox(const Camera* camera) {
  const Vec3 min = GetScreen::MinWorld(camera), max = GetScreen::MaxWorld(camera);
  return {min, max, camera->transform().position()};
}

// The corners and middle are taken in pixels and then converted: x 100 with width 800 gives 100,
// 900 and 500.
Box SafeAreaBox(const Camera* camera) {
  const PixelRect s = platform::Screen::safeArea();
  return {camera->ScreenToWorldPoint({s.x, s.y, 0}),
          camera->ScreenToWorldPoint({s.x + s.width, s.y + s.height, 0}),
          camera->ScreenToWorldPoint({s.x + s.width * 0.5f, s.y + s.height * 0.5f, 0})};
}
}  // namespace

std::span<const EnumName> EnumNames(SafeAreaAlignment::hAlignment) {
  return kHNames;
}
std::span<const EnumName> EnumNames(SafeAreaAlignment::vAlignment) {
  return kVNames;
}

void SafeAreaAlignment::Fields(platform::FieldVisitor& f) {
  f.Field("awakeApply", awakeApply);
  f.Field("relativeSafeArea", relativeSafeArea);
  f.Field("hAlign", hAlign);
  f.Field("vAlign", vAlign);
  f.Field("xOffset", xOffset);
  f.Field("yOffset", yOffset);
}

void SafeAreaAlignment::Awake() {
  if (awakeApply) SetAlignment();
}

// Awake and Start test the flag in opposite ways, so exactly one of them applies the alignment.
void SafeAreaAlignment::Start() {
  if (!awakeApply) SetAlignment();
}

// Repeating it does not add up, since offsets are measured from the box and not from the current
// position.
void SafeAreaAlignment::SetAlignment() {
  platform::Transform& t = transform();
  t.SetPosition(CalculatePosition(t.position(), GetScreen::FindCamera(), hAlign, vAlign, xOffset,
                                  yOffset, relativeSafeArea));
}

Vec3 SafeAreaAlignment::CalculatePosition(Vec3 current, const Camera* camera, hAlignment horizontal,
                                          vAlignment vertical, float xOffset, float yOffset,
                                          bool relativeSafeArea) {
  if (!camera) return current;
  const Box box = relativeSafeArea ? SafeAreaBox(camera) : ViewBox(camera);
  Vec3 p = current;
  // Offsets are signed along the world axis: a left edge at -8 with offset 0.5 gives -7.5, while
  // an inset from a right edge at 8 needs -0.5 to give 7.5.
  switch (horizontal) {
    case hAlignment::left:
      p.x = box.min.x + xOffset;
      break;
    case hAlignment::center:
      p.x = box.center.x + xOffset;
      break;
    case hAlignment::right:
      p.x = box.max.x + xOffset;
      break;
    case hAlignment::none:
      break;
  }
  switch (vertical) {
    case vAlignment::top:
      p.y = box.max.y + yOffset;
      break;
    case vAlignment::center:
      p.y = box.center.y + yOffset;
      break;
    case vAlignment::bottom:
      p.y = box.min.y + yOffset;
      break;
    case vAlignment::none:
      break;
  }
  return p;
}

// Undoes CalculatePosition with relativeSafeArea false: x -7.5 against a left edge at -8 gives
// back 0.5.
Vec2 SafeAreaAlignment::CalculateOffsetForPosition(Vec3 position, const Camera* camera,
                                                   hAlignment horizontal, vAlignment vertical) {
  if (!camera) return {};
  const Box box = ViewBox(camera);
  Vec2 o;
  switch (horizontal) {
    case hAlignment::left:
      o.x = position.x - box.min.x;
      break;
    case hAlignment::center:
      o.x = position.x - box.center.x;
      break;
    case hAlignment::right:
      o.x = position.x - box.max.x;
      break;
    case hAlignment::none:
      break;
  }
  switch (vertical) {
    case vAlignment::top:
      o.y = position.y - box.max.y;
      break;
    case vAlignment::center:
      o.y = position.y - box.center.y;
      break;
    case vAlignment::bottom:
      o.y = position.y - box.min.y;
      break;
    case vAlignment::none:
      break;
  }
  return o;
}

}  // namespace framework
