#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/panels/alignment.h"
#include "framework/panels/get_screen.h"
#include "framework/panels/safe_area_alignment.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/game_screens_test.h"
#include "platform/core/application.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec3;

// Where a screen's view is and where its pinned things stand: what a fresh start of the same
// size would give them.
struct Fit {
  float size = 0;
  Vec3 camera;
  std::map<std::string, Vec3> pinned;
};

void CollectPinned(const GameObject* go, const std::string& path, Fit& fit) {
  const std::string name = path + "/" + go->name();
  if (go->GetComponent<framework::Alignment>() || go->GetComponent<framework::SafeAreaAlignment>())
    fit.pinned[name] = go->transform().position();
  for (const GameObject* child : go->children())
    CollectPinned(child, name, fit);
}

Fit FitNow() {
  Fit fit;
  const platform::Camera* camera = framework::GetScreen::FindCamera();
  if (!camera) return fit;
  fit.size = camera->orthographicSize;
  fit.camera = camera->transform().position();
  for (const GameObject* root : platform::SceneManager::GetActiveScene().GetRootGameObjects())
    CollectPinned(root, "", fit);
  return fit;
}

void ExpectSameFit(const Fit& resized, const Fit& fresh) {
  EXPECT_NEAR(resized.size, fresh.size, 1e-4) << "the camera's size";
  EXPECT_NEAR(resized.camera.x, fresh.camera.x, 1e-4);
  EXPECT_NEAR(resized.camera.y, fresh.camera.y, 1e-4);
  EXPECT_FALSE(fresh.pinned.empty());
  for (const auto& [name, at] : fresh.pinned) {
    ASSERT_TRUE(resized.pinned.contains(name)) << name;
    const Vec3 was = resized.pinned.at(name);
    EXPECT_NEAR(was.x, at.x, 1e-4) << name;
    EXPECT_NEAR(was.y, at.y, 1e-4) << name;
  }
}

class ScreenResizeTest : public GameScreensTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool Show(const std::string& scene) {
    framework::SceneLoaderBase::SwitchToScene(scene);
    return ShownAfter(scene, 20);
  }
};

// A window resized while a screen is up refits that screen at once, as a fresh start of the new
// size would: the camera, and everything pinned to an edge of the view or the safe area (the
// cafe's buttons, the catalog's book, the menu's play button, the map's board).
TEST_P(ScreenResizeTest, AResizedWindowRefitsTheScreenAsAFreshStartOfThatSizeWould) {
  const std::string scene = GetParam();
  Start([] {
    platform::PlayerPrefs::SetInt("Intro", 0);
    platform::PlayerPrefs::SetInt("CURRENT_LEVEL", 4);
  });
  ASSERT_TRUE(Show(scene));
  const char* other = scene == "StartMenu" ? "Catalog" : "StartMenu";
  for (const auto& [w, h] : {std::pair{1024, 768}, {900, 900}, {2340, 1080}, {1920, 1080}}) {
    SCOPED_TRACE(scene + " resized to " + std::to_string(w) + "x" + std::to_string(h));
    platform::Screen::SetSize(w, h);
    engine.RunFrame();
    const Fit resized = FitNow();
    ASSERT_TRUE(Show(other));
    ASSERT_TRUE(Show(scene));
    ExpectSameFit(resized, FitNow());
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenResizeTest,
                         ::testing::Values("StartMenu", "Map", "PlayGround", "Catalog"));

}  // namespace
}  // namespace game
