/*
 * Runs scene transitions with sounds playing and checks the gate that decides whether a new sound
 * may start. The gate closes when the screen is fully covered, which also stops effects and voice
 * but not music, and it opens again once loading is past half or the transition is over. Requests
 * made while it is closed get an Empty handle and a "refused" event. Start must come first in each
 * test, as it boots the first scene, fills the sound store and starts the controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_fixture.h"
#include "framework/localization/localization_manager.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scenes_fixture.h"
#include "framework/scenes/service_fade.h"

namespace framework {
namespace {

using Ctl = AudioControllerBase;

// A whole scene change with sounds playing across it.
class AudioGateTest : public ScenesTest {
 protected:
  void Start() {
    UseSettings(R"({"first_scene_name": "StartMenu", "transition_duration": 0.5})");
    Boot("StartMenu");
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "StartMenu"; }));
    Frames(1);
    LocalizationManager::Initialize(std::make_shared<TestSoundStorage>(), Language::English);
    // At 30 seconds the clips are far longer than the transitions, so a sound found not playing
    // was stopped and did not just run out.
    for (const char* name : {"Music - Menu", "Coin", "Hello"})
      LocalizationManager::AddSound(platform::test::Tone(30.0, 8000, 1, name), false);
    Ctl::Init();
  }
};

TEST_F(AudioGateTest, GateClosesWhenObscuredAndReopensAfterTheTransition) {
  Start();
  PlayingSound music = Ctl::PlayMusic("Music - Menu");
  PlayingSound fx = Ctl::Play({"Coin"}).Start();
  PlayingSound voice = Ctl::PlayVoice("Hello");
  std::vector<std::string> refused;
  platform::Events().Subscribe<SoundEvent>([&](const SoundEvent& e) {
    if (e.event == "refused") refused.push_back(e.name);
  });
  bool obscured = false;
  SceneLoaderBase::OnScreenObscured().Add([&] { obscured = true; });
  SceneLoaderBase::SwitchToScene("Level");
  EXPECT_TRUE(Ctl::IsValidPlay());  // the fade is still covering the screen
  ASSERT_TRUE(RunUntil([&] { return obscured; }));
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FALSE(fx.IsPlaying());
  EXPECT_FALSE(voice.IsPlaying());
  EXPECT_FALSE(Ctl::IsValidPlay());

  int stops = 0, completes = 0;
  PlayingSound during =
      Ctl::Play({"Coin"}).OnStop([&] { ++stops; }).OnComplete([&] { ++completes; }).Start();
  EXPECT_EQ(during, PlayingSound::Empty);
  EXPECT_EQ(refused, std::vector<std::string>{"Coin"});
  EXPECT_EQ(stops, 0);  // a second later, on the scene that is ending

  // Both conditions are needed: the level may have finished loading while the fade still runs.
  ASSERT_TRUE(
      RunUntil([] { return !SceneLoaderBase::IsLoadingLevel() && !ServiceFade::HasRunningJob(); }));
  EXPECT_EQ(ActiveScene(), "Level");
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(music.IsPlaying());
  PlayingSound after = Ctl::Play({"Coin"}).Start();
  EXPECT_TRUE(after.IsPlaying());
  // The next screen's music call keeps the running music.
  EXPECT_EQ(Ctl::PlayMusic("Music - Menu"), music);
}

TEST_F(AudioGateTest, LoadProgressPastHalfReopensTheGate) {
  Start();
  SceneLoaderBase::SwitchToScene("Level");
  ASSERT_TRUE(RunUntil([] { return !Ctl::IsValidPlay(); }));
  // The limit itself does not count: at exactly 0.5 the gate stays shut, and 0.6 opens it although
  // the scene is still loading.
  SceneLoaderBase::ChangeLoadProgress(0.5f);
  EXPECT_FALSE(Ctl::IsValidPlay());
  SceneLoaderBase::ChangeLoadProgress(0.6f);
  EXPECT_TRUE(Ctl::IsValidPlay());
  // Outside a transition a closed gate opens at the next request.
  SceneLoaderBase::ChangeLoadProgress(0.f);
  ASSERT_TRUE(RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }));
  EXPECT_TRUE(Ctl::IsValidPlay());
}

TEST_F(AudioGateTest, RefusedStopCallbacksRunOneSecondLater) {
  Start();
  // A transition inside the scene, so the scene-bound delayed call survives it.
  SceneLoaderBase::SimulateTransition([] {}, [] {}, 2.0f);
  ASSERT_TRUE(RunUntil([] { return !Ctl::IsValidPlay(); }));
  int stops = 0, completes = 0;
  const int asked = Frame();
  int ran_at = -1;
  Ctl::Play({"Coin"})
      .OnStop([&] {
        ++stops;
        ran_at = Frame();
      })
      .OnComplete([&] { ++completes; })
      .Start();
  // A refused request runs OnStop but not OnComplete, unlike a request without clips, which runs
  // both on the next frame. The delay is measured in frames at 60 a second and may be off by two
  // of them.
  ASSERT_TRUE(RunUntil([&] { return stops > 0; }, 200));
  EXPECT_NEAR((ran_at - asked) / 60.0, 1.0, 2.0 / 60);
  // Runs well past the delay to show that OnStop does not come a second time and OnComplete does
  // not come late.
  Seconds(3.0);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(completes, 0);
}

TEST_F(AudioGateTest, ReleaseOnChangeSceneCanBeSwitchedOff) {
  Start();
  PlayingSound fx = Ctl::Play({"Coin"}).Start();
  Ctl::ReleaseOnChangeScene(false);
  // Raised by hand without a transition, so only the controller's own subscription is tested: with
  // it switched off the sound goes on and the gate stays open.
  SceneLoaderBase::ScreenObscured();
  EXPECT_TRUE(fx.IsPlaying());
  EXPECT_TRUE(Ctl::IsValidPlay());
  Ctl::ReleaseOnChangeScene(true);
  Ctl::ReleaseOnChangeScene(true);  // still one subscription
  SceneLoaderBase::ScreenObscured();
  EXPECT_FALSE(fx.IsPlaying());
}

}  // namespace
}  // namespace framework
