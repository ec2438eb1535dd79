#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_fixture.h"
#include "framework/localization/localization_manager.h"
#include "game/frame/scene_loader.h"
#include "game/game_screens_test.h"
#include "game/map_menu/map_controller.h"
#include "platform/audio/audio_test_support.h"
#include "platform/core/event_channel.h"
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
  // `sounds` runs once the game has booted, before the map loads.
  void OpenMap(const std::function<void()>& stored, const std::function<void()>& sounds = {}) {
    platform::Events().Subscribe<CutsceneEvent>([this](const CutsceneEvent& e) {
      events.push_back({e.event, e.kind, e.location, platform::Time::time()});
    });
    Start(stored);
    if (sounds) sounds();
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

namespace game {
namespace {

struct Heard {
  std::string event, name, group;
  float volume, t;
};

// Records what starts and stops, from before the game boots.
class MapSoundsTest : public MapTest {
 protected:
  void SetUp() override {
    sound_watch = platform::Events().Subscribe<framework::SoundEvent>([this](const framework::
                                                                                 SoundEvent& s) {
      heard.push_back({std::string(s.event), s.name, s.group, s.volume, platform::Time::time()});
    });
  }
  void TearDown() override { platform::Events().Unsubscribe(sound_watch); }
  std::vector<Heard> heard;
  platform::EventChannel::Id sound_watch = 0;
};

// The token stands 0.8 left of its cafe; on the seventh day it walks to the left of the next
// one, taking the distance over its speed (3 units a second), with a looping step sound that
// stops as it arrives; the map's music plays at half its level.
TEST_F(MapSoundsTest, TheTokenWalksFromBesideOneCafeToBesideTheNextAtItsSpeed) {
  OpenMap(
      [] {
        PlayerPrefs::SetInt("Intro", 0);
        PlayerPrefs::SetInt("CURRENT_LEVEL", 7);
      },
      [] {
        framework::LocalizationManager::Initialize(std::make_shared<framework::TestSoundStorage>(),
                                                   framework::Language::English);
        for (const char* name : {"fade_icon", "fade_sound", "Music - Map"})
          framework::LocalizationManager::AddSound(platform::test::Tone(0.3, 8000, 1, name), false);
      });
  for (int i = 0; i < 4; ++i) {
    const platform::Vec3 cafe = map().cafe_icons[i]->transform().position();
    const platform::Vec3 stand = map().GetCharacterPosition(i);
    EXPECT_NEAR(stand.x, cafe.x - 0.8f, 1e-4f) << i;
    EXPECT_NEAR(stand.y, cafe.y, 1e-4f) << i;
  }
  const platform::Vec3 from = map().character_icon->transform().position();
  const platform::Vec3 to = map().GetCharacterPosition(1);
  EXPECT_NEAR(from.x, map().GetCharacterPosition(0).x, 1e-4f);

  float left = -1, arrived = -1;
  for (int i = 0; i < 900 && arrived < 0; ++i) {
    engine.RunFrame();
    const platform::Vec3 at = map().character_icon->transform().position();
    if (left < 0 && std::abs(at.x - from.x) > 1e-5f) left = platform::Time::time();
    if (map().character_moved) {
      arrived = platform::Time::time();
      EXPECT_NEAR(at.x, to.x, 1e-4f);
      EXPECT_NEAR(at.y, to.y, 1e-4f);
    }
  }
  ASSERT_GT(left, 0);
  ASSERT_GT(arrived, 0);
  const float distance = std::hypot(to.x - from.x, to.y - from.y);
  EXPECT_NEAR(arrived - left, distance / 3.f, 2.f / 60) << "distance over speed";

  const Heard* steps = nullptr;
  const Heard* steps_end = nullptr;
  const Heard* music = nullptr;
  for (const Heard& h : heard) {
    if (h.name == "fade_icon" && h.event == "start") steps = &h;  // the last one loops
    if (h.name == "fade_icon" && h.event == "stop") steps_end = &h;
    if (h.name == "Music - Map" && h.event == "start") music = &h;
  }
  ASSERT_TRUE(steps && steps_end && music);
  EXPECT_NEAR(steps->t, left, 2.f / 60) << "the steps start with the walk";
  EXPECT_NEAR(steps_end->t, arrived, 1.f / 60) << "and stop on arrival";
  EXPECT_EQ(music->group, "MUSIC");
  EXPECT_FLOAT_EQ(music->volume, 0.5f * 0.3f) << "half level, in a group at 0.3";
}

}  // namespace
}  // namespace game
