/*
 * Puts MapController's static queries and skip calls to the test without loading a map scene. The
 * table test builds a new engine for each row with persistent_prefs off, stores that row's flags,
 * and asks NeedShowCutscene twice: once with the day in the preferences and once with it in a
 * LevelsController. The second test calls the skips and reads back the preferences they write.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/frame/levels_controller.h"
#include "game/map_menu/map_controller.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"

namespace game {
namespace {

using platform::PlayerPrefs;

TEST(MapQueriesTest, ACutsceneIsDueOnEverySeventhDayUntilSeenOrTheFarewellIsDone) {
  const struct {
    int day;
    std::map<std::string, int> stored;
    bool due;
  } cases[] = {
      {0, {}, false},
      {6, {}, false},
      {7, {}, true},
      {14, {}, true},
      {7, {{"Skip_level_8", 1}}, false},
      {21, {{"Skip_level_22", 1}}, false},
      {21, {{"Skip_level_21", 1}}, true},  // another day's flag
      {7, {{"Outro", 0}}, false},
      {28, {}, true},  // the farewell
      {35, {}, true},  // still due while not tapped away
      {35, {{"Outro", 0}}, false},
  };
  for (const auto& c : cases) {
    platform::EngineOptions o;
    o.persistent_prefs = false;
    platform::Engine engine(std::move(o));
    for (const auto& [key, value] : c.stored)
      PlayerPrefs::SetInt(key, value);
    PlayerPrefs::SetInt("CURRENT_LEVEL", c.day);
    EXPECT_EQ(MapController::NeedShowCutscene(), c.due) << "stored day, day " << c.day;
    // The scene's day counter is asked first when there is one.
    PlayerPrefs::SetInt("CURRENT_LEVEL", 0);
    // The stored day is 0 by now, and day 0 alone gives no cutscene, so a true answer here must
    // come from the counter.
    auto* levels = platform::GameObject::Create("Days")->AddComponent<LevelsController>();
    levels->current_level = c.day;
    EXPECT_EQ(MapController::NeedShowCutscene(), c.due) << "day counter, day " << c.day;
  }
}

TEST(MapQueriesTest, SkipsStoreTheirFlags) {
  platform::EngineOptions o;
  o.persistent_prefs = false;
  platform::Engine engine(std::move(o));
  EXPECT_TRUE(MapController::IsIntro());
  MapController::SkipIntro();
  EXPECT_FALSE(MapController::IsIntro());
  // Days are stored from 0 but the flag counts from 1, so skipping on stored day 13 writes
  // Skip_level_14. The table above relies on the same shift, with day 7 silenced by Skip_level_8.
  PlayerPrefs::SetInt("CURRENT_LEVEL", 13);
  MapController::SkipCutsceneForCurrentLevel();
  EXPECT_EQ(PlayerPrefs::GetInt("Skip_level_14"), 1);
  EXPECT_FALSE(MapController::IsCurrentLevelCutsceneSkiped());
  MapController::SkipOutro();
  EXPECT_EQ(PlayerPrefs::GetInt("Outro", 1), 0);
}

}  // namespace
}  // namespace game
