#include <gtest/gtest.h>

#include "framework/ads/ads_manager.h"
#include "framework/runtime/debug_menu.h"
#include "framework/scenes/scene_loader_base.h"
#include "game/game_screens_test.h"
#include "platform/core/handle.h"
#include "platform/core/prefs.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

// The menu's scroll content, found down its path (other screens have a "Content" too).
platform::GameObject* MenuContent() {
  platform::GameObject* go = platform::GameObject::Find("DebugMenu");
  for (const char* name : {"Canvas", "SafeArea", "Scroll", "Content"}) {
    if (!go) return nullptr;
    platform::GameObject* next = nullptr;
    for (platform::GameObject* child : go->children())
      if (child->name() == name) next = child;
    go = next;
  }
  return go;
}

// A switch that stores a preference for the first time lengthens the list of stored ones, and
// the menu is built again: it stays scrolled where the tester was, and the new line is there.
TEST_F(GameScreensTest, TheMenuBuiltAgainStaysWhereItWasScrolled) {
  Start([] { platform::PlayerPrefs::SetInt("Intro", 0); });  // a list of one
  framework::SceneLoaderBase::SwitchToScene("DebugMenu");
  ASSERT_TRUE(ShownAfter("DebugMenu"));
  platform::GameObject* content = MenuContent();
  ASSERT_TRUE(content);
  const platform::Handle<platform::GameObject> built = content;
  platform::RectTransform::Of(content)->SetAnchoredPosition({0, 1500});
  engine.RunFrame();
  const auto* fill = framework::DebugMenu::Find("Advertising", "Test ads fill");
  ASSERT_TRUE(fill);
  ASSERT_FALSE(platform::PlayerPrefs::HasKey(framework::AdsManager::kStandInFillKey));
  fill->set(false);
  framework::DebugMenu::Touch();
  engine.RunFor(1);
  platform::GameObject* rebuilt = MenuContent();
  ASSERT_TRUE(rebuilt);
  EXPECT_FALSE(built.Get()) << "built again";
  EXPECT_EQ(platform::RectTransform::Of(rebuilt)->anchoredPosition().y, 1500);
}

}  // namespace
}  // namespace game
