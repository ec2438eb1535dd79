/*
 * Checks how touches travel from injected input through the dispatcher to a button and the object
 * beneath it, and what a press sets off. The fixture builds a small scene by hand, and Finger
 * turns a world point into pixels, injects one touch and runs a frame. Tests read the result from
 * the button's picture, the events recorded by the probe and the number of warnings a button
 * without a sound writes. Later tests follow a press further, into the sound system, the scene
 * loader, the catalog with its tour, and the banner's blocker.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ads/banner_listener.h"
#include "framework/analytics/analytics_manager.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_fixture.h"
#include "framework/localization/localization_manager.h"
#include "framework/panels/pause_manager.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scenes_fixture.h"
#include "framework/scenes/transition_handler.h"
#include "game/frame/button_controller.h"
#include "game/frame/input_manager.h"
#include "game/frame/money_controller.h"
#include "game/game_runtime.h"
#include "game/upgrades/catalog_contrloller.h"
#include "game/upgrades/catalog_item.h"
#include "game/upgrades/catalog_tutorial.h"
#include "platform/audio/audio_test_support.h"
#include "platform/core/application.h"
#include "platform/core/event_channel.h"
#include "platform/core/input.h"
#include "platform/core/prefs.h"
#include "platform/input/colliders.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Input;
using platform::LogLevel;
using platform::TouchAction;
using platform::Vec2;
using platform::Vec3;

// Records what reaches it; takes touches when `takes`.
class Probe : public InputBase {
 public:
  bool takes = true;
  std::vector<std::string> events;
  bool OnTouchDown(Vec2) override { return Note("down"); }
  bool OnTouchUp(Vec2) override { return Note("up"); }
  bool OnTouchMove(Vec2) override { return Note("move"); }
  bool OnTouchExit(Vec2) override { return Note("exit"); }

 private:
  // The event is recorded before the answer is given, so a touch the probe declines is listed too.
  bool Note(const char* e) {
    events.push_back(e);
    return takes;
  }
};

// A scene of the game's loader with a camera 100 pixels to the unit, an input manager, a
// button at the origin and a probe (a table, say) under it.
class TouchInputTest : public framework::ScenesTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    Boot("Level");
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Level"; }));
    // At 100 pixels to the unit the screen shows 10 x 10 units, from -5 to 5 both ways. The world
    // point (3, 0) lies 300 pixels right of the centre, at x = 800.
    platform::Screen::SetSize(1000, 1000);
    GameObject* cam = GameObject::Create("Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<platform::Camera>()->isMain = true;
    input = GameObject::Create("Input")->AddComponent<InputManager>();

    GameObject* below = GameObject::Create("Table");
    // The camera stands at z = -10, so z = 1 puts the table behind the button at z = 0 and the
    // button is offered the touch first.
    below->transform().SetLocalPosition({0, 0, 1});
    // The table reaches 2 units from the origin and the button 1. So (0, 0) hits both, (1.5, 1.5)
    // the table alone, and (3, 0) neither.
    below->AddComponent<platform::BoxCollider2D>()->size = {4, 4};
    probe = below->AddComponent<Probe>();

    GameObject* go = GameObject::Create("PlayButton");
    // Kept inactive while parts are added and fields are set, so that the button comes to life
    // with its pictures, sound and type in place.
    go->SetActive(false);
    renderer = go->AddComponent<platform::SpriteRenderer>();
    go->AddComponent<platform::BoxCollider2D>()->size = {2, 2};
    button = go->AddComponent<ButtonController>();
    // Index 0 is the released picture and index 1 the pressed one.
    button->sprites = {std::string("b/released"), std::string("b/pressed")};
    button->click_sound = "Button - Click";
    button->type = Button::Sounds;
    go->SetActive(true);
    Frames(1);
  }

  static Vec2 Screen(Vec2 world) {
    const Vec3 p = platform::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    return {p.x, p.y};
  }
  // One frame follows each touch, so the dispatcher handles a gesture step by step instead of
  // meeting Down and Up together.
  void Finger(TouchAction action, Vec2 world, int finger = 1) {
    Input::InjectTouch(finger, action, Screen(world));
    Frames(1);
  }
  const std::string& Shown() const { return renderer->sprite.path(); }
  // Counts presses through the warning of a button without a sound, so a test must clear
  // click_sound first. The count runs on through the whole test and is not reset between gestures.
  int Presses() const { return LogLines(LogLevel::Warning, "is not attached to button"); }

  // These point into the loaded scene, which owns the objects; after a scene change they must not
  // be used.
  InputManager* input = nullptr;
  ButtonController* button = nullptr;
  platform::SpriteRenderer* renderer = nullptr;
  Probe* probe = nullptr;
};

TEST_F(TouchInputTest, ReleaseInsidePressesOnceAndSlidingFollowsTheFinger) {
  button->click_sound.clear();  // each press writes the warning: a count of presses
  EXPECT_EQ(Shown(), "b/released");
  Finger(TouchAction::Down, {0, 0});
  EXPECT_EQ(Shown(), "b/pressed");
  EXPECT_TRUE(probe->events.empty()) << "the button took the touch";
  Finger(TouchAction::Move, {3, 0});
  EXPECT_EQ(Shown(), "b/released") << "slid off";
  Finger(TouchAction::Move, {0.5f, 0.5f});
  EXPECT_EQ(Shown(), "b/pressed") << "slid back on";
  Finger(TouchAction::Up, {0.5f, 0.5f});
  EXPECT_EQ(Shown(), "b/released");
  EXPECT_EQ(Presses(), 1) << "the hit pass's second delivery of the release does not press";
  EXPECT_EQ(
      LogLines(LogLevel::Warning, "WARNING: Click sound is not attached to button 'PlayButton'"),
      1);
  // A focus left behind would carry this gesture into the next one.
  EXPECT_FALSE(input->HasFocusedObjects());

  Finger(TouchAction::Down, {0, 0});
  Finger(TouchAction::Move, {3, 0});
  Finger(TouchAction::Up, {3, 0});
  // The count is still the 1 of the first gesture. The finger went down on the button, but the
  // release at x = 3 lies beyond its edge at x = 1.
  EXPECT_EQ(Presses(), 1) << "released outside: no press";
  EXPECT_EQ(Shown(), "b/released");
}

TEST_F(TouchInputTest, PressedPictureFollowsTheRadioStateAndACancelReleasesWithoutPress) {
  button->click_sound.clear();
  // Index 3 is the pressed picture of a radio button that is off. No case expects index 2, so its
  // picture would show up as a wrong choice.
  button->sprites = {std::string("b/released"), std::string("b/pressed"), std::string("b/unused"),
                     std::string("b/pressed-off")};
  const struct {
    bool radio, is_enabled;
    const char* pressed;
  } cases[] = {{false, true, "b/pressed"},
               {false, false, "b/pressed"},
               {true, true, "b/pressed"},
               {true, false, "b/pressed-off"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.radio ? "radio " : "plain ") + (c.is_enabled ? "on" : "off"));
    button->radio = c.radio;
    button->SetButtonState(c.is_enabled);
    EXPECT_EQ(Shown(), "b/released");
    Finger(TouchAction::Down, {0, 0});
    EXPECT_EQ(Shown(), c.pressed);
    // The cancel comes over the button, where a release would have pressed, so the missing press
    // is due to the cancel and not to the position.
    Finger(TouchAction::Cancel, {0, 0});
    EXPECT_EQ(Shown(), "b/released");
    EXPECT_FALSE(button->IsFocused());
  }
  EXPECT_EQ(Presses(), 0) << "a cancelled gesture never presses";
  EXPECT_TRUE(probe->events.empty());
}

TEST_F(TouchInputTest, GreyedOutButtonLetsTheTouchThroughToTheObjectBelow) {
  button->EnableButton(false);
  EXPECT_FLOAT_EQ(renderer->color.r, 0.5f);
  Finger(TouchAction::Down, {0, 0});
  // The probe holds a lone "down" because the finger is not lifted in this test.
  EXPECT_EQ(probe->events, std::vector<std::string>{"down"});
  EXPECT_EQ(Shown(), "b/released");
  button->EnableButton(true);
  EXPECT_FLOAT_EQ(renderer->color.r, 1.f);
}

TEST_F(TouchInputTest, LockStopsEvenARunningGestureAndPauseStopsTouchesAtOnce) {
  button->click_sound.clear();
  Finger(TouchAction::Down, {0, 0});
  // The lock falls between Down and Move, so the gesture has already begun and the button already
  // shows its pressed picture.
  input->LockListener(true);
  Finger(TouchAction::Move, {3, 0});
  Finger(TouchAction::Up, {0, 0});
  EXPECT_EQ(Shown(), "b/pressed") << "no handler ran while locked";
  EXPECT_EQ(Presses(), 0);
  EXPECT_TRUE(probe->events.empty());

  input->Init();  // a new screen's dispatcher starts unlocked and empty
  // The lock swallowed the release, so the button's own focus flag is cleared by hand before the
  // next gesture.
  button->focus = false;
  framework::PauseManager::SetPause(true);
  Finger(TouchAction::Down, {0, 0});
  Finger(TouchAction::Up, {0, 0});
  EXPECT_EQ(Presses(), 0) << "paused";
  framework::PauseManager::SetPause(false);
  // The same gesture as during the pause, and it counts now, so the pause alone had held it back.
  Finger(TouchAction::Down, {0, 0});
  Finger(TouchAction::Up, {0, 0});
  EXPECT_EQ(Presses(), 1);
}

// A panel that must be answered first (the day's results): only objects under it take a
// finger; the cafe behind it gets nothing, until the panel lets go.
TEST_F(TouchInputTest, APanelThatMustBeAnsweredKeepsTouchesFromEverythingElse) {
  button->click_sound.clear();
  GameObject* panel = GameObject::Create("Panel");
  // The panel stands at the origin like the button, so the button keeps its place under the new
  // parent.
  button->gameObject()->SetParent(panel);
  input->OnlyUnder(panel);
  // This point is on the table but outside the button, so without the restriction the probe would
  // record it.
  Finger(TouchAction::Down, {1.5f, 1.5f});
  Finger(TouchAction::Up, {1.5f, 1.5f});
  EXPECT_TRUE(probe->events.empty());
  Finger(TouchAction::Down, {0, 0});
  Finger(TouchAction::Up, {0, 0});
  EXPECT_EQ(Presses(), 1) << "the panel's own button still works";
  input->OnlyUnder(nullptr);
  Finger(TouchAction::Down, {1.5f, 1.5f});
  EXPECT_EQ(probe->events, std::vector<std::string>{"down"});
}

TEST_F(TouchInputTest, ASecondFingerNeverProducesEvents) {
  button->EnableButton(false);           // touches reach the probe
  // This point misses the table too, and finger 1 stays down to the end, which makes finger 2 the
  // second one throughout. Finger 2 then touches the origin, where the probe would record a first
  // finger.
  Finger(TouchAction::Down, {3, 3}, 1);  // the first finger, on nothing
  Finger(TouchAction::Down, {0, 0}, 2);
  Finger(TouchAction::Up, {0, 0}, 2);
  EXPECT_TRUE(probe->events.empty());
}

// The click is an effect at the button's full volume: the effects group's 0.8 of it.
TEST_F(TouchInputTest, APressClicksInTheEffectsGroupAtFullVolume) {
  framework::LocalizationManager::Initialize(std::make_shared<framework::TestSoundStorage>(),
                                             framework::Language::English);
  // The sound has to carry the same name as the button's click_sound, or the press would find
  // nothing to play.
  framework::LocalizationManager::AddSound(platform::test::Tone(0.1, 8000, 1, "Button - Click"),
                                           false);
  std::vector<std::string> heard;
  const platform::EventChannel::Id sound_watch =
      platform::Events().Subscribe<framework::SoundEvent>([&heard](const framework::SoundEvent& s) {
        const std::string_view e = s.event;
        const std::string& name = s.name;
        const std::string& group = s.group;
        const float v = s.volume;
        // Only starts are kept, written as name, group and volume. The volume prints with six
        // decimals: 1 x 0.8 becomes "0.800000".
        if (e == "start") heard.push_back(name + " " + group + " " + std::to_string(v));
      });
  Finger(TouchAction::Down, {0, 0});
  EXPECT_TRUE(heard.empty()) << "not on the way down";
  Finger(TouchAction::Up, {0, 0});
  // The callback refers to the local vector, so the subscription must end before the test returns.
  platform::Events().Unsubscribe(sound_watch);
  EXPECT_EQ(heard, std::vector<std::string>{"Button - Click FX 0.800000"});
}

TEST_F(TouchInputTest, MenuButtonLeadsToTheStartMenuFromAnyScene) {
  button->type = Button::Menu;
  Finger(TouchAction::Down, {0, 0});
  Finger(TouchAction::Up, {0, 0});
  // Read while the change is still under way: the handler names its target before the new scene is
  // active.
  auto handler = framework::SceneLoaderBase::GetTransitionHandler();
  ASSERT_TRUE(handler);
  EXPECT_EQ(handler->target_scene, "StartMenu");
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "StartMenu"; }));
  EXPECT_FALSE(InputManager::Instance()) << "the old scene's dispatcher went with it";
}

TEST_F(TouchInputTest, BuyItemPaysThroughTheCatalogAndMovesTheTourOn) {
  auto* catalog = GameObject::Create("Catalog")->AddComponent<CatalogContrloller>();
  auto* tutorial = GameObject::Create("Tour")->AddComponent<CatalogTutorial>();
  auto* item = GameObject::Create("Chair1")->AddComponent<CatalogItem>();
  item->upgrade_type = CatalogUpgradeType::CHAIR;
  item->price = 50;
  Frames(1);
  button->type = Button::BuyItem;
  button->catalog_item = item;
  // Step 0 waits for this button and step 1 for the tab, so a second press of the button must not
  // move the tour again.
  tutorial->step_click_objects = {button->gameObject(), GameObject::Create("Tab")};
  tutorial->is_tutorial_active = true;
  auto press = [&] {
    Finger(TouchAction::Down, {0, 0});
    Finger(TouchAction::Up, {0, 0});
  };

  std::vector<std::string> events;
  const auto seen = platform::Events().Subscribe<framework::AnalyticsEvent>(
      [&events](const framework::AnalyticsEvent& e) {
        events.push_back(e.name + " " +
                         framework::AnalyticsManager::ConvertFieldsToString(e.fields));
      });

  // One short of the price of 50: the press buys nothing and writes no tutorial key, yet it still
  // counts as the tour's click and takes the step from 0 to 1.
  MoneyController::AddDayMoney(49);
  MoneyController::EndDay();
  press();
  EXPECT_EQ(catalog->GetUpgradeGroupLevel(CatalogUpgradeType::CHAIR), 0);
  EXPECT_EQ(MoneyController::BankMoney(), 49);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("catalog_tutorial"));
  Frames(100);  // the hint window hides, waits and shows again
  EXPECT_EQ(tutorial->current_step, 1) << "the tour's step was this button";

  // The day's 49 is cleared first so that it cannot be added twice. The bank then gets 1 more, 49
  // + 1 = 50, which pays the price exactly and leaves 0.
  MoneyController::ResetDayMoney();
  MoneyController::AddDayMoney(1);
  MoneyController::EndDay();
  press();
  EXPECT_EQ(catalog->GetUpgradeGroupLevel(CatalogUpgradeType::CHAIR), 1);
  EXPECT_EQ(MoneyController::BankMoney(), 0);
  // The default is 1, so a 0 here must really have been stored.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("catalog_tutorial", 1), 0) << "a purchase ends the tour";
  EXPECT_EQ(tutorial->current_step, 1) << "not the current step's object any more";
  EXPECT_EQ(events, std::vector<std::string>{"Custom message:Buy upgrade CHAIR, level 1"})
      << "only the paid purchase is reported";
  platform::Events().Unsubscribe(seen);
}

// The start menu's blocker over a 400 x 100 pixel banner at the bottom centre of the 1000 x
// 1000 screen (the bottom edge is y = -5; a quarter banner height of margin reaches y = -3.75).
TEST_F(TouchInputTest, TheBannersBlockerKeepsTapsOnTheBannerAndItsMarginFromTheButtonBeneath) {
  button->click_sound.clear();
  // The button now covers x from -1 to 1 and y from -5.5 to -3.5, so its top sticks out above the
  // banner's margin at -3.75.
  button->transform().SetPosition({0, -4.5f, 0});
  GameObject* go = GameObject::Create("BannerBlocker");
  // z = -5 is nearer to the camera than the button, so the blocker meets the touch first.
  go->transform().SetPosition({0, 0, -5});
  auto* blocker = go->AddComponent<framework::BannerPannelCollider>();
  go->AddComponent<TouchBlocker>();
  Frames(1);
  auto tap = [&](Vec2 at) {
    Finger(TouchAction::Down, at);
    Finger(TouchAction::Up, at);
  };
  tap({0, -4.5f});
  EXPECT_EQ(Presses(), 1) << "no banner: the blocker is off";
  // The size is in pixels and the second pair places the banner at the bottom centre. It covers x
  // from -2 to 2 and y from -5 to -4, and the 25 pixel margin adds 0.25 on top.
  blocker->BannerUpdated({400, 100}, {0.5f, 0});
  const struct {
    Vec2 at;
    int presses;  // after the tap
  } cases[] = {{{0, -4.5f}, 1}, {{1.9f, -4.9f}, 1}, {{-0.8f, -3.85f}, 1}, {{0, -3.6f}, 2}};
  // The first tap is on the banner over the button and the second near the banner's corner, beside
  // the button. The third is in the margin: -3.85 is below -3.75. The last, at -3.6, is above the
  // margin but still on the button, so the count goes from 1 to 2.
  for (const auto& c : cases) {
    tap(c.at);
    EXPECT_EQ(Presses(), c.presses) << c.at.x << ", " << c.at.y;
  }
  EXPECT_TRUE(probe->events.empty()) << "nothing reached the table either";
  // A banner of zero size switches the blocker off again.
  blocker->BannerUpdated({0, 0}, {0.5f, 0});
  tap({0, -4.5f});
  EXPECT_EQ(Presses(), 3) << "the banner hidden, the button takes taps again";
}

}  // namespace
}  // namespace game
