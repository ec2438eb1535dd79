#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/panels/debug_menu_view.h"
#include "framework/rateme/parental_gate.h"
#include "framework/rateme/rate_me_module.h"
#include "framework/store/app_update.h"
#include "framework/store/grown_ups_corner.h"
#include "game/frame/input_base.h"
#include "game/game_screens_test.h"
#include "game/round/playground_controller.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec3;

// A 6-inch phone of 2340 x 1080 pixels, and the smallest thing a child's finger hits.
constexpr int kWidth = 2340, kHeight = 1080;
const double kPixelsPerMm = std::hypot(kWidth, kHeight) / (6 * 25.4);
constexpr double kFingerMm = 9.0;

struct Target {
  std::string path;
  double width_px, height_px;
  double mm() const { return std::min(width_px, height_px) / kPixelsPerMm; }
};

std::string PathOf(const GameObject* go) {
  std::string path = go->name();
  for (const GameObject* p = go->parent(); p; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

struct Box {
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  void Add(Vec3 p) {
    x0 = std::min(x0, double(p.x)), y0 = std::min(y0, double(p.y));
    x1 = std::max(x1, double(p.x)), y1 = std::max(y1, double(p.y));
  }
  bool empty() const { return x1 < x0; }
};

// A world object's touch area: its collider's outline on the screen.
bool ColliderTarget(const GameObject* go, Target& out) {
  if (!go->GetComponent<InputBase>()) return false;
  const platform::Camera* camera = platform::Camera::main();
  Box box;
  const platform::Transform& t = go->transform();
  if (const auto* b = go->GetComponent<platform::BoxCollider2D>()) {
    for (float sx : {-0.5f, 0.5f})
      for (float sy : {-0.5f, 0.5f})
        box.Add(camera->WorldToScreenPoint(
            t.TransformPoint({b->offset.x + sx * b->size.x, b->offset.y + sy * b->size.y, 0})));
  } else if (const auto* c = go->GetComponent<platform::CircleCollider2D>()) {
    const Vec3 s = t.lossyScale();
    const float r = c->radius * std::max(std::abs(s.x), std::abs(s.y));
    const Vec3 centre = t.TransformPoint({c->offset.x, c->offset.y, 0});
    box.Add(camera->WorldToScreenPoint(centre - Vec3{r, r, 0}));
    box.Add(camera->WorldToScreenPoint(centre + Vec3{r, r, 0}));
  } else {
    return false;
  }
  out = {PathOf(go), box.x1 - box.x0, box.y1 - box.y0};
  return true;
}

bool Handles(const GameObject* go) {
  for (platform::Component* c : go->GetComponents<platform::Component>())
    if (dynamic_cast<platform::IPointerDownHandler*>(c) ||
        dynamic_cast<platform::IPointerClickHandler*>(c))
      return true;
  return false;
}

// The rectangles that catch a pointer for `go`: its own graphics and those of children that
// have no handler of their own.
void AddRaycastRects(const GameObject* go, Box& box, bool root) {
  if (!root && Handles(go)) return;
  const auto* g = go->GetComponent<platform::Graphic>();
  if (g && g->raycastTarget) {
    Vec3 corners[4];
    platform::RectTransform::Of(const_cast<GameObject*>(go))->GetWorldCorners(corners);
    for (const Vec3& p : corners)
      box.Add(p);
  }
  for (const GameObject* child : go->children())
    AddRaycastRects(child, box, false);
}

bool UiTarget(const GameObject* go, Target& out) {
  if (!Handles(go) || !go->GetComponent<platform::RectTransform>()) return false;
  Box box;
  AddRaycastRects(go, box, true);
  if (box.empty()) return false;
  out = {PathOf(go), box.x1 - box.x0, box.y1 - box.y0};
  return true;
}

void Walk(const GameObject* go, std::vector<Target>& found) {
  Target t;
  if (ColliderTarget(go, t) || UiTarget(go, t)) found.push_back(t);
  for (const GameObject* child : go->children())
    Walk(child, found);
}

class TapTargetsTest : public GameScreensTest {
 protected:
  // Every touchable object of the screens loaded now, shown or not (panels, ticks and results
  // are there from the start, hidden).
  void Measure(const char* screen) {
    std::vector<Target> found;
    std::vector<platform::Scene> scenes{platform::Scene(platform::kDontDestroyOnLoadScene)};
    for (int i = 0; i < platform::SceneManager::sceneCount(); ++i)
      scenes.push_back(platform::SceneManager::GetSceneAt(i));
    for (const platform::Scene& scene : scenes)
      for (const GameObject* root : scene.GetRootGameObjects())
        Walk(root, found);
    ASSERT_FALSE(found.empty()) << screen;
    for (const Target& t : found) {
      std::printf("%-10s %-90s %6.0f x %-6.0f %5.1f mm\n", screen, t.path.c_str(), t.width_px,
                  t.height_px, t.mm());
      EXPECT_GE(t.mm(), kFingerMm)
          << screen << ": " << t.path << " is " << t.width_px << " x " << t.height_px << " px";
    }
  }
};

TEST_F(TapTargetsTest, EveryTargetOfEveryScreenTakesAFingerOnASixInchPhone) {
  Start({}, kWidth, kHeight);
  Measure("StartMenu");
  // The quit question is made when it is asked.
  platform::Input::PressKey(platform::KeyCode::Escape);
  engine.RunFor(1);
  Measure("Quit");
  platform::Input::PressKey(platform::KeyCode::Escape);
  engine.RunFor(1);
  // The grown-ups' panels: the sum before anything leaves the game, and the rating (a phone's).
  framework::ParentalGate* gate = framework::ParentalGate::Ask([](bool) {});
  ASSERT_TRUE(gate);
  engine.RunFor(1);
  Measure("Gate");
  gate->Cancel();
  engine.RunFor(1);
  engine.app().platform = platform::RuntimePlatform::Android;
  ASSERT_TRUE(framework::RateMeModule::ShowDialogue(true, true, false));
  engine.RunFor(1);
  Measure("RateMe");
  framework::RateMeModule::ShowDialogue(false, true, false);
  engine.RunFor(1);
  // The grown-ups' corner and the update card, made when they open.
  framework::GrownUpsCorner* corner = framework::GrownUpsCorner::Open();
  ASSERT_TRUE(corner);
  engine.RunFor(1);
  Measure("Corner");
  corner->Close();
  framework::UpdateCard* card = framework::UpdateCard::Show(framework::UpdateNeed::Required);
  ASSERT_TRUE(card);
  engine.RunFor(1);
  Measure("UpdateCard");
  card->Close();
  engine.RunFor(1);

  framework::SceneLoaderBase::SwitchToScene("Map");
  ASSERT_TRUE(ShownAfter("Map"));
  Measure("Map");
  framework::SceneLoaderBase::SwitchToScene("PlayGround");
  ASSERT_TRUE(ShownAfter("PlayGround"));
  // Guests come from a template: wait for the first few to queue. The pause panel lays itself
  // out when it opens.
  engine.RunFor(20);
  platform::Input::PressKey(platform::KeyCode::Escape);
  engine.RunFor(1);
  Measure("PlayGround");
  platform::Input::PressKey(platform::KeyCode::Escape);
  engine.RunFor(1);
  framework::SceneLoaderBase::SwitchToScene("Catalog");
  ASSERT_TRUE(ShownAfter("Catalog"));
  Measure("Catalog");
  // The diagnostics menu's code keys and its entries (built in code when it starts).
  ASSERT_TRUE(framework::DebugMenuCode::Ask([](bool) {}));
  engine.RunFor(1);
  Measure("Code");
  framework::DebugMenuCode::Current()->Cancel();
  framework::SceneLoaderBase::SwitchToScene("DebugMenu");
  ASSERT_TRUE(ShownAfter("DebugMenu"));
  Measure("DebugMenu");
}

}  // namespace
}  // namespace game
