/*
 * Places an object against the camera's view in world space, and can work the offsets back from a
 * position. SetAlignment feeds the object's position and settings to CalculatePosition;
 * GetRelativePosition goes the other way through CalculateOffsetForPosition. These two static
 * functions mirror each other case by case, so a change to one needs its counterpart in the other,
 * or stored offsets no longer lead back to the same place. The x and y axes are handled
 * independently.
 */
#include "framework/panels/alignment.h"

#include <cmath>

#include "framework/panels/get_screen.h"
#include "platform/render/camera.h"

namespace framework {

using platform::Camera;
using platform::EnumName;
using platform::Vec2;
using platform::Vec3;

namespace {
// The numbers must match the values of hAlignment, and those below the values of vAlignment.
constexpr EnumName kHNames[] = {
    {0, "none"}, {1, "left"}, {2, "center"}, {3, "right"}, {4, "centerRelative"}};
constexpr EnumName kVNames[] = {
    {0, "none"}, {1, "top"}, {2, "center"}, {3, "bottom"}, {4, "centerRelative"}};

// A share of the half-extent; a view without extent has every point at its centre.
float Fraction(float distance, float half_extent) {
  return half_extent == 0 ? 0.f : distance / half_extent;
}
}  // namespace

std::span<const EnumName> EnumNames(hAlignment) {
  return kHNames;
}
std::span<const EnumName> EnumNames(vAlignment) {
  return kVNames;
}

void Alignment::Fields(platform::FieldVisitor& f) {
  f.Field("awakeApply", awakeApply);
  f.Field("relative", relative);
  f.Field("hAlign", hAlign);
  f.Field("vAlign", vAlign);
  f.Field("xOffset", xOffset);
  f.Field("yOffset", yOffset);
}

// Awake and Start test opposite values of awakeApply, so one setting leads to one alignment. The
// later choice suits a camera that is set up during Awake.
void Alignment::Awake() {
  if (awakeApply) SetAlignment();
}

void Alignment::Start() {
  if (!awakeApply) SetAlignment();
}

void Alignment::SetAlignment() {
  // The override is local: hAlign and vAlign keep their values and count again once `relative` is
  // cleared.
  const hAlignment h = relative ? hAlignment::centerRelative : hAlign;
  const vAlignment v = relative ? vAlignment::centerRelative : vAlign;
  platform::Transform& t = transform();
  t.SetPosition(CalculatePosition(t.position(), GetScreen::FindCamera(), h, v, xOffset, yOffset));
}

// Needs a camera, as without one both offsets become 0. Setting `relative` makes SetAlignment read
// the new offsets as fractions, not world units.
void Alignment::GetRelativePosition() {
  const Vec2 offsets =
      CalculateOffsetForPosition(transform().position(), GetScreen::FindCamera(),
                                 hAlignment::centerRelative, vAlignment::centerRelative);
  relative = true;
  xOffset = offsets.x;
  yOffset = offsets.y;
}

Vec3 Alignment::CalculatePosition(Vec3 current, const Camera* camera, hAlignment horizontal,
                                  vAlignment vertical, float xOffset, float yOffset) {
  if (!camera) return current;
  const Vec3 min = GetScreen::MinWorld(camera), max = GetScreen::MaxWorld(camera);
  const Vec3 c = camera->transform().position();
  Vec3 p = current;
  switch (horizontal) {
    case hAlignment::left:
      p.x = min.x + xOffset;
      break;
    case hAlignment::center:
      p.x = c.x + xOffset;
      break;
    case hAlignment::right:
      // Offsets are added on every side, so moving inward from the right or top edge takes a
      // negative one: max.x 18 with xOffset -1 gives 17.
      p.x = max.x + xOffset;
      break;
    case hAlignment::centerRelative:
      // With the centre at 10 and the right edge at 18, xOffset 0.5 gives 10 + 8 * 0.5 = 14.
      p.x = c.x + std::fabs(max.x - c.x) * xOffset;
      break;
    case hAlignment::none:
      break;
  }
  switch (vertical) {
    case vAlignment::top:
      p.y = max.y + yOffset;
      break;
    case vAlignment::center:
      p.y = c.y + yOffset;
      break;
    case vAlignment::bottom:
      p.y = min.y + yOffset;
      break;
    case vAlignment::centerRelative:
      p.y = c.y + std::fabs(max.y - c.y) * yOffset;
      break;
    case vAlignment::none:
      break;
  }
  return p;
}

Vec2 Alignment::CalculateOffsetForPosition(Vec3 position, const Camera* camera,
                                           hAlignment horizontal, vAlignment vertical) {
  if (!camera) return {};
  const Vec3 min = GetScreen::MinWorld(camera), max = GetScreen::MaxWorld(camera);
  const Vec3 c = camera->transform().position();
  Vec2 o;
  switch (horizontal) {
    case hAlignment::left:
      o.x = position.x - min.x;
      break;
    case hAlignment::center:
      o.x = position.x - c.x;
      break;
    case hAlignment::right:
      o.x = position.x - max.x;
      break;
    case hAlignment::centerRelative:
      // The reverse of the example above: x = 14 gives (14 - 10) / 8 = 0.5. The extent is never
      // negative, so the sign tells the side of the centre.
      o.x = Fraction(position.x - c.x, std::fabs(max.x - c.x));
      break;
    case hAlignment::none:
      break;
  }
  switch (vertical) {
    case vAlignment::top:
      o.y = position.y - max.y;
      break;
    case vAlignment::center:
      o.y = position.y - c.y;
      break;
    case vAlignment::bottom:
      o.y = position.y - min.y;
      break;
    case vAlignment::centerRelative:
      o.y = Fraction(position.y - c.y, std::fabs(max.y - c.y));
      break;
    case vAlignment::none:
      break;
  }
  return o;
}

}  // namespace framework
