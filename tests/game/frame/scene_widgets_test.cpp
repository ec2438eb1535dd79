/*
 * Drives two components that ask the scene loader for another scene, one through a UI button's
 * click and one through a key press. The fixture boots the "Level" scene and waits until it is
 * active, so each request starts from a settled scene. The tests build an object, let it request a
 * change, read the requested name from the transition handler while the load is under way, and
 * then run frames until the new scene is active.
 */
#include <gtest/gtest.h>

#include "framework/analytics/analytics_manager.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scenes_fixture.h"
#include "framework/scenes/transition_handler.h"
#include "game/frame/go_to_scene_button.h"
#include "game/frame/switch_back_to_scene.h"
#include "game/game_runtime.h"
#include "platform/core/input.h"
#include "platform/ui/button.h"

namespace game {
namespace {

using framework::SceneLoaderBase;
using platform::GameObject;
using platform::Input;
using platform::KeyCode;

class SceneWidgetsTest : public framework::ScenesTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    Boot("Level");
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Level"; }));
  }
  static std::string RequestedTarget() {
    // With no transition running there is no handler; the empty string then makes a comparison
    // fail instead of dereferencing null.
    auto handler = SceneLoaderBase::GetTransitionHandler();
    return handler ? handler->target_scene : "";
  }
  void Press(KeyCode key) {
    // The key is handed to the input layer first and the frame run after it, so listeners have had
    // their turn when this returns.
    Input::PressKey(key);
    engine.RunFrame();
  }
};

TEST_F(SceneWidgetsTest, GoToSceneButtonPrefersItsSafeTargetAndMayResetTheGameMode) {
  const struct {
    const char* safeTarget;
    bool reset;
    const char* expected;
    int game_mode_after;
  } cases[] = {{"", true, "Map", 0}, {"StartMenu", false, "StartMenu", 3}};
  // Row one has an empty safeTarget, so target decides ("Map") and the reset takes the mode from 3
  // to 0. Row two names "StartMenu", which wins over target, and the mode stays 3.
  for (const auto& c : cases) {
    framework::AnalyticsManager::game_mode() = 3;
    GameObject* go = GameObject::Create("Go");
    go->SetActive(false);
    auto* button = go->AddComponent<platform::Button>();
    auto* go_to = go->AddComponent<GoToSceneButton>();
    go_to->target = Scenes::Map;
    go_to->safeTarget = c.safeTarget;
    go_to->resetGameMode = c.reset;
    go->SetActive(true);
    button->onClick.Invoke();
    EXPECT_EQ(RequestedTarget(), c.expected) << "safeTarget '" << c.safeTarget << "'";
    EXPECT_EQ(framework::AnalyticsManager::game_mode(), c.game_mode_after);
    // The load must end before the next row, or its request would meet a transition still running.
    ASSERT_TRUE(RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }));
    EXPECT_EQ(ActiveScene(), c.expected);
  }
}

TEST_F(SceneWidgetsTest, SwitchBackToSceneHearsOnlyTheBackKeyWhileEnabled) {
  GameObject* go = GameObject::Create("Back");
  go->SetActive(false);
  auto* back = go->AddComponent<SwitchBackToScene>();
  back->target_scene = Scenes::StartMenu;
  // The component exists but its object is inactive, so this key press must find no listener.
  Press(KeyCode::Escape);
  EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel()) << "not enabled yet";

  go->SetActive(true);
  Press(KeyCode::Space);
  EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel()) << "only the back key";
  Press(KeyCode::Escape);
  EXPECT_EQ(RequestedTarget(), "StartMenu");
  ASSERT_TRUE(RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }));
  EXPECT_EQ(ActiveScene(), "StartMenu");
}

TEST_F(SceneWidgetsTest, SwitchBackToSceneNameOverridesTheMemberAndDisablingUnsubscribes) {
  GameObject* go = GameObject::Create("Back");
  go->SetActive(false);
  auto* back = go->AddComponent<SwitchBackToScene>();
  back->target_scene = Scenes::StartMenu;
  back->sceneName = "Map";
  go->SetActive(true);
  // Switching on and off again checks that the subscription made on enabling is taken back; the
  // second activation below shows that it can be renewed.
  go->SetActive(false);
  Press(KeyCode::Escape);
  EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel()) << "disabled: no longer listening";

  go->SetActive(true);
  Press(KeyCode::Escape);
  EXPECT_EQ(RequestedTarget(), "Map");
  ASSERT_TRUE(RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }));
  EXPECT_EQ(ActiveScene(), "Map");
}

}  // namespace
}  // namespace game
