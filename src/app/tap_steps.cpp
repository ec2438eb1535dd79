/*
 * Finds the screen point for a scripted tap and plays the tap as a finger's press and release. A
 * tap by name goes from FindByPath to an object and through TapPoint to a pixel, while a tap by
 * coordinates starts from the point and may pass through the camera. Both end in TapChecked, which
 * refuses points off the screen before Tap queues the touches and runs the frames between them.
 * Failures come back as text, and an empty string means success.
 */
#include "app/tap_steps.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "framework/panels/get_screen.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/json_text.h"
#include "platform/input/colliders.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace app {

namespace {

using json = nlohmann::ordered_json;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Script taps come from a finger, not the mouse (touch 0), as on a phone.
constexpr int kTapFinger = 1;

// snprintf stops at the buffer's size, so very large coordinates are cut short instead of
// overflowing it.
std::string Point(Vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.y);
  return text;
}

// Empty parts are kept: "a//b" gives "a", "" and "b", and an empty path gives one empty part. The
// views point into `path`, whose text must outlive them.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    // For the last part `slash` is npos, so the length exceeds what is left and substr stops at
    // the end.
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Depth first, so a name shared by siblings still finds the one with the rest of the path.
GameObject* Descend(const std::vector<GameObject*>& candidates,
                    const std::vector<std::string_view>& parts, size_t at) {
  for (GameObject* go : candidates) {
    if (!go || go->IsDestroying() || go->name() != parts[at]) continue;
    if (at + 1 == parts.size()) return go;
    // A null here does not end the search: if two roots are named "A" and only the second has "B",
    // "A/B" moves on to the second.
    if (GameObject* found = Descend(go->children(), parts, at + 1)) return found;
  }
  return nullptr;
}

// The far edges are outside: a width of 800 accepts x from 0 up to but not including 800. NaN
// fails every comparison and counts as off screen.
bool OnScreen(Vec2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < platform::Screen::width() &&
         p.y < platform::Screen::height();
}

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

std::string TapChecked(Vec2 screen, const FrameRunner& frame) {
  if (!OnScreen(screen))
    return "lands outside the " + std::to_string(platform::Screen::width()) + "x" +
           std::to_string(platform::Screen::height()) + " screen at " + Point(screen);
  Tap(screen, frame);
  return {};
}

}  // namespace

GameObject* FindByPath(std::string_view path) {
  const std::vector<std::string_view> parts = Split(path);
  for (std::string_view part : parts)
    if (part.empty()) return nullptr;
  // The full path is tried in each scene, so a matching root in the active scene that lacks the
  // rest does not hide one in the other.
  const platform::Scene scenes[] = {platform::SceneManager::GetActiveScene(),
                                    platform::Scene(platform::kDontDestroyOnLoadScene)};
  for (const platform::Scene& scene : scenes)
    if (GameObject* found = Descend(scene.GetRootGameObjects(), parts, 0)) return found;
  return nullptr;
}

bool TapPoint(GameObject& go, Vec2& screen, std::string& error) {
  // A collider takes precedence over a rectangle, and without a camera the tap fails; there is no
  // fallback to the rectangle.
  if (const auto* collider = go.GetComponent<platform::Collider2D>()) {
    const platform::Camera* camera = framework::GetScreen::FindCamera();
    if (!camera) {
      error = "has a collider but no camera shows it";
      return false;
    }
    // The collider's offset is relative to its object, so it has to become a world point before
    // the camera can project it.
    const Vec3 centre = go.transform().TransformPoint({collider->offset.x, collider->offset.y, 0});
    const Vec3 p = camera->WorldToScreenPoint(centre);
    screen = {p.x, p.y};
    return true;
  }
  if (const auto* rect = go.GetComponent<platform::RectTransform>();
      rect && platform::Canvas::Above(&go)) {
    // Under a canvas, world space is screen pixels.
    screen = rect->WorldRect().center();
    return true;
  }
  error = "has neither a collider nor a UI rectangle to tap";
  return false;
}

void Tap(Vec2 screen, const FrameRunner& frame) {
  platform::Input::InjectTouch(kTapFinger, platform::TouchAction::Down, screen);
  // If the run ends in the frame after the press, no release is queued and no further frame runs.
  if (!frame()) return;
  platform::Input::InjectTouch(kTapFinger, platform::TouchAction::Up, screen);
  frame();
}

std::string RunTapStep(const json& value, const FrameRunner& frame) {
  if (!value.is_string() || value.get<std::string>().empty())
    return "needs an object path such as \"Canvas/PlayButton\", got " +
           platform::JsonExcerpt(value);
  const std::string path = value.get<std::string>();
  GameObject* go = FindByPath(path);
  if (!go)
    return "finds no object " + Quoted(path) +
           " in the active scene or among the objects kept across loads";
  // Tested separately because FindByPath also returns inactive objects; the message can then tell
  // a wrong path from a hidden object.
  if (!go->activeInHierarchy()) return Quoted(path) + " is not active";
  Vec2 screen;
  std::string error;
  if (!TapPoint(*go, screen, error)) return Quoted(path) + " " + error;
  const std::string missed = TapChecked(screen, frame);
  return missed.empty() ? missed : Quoted(path) + " " + missed;
}

std::string RunTapAtStep(const json& value, const json& step, const FrameRunner& frame) {
  // The type tests come first because reading a non-number as a double throws.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number() ||
      !std::isfinite(value[0].get<double>()) || !std::isfinite(value[1].get<double>()))
    return "needs a point [x, y], got " + platform::JsonExcerpt(value);
  Vec2 point{value[0].get<float>(), value[1].get<float>()};
  std::string space = "screen";
  if (auto it = step.find("space"); it != step.end()) {
    if (!it->is_string() || (*it != "world" && *it != "screen"))
      return "\"space\" needs \"world\" or \"screen\", got " + platform::JsonExcerpt(*it);
    space = it->get<std::string>();
  }
  if (space == "world") {
    const platform::Camera* camera = framework::GetScreen::FindCamera();
    if (!camera) return "has a world point but no camera shows it";
    // World points are taken to lie in the plane z = 0. The screen check comes after this, so a
    // point out of view is reported in pixels.
    const Vec3 p = camera->WorldToScreenPoint({point.x, point.y, 0});
    point = {p.x, p.y};
  }
  return TapChecked(point, frame);
}

}  // namespace app
