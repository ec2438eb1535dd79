#include <gtest/gtest.h>

#include <stdlib.h>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string>

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_fixture.h"
#include "framework/localization/localization_manager.h"
#include "game/frame/input_manager.h"
#include "game/frame/scene_loader.h"
#include "game/game_screens_test.h"
#include "game/map_menu/go_to_game_script.h"
#include "game/map_menu/menu_controller.h"
#include "game/map_menu/rect_transform_aligner.h"
#include "game/map_menu/unsaved_progress_sign.h"
#include "platform/audio/audio_test_support.h"
#include "platform/core/application.h"
#include "platform/core/durable_file.h"
#include "platform/core/engine.h"
#include "platform/core/event_channel.h"
#include "platform/core/prefs.h"
#include "platform/motion/animator.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {
namespace {

using platform::LogLevel;

class MenuTest : public GameScreensTest {
 protected:
  // A greeting is counted by its error line in the log, not by a sound. The count is never reset
  // within a test, so 2 means that one more request followed the first.
  int Greetings() const { return log.Count(LogLevel::Error, "[hp-1]"); }
};

// The greeting line is missing in tests, so each request leaves its "not found" line.
TEST_F(MenuTest, EachLoadedMenuGreetsOnceAndOnlyOnce) {
  Start();
  EXPECT_EQ(Greetings(), 1);
  MenuController::Instance()->Init();  // the same menu set up again
  EXPECT_EQ(Greetings(), 1);
  SceneLoader::SwitchToScene(Scenes::StartMenu);
  // The scene switch takes some frames. The loop stops at the second greeting, and the limit of
  // 600 frames makes a missing one a failed expectation instead of an endless wait.
  for (int i = 0; i < 600 && Greetings() < 2; ++i)
    engine.RunFrame();
  EXPECT_EQ(Greetings(), 2) << "a menu loaded anew greets again";
}

// Bounces towards its end, as a dropped sign settles.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return n * (t - 1.5f / d) * (t - 1.5f / d) + 0.75f;
  if (t < 2.5f / d) return n * (t - 2.25f / d) * (t - 2.25f / d) + 0.9375f;
  return n * (t - 2.625f / d) * (t - 2.625f / d) + 0.984375f;
}

// The title waits a second high above the door (world y 7.5), then drops in a second to its
// place (4.2 over its anchor) with a bounce; the menu's music plays at half its level.
TEST_F(MenuTest, TheTitleDropsAfterASecondWithABounceAndTheMusicPlaysAtHalf) {
  Start();
  std::vector<std::string> music;
  const platform::EventChannel::Id sound_watch =
      platform::Events().Subscribe<framework::SoundEvent>([&music](const framework::SoundEvent& s) {
        const std::string_view e = s.event;
        const std::string& name = s.name;
        const std::string& group = s.group;
        const float v = s.volume;
        if (e == "start" && group == "MUSIC") music.push_back(name + " " + std::to_string(v));
      });
  framework::LocalizationManager::Initialize(std::make_shared<framework::TestSoundStorage>(),
                                             framework::Language::English);
  framework::LocalizationManager::AddSound(platform::test::Tone(2, 8000, 1, "Music - Menu"), false);
  // Coming from the start scene the title already stands at its place; a menu loaded from
  // another screen drops it.
  MenuController* first = MenuController::Instance();
  SceneLoader::SwitchToScene(Scenes::StartMenu);
  for (int i = 0; i < 900 && MenuController::Instance() == first; ++i)
    engine.RunFrame();
  MenuController* menu = MenuController::Instance();
  ASSERT_NE(menu, first);
  for (int i = 0; i < 60 && !menu->title; ++i)
    engine.RunFrame();
  platform::Transform& title = menu->title->transform();
  for (int i = 0; i < 60 && title.position().y != 7.5f; ++i)
    engine.RunFrame();
  ASSERT_FLOAT_EQ(title.position().y, 7.5f) << "set high when the menu starts";
  const float anchor = title.parent()->position().y;
  const float high = 7.5f - anchor, rest = 4.2f;
  // Where the drop stands `t` seconds after the menu started.
  auto expected = [&](double t) {
    const float p = t <= 1 ? 0.f : t >= 2 ? 1.f : OutBounce(static_cast<float>(t - 1));
    return high + (rest - high) * p;
  };
  double now = 0;
  for (double at : {0.5, 0.95, 1.25, 1.5, 1.8, 2.1}) {
    engine.RunFor(at - now);
    now = at;
    // The menu starts within a frame of the moment it is seen high.
    const float a = expected(at - 1.0 / 60), b = expected(at + 1.0 / 60),
                y = title.localPosition().y;
    EXPECT_GE(y, std::min(a, b) - 1e-3f) << at;
    EXPECT_LE(y, std::max(a, b) + 1e-3f) << at;
  }
  platform::Events().Unsubscribe(sound_watch);
  EXPECT_EQ(music, std::vector<std::string>{"Music - Menu 0.150000"}) << "0.5 in a group at 0.3";
}

TEST_F(MenuTest, PlayOpensTheDoorAndTumboRollsInFromPartWayThroughHisRun) {
  // Turning the introduction off, with the day left at its start, means no cutscene is due, which
  // is why Play leads to PlayGround at the end of this test.
  Start([] { platform::PlayerPrefs::SetInt("Intro", 0); });
  MenuController& menu = *MenuController::Instance();
  platform::Animator* door = menu.door_anim.Get();
  ASSERT_TRUE(door);
  platform::GameObject* tumbo = menu.tumbo.Get();
  ASSERT_TRUE(tumbo);
  EXPECT_FLOAT_EQ(tumbo->transform().position().x, -3.f);
  Tap("PlayButton");
  EXPECT_TRUE(InputManager::Instance()->IsListenerLocked());
  EXPECT_FALSE(door->GetBool("Opening")) << "the button fades first";
  engine.RunFor(0.35);
  EXPECT_TRUE(door->GetBool("Opening"));
  // This makes 0.9 s since the tap. The door was already opening at 0.35 s, so its half second
  // ended by 0.85 s at the latest and the run has just begun.
  engine.RunFor(0.55);  // the door's half second has passed: Tumbo is off
  const platform::TrackEntry* run = menu.body->state()->GetCurrent(0);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->animationName(), "rollers_intro");
  EXPECT_FALSE(run->loop);
  // Less than 4/3 s has passed since the tap, so a run played from its beginning could not be this
  // far. The upper bound of 0.2 s more shows that it entered at the 4/3 s mark.
  EXPECT_GT(run->trackTime, 4.f / 3.f);
  EXPECT_LT(run->trackTime, 4.f / 3.f + 0.2f);
  engine.RunFor(1.0);
  EXPECT_NEAR(tumbo->transform().position().x, -0.25f, 1e-3f);
  ASSERT_TRUE(ShownAfter("PlayGround")) << "no cutscene due";
}

// The panel slides out of its control, which turns as it goes.
// A full disk that nothing could give way on: the grown-ups see it on the start menu, and the
// sign goes as soon as a save succeeds again.
TEST_F(MenuTest, ASignShowsWhileTheProgressCannotBeSaved) {
  std::string dir = testing::TempDir() + "unsaved_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  Start();
  auto* sign = MenuController::Instance()->gameObject()->GetComponent<UnsavedProgressSign>();
  ASSERT_TRUE(sign && sign->sign());
  EXPECT_FALSE(sign->sign()->activeSelf());

  platform::PrefsStore& store = engine.prefs();
  store = platform::PrefsStore(dir + "/prefs.json");
  platform::WriteFault() = [](const std::string&, size_t) { return ENOSPC; };
  store.SetInt("CURRENT_LEVEL", 30);
  EXPECT_FALSE(platform::PlayerPrefs::Save());
  engine.RunFrame();
  EXPECT_TRUE(UnsavedProgressSign::ProgressUnsaved());
  EXPECT_TRUE(sign->sign()->activeInHierarchy());
  const auto* label = sign->sign()->GetComponentInChildren<platform::Text>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text,
            "Progress can't be saved right now. Freeing some space on the device may help.");

  platform::WriteFault() = nullptr;
  EXPECT_TRUE(platform::PlayerPrefs::Save());
  engine.RunFrame();
  EXPECT_FALSE(sign->sign()->activeSelf());
  std::filesystem::remove_all(dir);
}

// The panel slides out of its control, which turns as it goes.
class SlidingPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GameObject* canvas = platform::GameObject::Create("Canvas");
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* go = platform::GameObject::Create("Cog", canvas);
    rotator = platform::RectTransform::Of(go);
    platform::GameObject* panel = platform::GameObject::Create("Panel", canvas);
    slider = platform::RectTransform::Of(panel);
    // With both anchors in the same corner the size delta is the panel's real size, 300 by 100.
    // The tests therefore expect an anchored x of 300, one full width, when shown and 0 when
    // hidden.
    slider->SetAnchorMin({0, 0});
    slider->SetAnchorMax({0, 0});
    slider->SetSizeDelta({300, 100});
    script = go->AddComponent<GoToGameScript>();
    script->Rotator = rotator;
    script->Slider = slider;
    // The script's references are set before this frame, so its first update already finds them.
    engine.RunFrame();
  }
  // The options are filled in by a lambda because the engine takes them at construction, which
  // happens before SetUp runs. Each frame advances the clock by 1/60 s, so 0.6 s is about 36
  // frames.
  platform::Engine engine{[] {
    platform::EngineOptions o;
    o.persistent_prefs = false;
    o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
    return o;
  }()};
  platform::RectTransform* rotator = nullptr;
  platform::RectTransform* slider = nullptr;
  GoToGameScript* script = nullptr;
};

TEST_F(SlidingPanelTest, TheBackKeyClosesAShownPanelAndOtherwiseIsLeftAlone) {
  EXPECT_TRUE(script->sliderShown);
  EXPECT_FLOAT_EQ(slider->anchoredPosition().x, 300) << "shown at start";
  // The return value tells whether the key was used: true while the panel is shown and starts to
  // close, false when it is already hidden and nothing moves.
  EXPECT_TRUE(script->OnEsc());
  engine.RunFor(0.6);
  EXPECT_FALSE(script->sliderShown);
  EXPECT_FALSE(script->isMoving);
  EXPECT_FLOAT_EQ(slider->anchoredPosition().x, 0);
  EXPECT_FALSE(script->OnEsc());
  engine.RunFor(0.6);
  EXPECT_FALSE(script->sliderShown);
  EXPECT_FLOAT_EQ(slider->anchoredPosition().x, 0);
}

TEST_F(SlidingPanelTest, ASecondToggleMidwayTurnsBackFromWhereTheControlStands) {
  script->ShowMenu();  // hide
  engine.RunFor(0.6);
  script->ShowMenu();  // show: a full turn
  engine.RunFor(0.25);
  const float midway = rotator->transform().localEulerAngles().z;
  EXPECT_GT(midway, 90.f);
  EXPECT_LT(midway, 345.f);
  script->ShowMenu();  // hide again before the turn is over
  engine.RunFrame();
  // The allowance of 20 degrees leaves room for the one frame of turning since the angle was read.
  EXPECT_NEAR(rotator->transform().localEulerAngles().z, midway, 20.f) << "no jump";
  engine.RunFor(0.6);
  EXPECT_NEAR(rotator->transform().localEulerAngles().z, 0.f, 1e-3f);
  EXPECT_FLOAT_EQ(slider->anchoredPosition().x, 0);
  EXPECT_FALSE(script->isMoving);
}

// At a height of 1080 a 16:9 screen is 1920 wide. A width of 2160 exceeds that by 240, and the
// expected 120 is half of it. The portrait row is the same sum with the axes swapped, while 1000
// by 750 is squarer than 16:9 and gets nothing.
TEST(RectTransformAlignerTest, OnlyScreensLongerThanSixteenByNineWidenThePanel) {
  const struct {
    int width, height;
    platform::Vec2 size_delta;
  } cases[] = {
      {2160, 1080, {120, 0}},  // 2:1 landscape: the panel is 1080 high
      {1920, 1080, {0, 0}},
      {1000, 750, {0, 0}},
      {1080, 2160, {0, 120}},  // 2:1 portrait: 1080 wide
  };
  for (const auto& c : cases) {
    platform::EngineOptions o;
    o.persistent_prefs = false;
    platform::Engine engine(std::move(o));
    // The size is set before the canvas and the aligner exist, so they meet the row's screen from
    // the start.
    platform::Screen::SetSize(c.width, c.height);
    platform::GameObject* canvas = platform::GameObject::Create("Canvas");
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* panel = platform::GameObject::Create("Panel", canvas);
    platform::RectTransform* rect = platform::RectTransform::Of(panel);
    // Stretched over the screen: its size delta adds to the screen's size.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    panel->AddComponent<RectTransformAligner>();
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_NEAR(rect->sizeDelta().x, c.size_delta.x, 0.5f) << c.width << "x" << c.height;
    EXPECT_NEAR(rect->sizeDelta().y, c.size_delta.y, 0.5f) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace game
