/*
 * Checks the settings toggles, the click sound and vibration against simulated preferences and a
 * fake Android class. A toggle that is on means "off" for its feature: it mutes a group, zeroes
 * the master volume or disables vibration. Toggles read the current state when their object is
 * enabled and write it when they are switched, so the tests build the object inactive, set its
 * type and only then activate it. Vibration also depends on the platform and on whether the native
 * class has failed before.
 */
#include "framework/audio/audio_toggle.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_fixture.h"
#include "framework/audio/vibration.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/android_bridge.h"
#include "platform/core/prefs.h"
#include "platform/ui/toggle.h"

namespace framework {
namespace {

using platform::PlayerPrefs;
using Ctl = AudioControllerBase;

// The native vibration class as the Android build would provide it.
struct FakeVibrator : platform::JavaClass {
  // Each successful call is kept as the method name plus its first argument if that is a 64-bit
  // integer, so Vibrate with 20 becomes "Vibrate 20".
  std::vector<std::string> calls;
  bool fail = false;
  void CallStatic(std::string_view method, std::span<const platform::JavaArg> args) override {
    // Throws before anything is recorded, so a failed call leaves the list as it was.
    if (fail) throw std::runtime_error("java.lang.NoSuchMethodError");
    std::string call(method);
    if (!args.empty() && std::holds_alternative<int64_t>(args[0]))
      call += " " + std::to_string(std::get<int64_t>(args[0]));
    calls.push_back(call);
  }
};

class AudioToggleTest : public AudioTest {
 protected:
  AudioToggle* MakeToggle(AudioToggle::Toggles type) {
    auto* go = platform::GameObject::Create("toggle");
    // The object stays inactive while it is put together; otherwise the toggle would be enabled
    // before its type is set.
    go->SetActive(false);
    go->AddComponent<platform::Toggle>();
    auto* t = go->AddComponent<AudioToggle>();
    t->ToggleType = type;
    go->SetActive(true);
    return t;
  }
  void OnAndroid(std::shared_ptr<FakeVibrator> vibrator) {
    // The platform switch and the class finder belong together: vibration needs Android as well as
    // a class found under the expected name. Other names yield null.
    engine.app().platform = platform::RuntimePlatform::Android;
    platform::AndroidBridge::SetClassFinder(
        [vibrator](std::string_view name) -> std::shared_ptr<platform::JavaClass> {
          if (name == Vibration::native_android_class_name) return vibrator;
          return nullptr;
        });
  }
};

// Groups are addressed by index here: 0 holds sounds, 1 voice and 2 music. Muting one must leave
// the others alone and write no preference key.
TEST_F(AudioToggleTest, GroupTogglesMuteWithoutStoring) {
  AudioToggle* music = MakeToggle(AudioToggle::Toggles::Music);
  ASSERT_TRUE(music->toggle);
  EXPECT_FALSE(music->toggle->isOn());
  music->toggle->SetIsOn(true);
  EXPECT_TRUE(Group(2).IsMuted());
  EXPECT_FALSE(PlayerPrefs::HasKey("krygroupmutedMUSIC"));
  AudioToggle* voice = MakeToggle(AudioToggle::Toggles::Voice);
  voice->toggle->SetIsOn(true);
  EXPECT_TRUE(Group(1).IsMuted());
  EXPECT_FALSE(Group(0).IsMuted());
  // Enabling reads the current state again.
  Group(2).Mute(false);
  music->gameObject()->SetActive(false);
  music->gameObject()->SetActive(true);
  EXPECT_FALSE(music->toggle->isOn());
  EXPECT_FALSE(Group(2).IsMuted());  // setting from code changed nothing
}

TEST_F(AudioToggleTest, SoundsToggleStoresTheMasterVolume) {
  AudioToggle* sounds = MakeToggle(AudioToggle::Toggles::Sounds);
  sounds->toggle->SetIsOn(true);
  EXPECT_FLOAT_EQ(Ctl::GetVolume(), 0.f);
  // The default of -1 tells a missing key apart from a stored volume of 0.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("KRYMainVolume", -1), 0.f);
  sounds->toggle->SetIsOn(false);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("KRYMainVolume", -1), 1.f);
}

TEST_F(AudioToggleTest, HiddenTypesOnThisPlatform) {
  // MakeToggle ends by activating the object, so an inactive object here means the toggle hid
  // itself while being enabled.
  EXPECT_FALSE(MakeToggle(AudioToggle::Toggles::MusicDeprecated)->gameObject()->activeSelf());
  EXPECT_FALSE(MakeToggle(AudioToggle::Toggles::Vibro)->gameObject()->activeSelf());
  // Vibration does nothing here, while its stored flag still reads.
  PlayerPrefs::SetInt("vibroEnabled", 0);
  Vibration::Vibrate(20);
  EXPECT_FALSE(Vibration::IsEnabled());
}

TEST_F(AudioToggleTest, ClickPlaysAndVibratesEvenWhilePaused) {
  auto vibrator = std::make_shared<FakeVibrator>();
  OnAndroid(vibrator);
  Clip("Button - Click", 0.2);
  // Paused before the click, so the sound is heard only because its source ignores the listener's
  // pause.
  Ctl::Pause(true);
  EXPECT_TRUE(Vibration::IsEnabled());
  ButtonClickSound::Play();
  EXPECT_EQ(vibrator->calls, std::vector<std::string>{"Vibrate 20"});
  PlayingSound click = Group(0).GetPlaying("Button - Click");
  ASSERT_TRUE(click.IsPlaying());
  EXPECT_TRUE(click.IgnoreListenerPause());
  EXPECT_GT(SourceOf(click)->audibleVolume(), 0.f);

  AudioToggle* vibro = MakeToggle(AudioToggle::Toggles::Vibro);
  ASSERT_TRUE(vibro->gameObject()->activeSelf());
  // Vibration is enabled, so the inverted toggle starts unchecked; checking it stores 0.
  EXPECT_FALSE(vibro->toggle->isOn());
  vibro->toggle->SetIsOn(true);
  EXPECT_FALSE(Vibration::IsEnabled());
  EXPECT_EQ(PlayerPrefs::GetInt("vibroEnabled", -1), 0);
  Vibration::Vibrate(20);
  // Still the one call from the click: a disabled vibration does not reach the native class.
  EXPECT_EQ(vibrator->calls.size(), 1u);
}

TEST_F(AudioToggleTest, FailedNativeClassTurnsVibrationOffForGood) {
  auto vibrator = std::make_shared<FakeVibrator>();
  vibrator->fail = true;
  OnAndroid(vibrator);
  std::vector<bool> raised;
  Vibration::SubscribeOnVibroEnabled([&](bool on) { raised.push_back(on); });
  // The first call throws inside the native class, which marks the class invalid and logs the
  // error once.
  Vibration::Vibrate(20);
  EXPECT_EQ(Vibration::valid_state(), Vibration::code_invalid);
  EXPECT_EQ(LogLines(platform::LogLevel::Exception,
                     "Vibration: com.rollercafe.plugins.Vibration class not found!"),
            1);
  // Storing the preference and notifying subscribers still work after the failure, yet IsEnabled()
  // stays false because the invalid state outweighs the stored flag.
  Vibration::SetEnabled(true, true);
  EXPECT_EQ(PlayerPrefs::GetInt("vibroEnabled", -1), 1);
  EXPECT_EQ(raised, std::vector<bool>{true});
  EXPECT_FALSE(Vibration::IsEnabled());
  // The class would work from here on, but the invalid state is kept and no further call is tried.
  vibrator->fail = false;
  Vibration::Vibrate(20);
  EXPECT_TRUE(vibrator->calls.empty());
}

}  // namespace
}  // namespace framework
