#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/scene_loader.h"
#include "game/game_screens_test.h"
#include "game/map_menu/map_controller.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"

namespace game {
namespace {

using platform::PlayerPrefs;

struct SeenCutscene {
  std::string event, kind;
  int location;
  float t;
};

// The real map scene, entered from the start menu with the progress a test stores.
class MapTest : public GameScreensTest {
 protected:
  void OpenMap(const std::function<void()>& stored) {
    platform::Events().Subscribe<CutsceneEvent>([this](const CutsceneEvent& e) {
      events.push_back({e.event, e.kind, e.location, platform::Time::time()});
    });
    Start(stored);
    SceneLoader::SwitchToScene(Scenes::Map);
    for (int i = 0; i < 600 && !MapController::Instance(); ++i)
      engine.RunFrame();
    ASSERT_TRUE(MapController::Instance());
    engine.RunFrame();  // its Init runs before its first frame
  }
  MapController& map() { return *MapController::Instance(); }
  // The map's own touch handler (the fade still takes real touches in these first moments).
  void TapMap() {
    platform::GameObject::Find("Background")->GetComponent<MapControllerTouch>()->OnTouchDown({});
  }
  std::vector<SeenCutscene> events;
};

TEST(MapLocationRuleTest, SevenDaysACafeTheFirstMoveAtTheSeventh) {
  const struct {
    int day, location;
  } cases[] = {{0, 0}, {6, 0}, {7, 0}, {13, 0}, {14, 1}, {27, 2}, {28, 3}, {35, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(MapController::LocationForLevel(c.day), c.location) << "day " << c.day;
}

TEST_F(MapTest, AFreshStartPlaysTheIntroductionAndGoesOnToTheCafe) {
  OpenMap({});
  EXPECT_TRUE(map().intro);
  EXPECT_EQ(map().current_location_number, 0);
  ASSERT_TRUE(ShownAfter("PlayGround", 15));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, "start");
  EXPECT_EQ(events[0].kind, "intro");
  EXPECT_EQ(events[0].location, 0);
  EXPECT_EQ(events[1].event, "end");
  // Both lines are missing here: each only shortens its wait to 0.1 s, then 0.5 s of quiet.
  EXPECT_NEAR(events[1].t - events[0].t, 0.7f, 0.05f);
  EXPECT_EQ(PlayerPrefs::GetInt("Intro", 1), 1) << "the introduction ends with the first day";
}

TEST_F(MapTest, TheSeventhDayMovesTheCharacterToTheSecondCafeBeforeTheRound) {
  OpenMap([] {
    PlayerPrefs::SetInt("Intro", 0);
    PlayerPrefs::SetInt("CURRENT_LEVEL", 7);
  });
  EXPECT_FALSE(map().outro);
  EXPECT_EQ(map().cafe_icons[1]->color.a, 0.f) << "cafes ahead are hidden";
  EXPECT_EQ(map().cafe_icons[0]->color.a, 1.f);
  const platform::Vec3 start = map().character_icon->transform().position();
  const platform::Vec3 at_first = map().GetCharacterPosition(0);
  EXPECT_NEAR(start.x, at_first.x, 1e-4f);
  // Run until the cutscene has ended and the screen is still the map's.
  for (int i = 0; i < 600 && events.size() < 2; ++i)
    engine.RunFrame();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, "move");
  EXPECT_EQ(events[0].location, 0);
  // The walk is seen before the screen fades to the round.
  EXPECT_TRUE(map().character_moved);
  EXPECT_NEAR(map().character_icon->transform().position().x, map().GetCharacterPosition(1).x,
              1e-3f);
  EXPECT_EQ(map().cafe_icons[1]->color.a, 1.f);
  engine.RunFor(0.3);
  ASSERT_TRUE(MapController::Instance()) << "the fade has only begun";
  ASSERT_TRUE(ShownAfter("PlayGround", 15));
}

class MapFarewellTest : public MapTest, public ::testing::WithParamInterface<int> {};

// Day 35 with the farewell never tapped away would be a fifth cafe; the map has four.
TEST_P(MapFarewellTest, TheFarewellPlaysAtTheLastCafeAndNeverLooksPastIt) {
  const int day = GetParam();
  OpenMap([day] {
    PlayerPrefs::SetInt("Intro", 0);
    PlayerPrefs::SetInt("CURRENT_LEVEL", day);
  });
  EXPECT_EQ(map().current_location_number, 3);
  EXPECT_TRUE(map().outro);
  const platform::Vec3 at = map().character_icon->transform().position();
  EXPECT_NEAR(at.x, map().GetCharacterPosition(3).x, 1e-4f);
  for (int i = 0; i < 600 && events.size() < 2; ++i)
    engine.RunFrame();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, "farewell");
  EXPECT_EQ(events[0].location, 3);
  EXPECT_FALSE(map().IsAnimating()) << "a tap may acknowledge it now";
  ASSERT_TRUE(ShownAfter("PlayGround", 15));
}

INSTANTIATE_TEST_SUITE_P(Days, MapFarewellTest, ::testing::Values(28, 35));

TEST_F(MapTest, TapsActOnlyWhileNothingAnimates) {
  // A farewell map: a tap before the character shows acknowledges the farewell at once.
  OpenMap([] {
    PlayerPrefs::SetInt("Intro", 0);
    PlayerPrefs::SetInt("CURRENT_LEVEL", 28);
  });
  TapMap();
  EXPECT_EQ(PlayerPrefs::GetInt("Outro", 1), 0);
  ASSERT_TRUE(ShownAfter("PlayGround"));
  EXPECT_TRUE(events.empty()) << "the farewell never started";
}

TEST_F(MapTest, TapsOnAnIntroductionWaitUntilItHasBegun) {
  OpenMap({});
  TapMap();  // in the first half second: nothing is shown yet, nothing happens
  EXPECT_FALSE(map().intro_2);
  engine.RunFor(1.1);
  ASSERT_TRUE(map().IsAnimating());
  ASSERT_TRUE(map().intro_1) << "the title is in; the character is coming";
  TapMap();  // while the character comes in: ignored
  EXPECT_FALSE(map().intro_2);
  ASSERT_TRUE(ShownAfter("PlayGround", 15));
  EXPECT_EQ(events.size(), 2u) << "the introduction ran to its end";
}

}  // namespace
}  // namespace game
