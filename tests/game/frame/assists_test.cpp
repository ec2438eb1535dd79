/*
 * Checks the helpers a grown-up can set: a daily play-time limit, volume steps for each sound
 * group, and calm motion. The play-time tests store preferences in a temporary folder, so a second
 * engine on the same folder stands for a restart. The volume tests build on the audio fixture and
 * compare the stored step with the volume the group really has. The calm-motion tests feed in the
 * platform's answer through a probe.
 */
#include "game/frame/assists.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/audio_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/reduced_motion.h"

namespace game {
namespace {

using platform::PlayerPrefs;

constexpr int kMonday = 20270104;

// Persistent preferences and a given folder let engines made one after another see the same stored
// values.
platform::EngineOptions Options(const std::string& data_dir) {
  platform::EngineOptions o;
  o.persistent_prefs = true;
  o.data_dir = data_dir;
  o.clock = std::make_unique<platform::SimulatedClock>(1.0 / 60);
  return o;
}

class PlayTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "/rcassists-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable string, which afterwards holds
    // the real path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Listen() {
    platform::Events().Subscribe<AssistEvent>(
        [this](const AssistEvent& e) { events.push_back(std::string(e.event)); });
  }
  std::string dir_;
  std::vector<std::string> events;
};

TEST_F(PlayTimeTest, OffByDefaultThenTheLimitHoldsForTheDayAndTheNextDayStartsAgain) {
  platform::Engine engine(Options(dir_));
  Listen();
  Assists::CountPlay(3600, kMonday);
  EXPECT_FALSE(Assists::IsBedtime(kMonday)) << "off: nothing is counted";

  // Ten minutes are 600 seconds: 599 stay below the limit and one more reaches it. Had the 3600
  // seconds from before been counted, the first check would already fail.
  Assists::SetPlayTimeMinutes(10);
  Assists::CountPlay(599, kMonday);
  EXPECT_FALSE(Assists::IsBedtime(kMonday));
  Assists::CountPlay(1, kMonday);
  EXPECT_TRUE(Assists::IsBedtime(kMonday));
  Assists::CountPlay(30, kMonday);
  EXPECT_EQ(events, std::vector<std::string>{"limit"}) << "told once";

  EXPECT_FALSE(Assists::IsBedtime(kMonday + 1)) << "the next calendar day";
  // The new day counts from zero: 5 seconds, not 5 on top of Monday's 630.
  Assists::CountPlay(5, kMonday + 1);
  EXPECT_FLOAT_EQ(Assists::PlayedOn(kMonday + 1), 5);

  Assists::SetPlayTimeMinutes(20);
  EXPECT_EQ(Assists::PlayTimeMinutes(), 20);
  Assists::SetPlayTimeMinutes(15);
  EXPECT_EQ(Assists::PlayTimeMinutes(), 0) << "not a choice: off";
  PlayerPrefs::SetInt(Assists::play_time_pref, 7);
  EXPECT_EQ(Assists::PlayTimeMinutes(), 0) << "a stored value not among the choices";
}

TEST_F(PlayTimeTest, AGrownUpOpeningTheCornerStartsTodayAgain) {
  platform::Engine engine(Options(dir_));
  Assists::SetPlayTimeMinutes(10);
  // GrownUpOpenedCorner takes no day, so the count must be made on the real current day for the
  // reset to touch it.
  const int today = Assists::Today();
  Assists::CountPlay(700, today);
  ASSERT_TRUE(Assists::IsBedtime(today));
  Assists::GrownUpOpenedCorner();
  EXPECT_FALSE(Assists::IsBedtime(today));
  EXPECT_FLOAT_EQ(Assists::PlayedOn(today), 0);
}

TEST_F(PlayTimeTest, TheCountSurvivesARestartAndAKillLosesAtMostTenSeconds) {
  {
    platform::Engine engine(Options(dir_));
    Assists::SetPlayTimeMinutes(10);
    // Puts the limit itself on disk, so that only the play count is at stake in the kill.
    PlayerPrefs::Save();
    // 1500 steps of a sixtieth of a second make 25 seconds, counted in small pieces as frames
    // would.
    for (int i = 0; i < 25 * 60; ++i)
      Assists::CountPlay(1.f / 60, kMonday);
    // Killed: no quit, nothing stored on the way out.
  }
  {
    platform::Engine engine(Options(dir_));
    const float played = Assists::PlayedOn(kMonday);
    // With stores ten seconds apart, the last one falls at 20 of the 25 seconds. The 0.01 allows
    // for rounding in the many small float additions.
    EXPECT_GE(played, 20 - 0.01f);
    EXPECT_LE(played, 25);
    // Tops up whatever survived to exactly 600 seconds. No Save follows, so the next engine sees
    // the limit only if reaching it stored the count.
    Assists::CountPlay(600 - played, kMonday);
    ASSERT_TRUE(Assists::IsBedtime(kMonday));
  }
  {
    platform::Engine engine(Options(dir_));
    EXPECT_TRUE(Assists::IsBedtime(kMonday)) << "the limit is stored the moment it is reached";
  }
}

class VolumeStepsTest : public framework::AudioTest {};

TEST_F(VolumeStepsTest, EachGroupHasOffSoftLoudStoredAndApplied) {
  for (StreamGroup g : {StreamGroup::FX, StreamGroup::VOICE, StreamGroup::MUSIC})
    EXPECT_EQ(Assists::Volume(g), VolumeStep::Loud) << "loud by default";
  Assists::SetVolume(StreamGroup::MUSIC, VolumeStep::Soft);
  Assists::SetVolume(StreamGroup::VOICE, VolumeStep::Off);
  EXPECT_FLOAT_EQ(AudioController::GetGroup(StreamGroup::MUSIC).Volume(), Assists::kSoftVolume);
  EXPECT_FLOAT_EQ(AudioController::GetGroup(StreamGroup::VOICE).Volume(), 0.f);
  EXPECT_FLOAT_EQ(AudioController::GetGroup(StreamGroup::FX).Volume(), 1.f);
  // The preference holds the step's number, not the volume derived from it.
  EXPECT_EQ(PlayerPrefs::GetInt(Assists::music_volume_pref), int(VolumeStep::Soft));
  // A new run gives the groups the stored steps.
  AudioController::GetGroup(StreamGroup::MUSIC).Volume(1.f);
  PlayerPrefs::SetInt(Assists::fx_volume_pref, 9);
  // The music group was set to full volume by hand, so the soft value checked next can come only
  // from the stored step.
  Assists::ApplyVolumes();
  EXPECT_FLOAT_EQ(AudioController::GetGroup(StreamGroup::MUSIC).Volume(), Assists::kSoftVolume);
  EXPECT_EQ(Assists::Volume(StreamGroup::FX), VolumeStep::Loud) << "out of range: the nearest";
}

TEST(CalmMotionTest, OnAtTheFirstStartWhereThePlatformAsksButAChoiceIsNeverOverridden) {
  struct Case {
    std::optional<bool> platform;
    bool chosen_before;  // a grown-up chose "off" before
    bool expect;
  };
  // In the last row "off" was chosen before the first start. It matches the default, yet it must
  // count as a choice and beat the platform's wish.
  for (const Case& c : {Case{true, false, true}, Case{false, false, false},
                        Case{std::nullopt, false, false}, Case{true, true, false}}) {
    platform::Engine engine{platform::EngineOptions{}};
    if (c.chosen_before) Assists::SetCalmMotion(false);
    // A start without a probe must not use up the first-start question, or the first row could not
    // turn on below.
    Assists::Start();
    EXPECT_FALSE(Assists::CalmMotion()) << "nothing asked without a probe";
    // The probe refers to this row's case and is replaced before the row ends.
    Assists::SetReducedMotionProbe([&c] { return c.platform; });
    Assists::Start();
    EXPECT_EQ(Assists::CalmMotion(), c.expect);
    // Switched off by a grown-up: it stays off whatever the platform says later.
    Assists::SetCalmMotion(false);
    Assists::SetReducedMotionProbe([] { return std::optional<bool>(true); });
    Assists::Start();
    EXPECT_FALSE(Assists::CalmMotion());
  }
}

TEST(CalmMotionTest, GsettingsAnswers) {
  // The setting says whether animations are enabled, so the answer is inverted: "false" means
  // reduced motion. Text that is neither word gives nullopt, not a "no".
  EXPECT_EQ(platform::ReducedMotionFromGsettings("false\n"), true);
  EXPECT_EQ(platform::ReducedMotionFromGsettings("true\n"), false);
  EXPECT_EQ(platform::ReducedMotionFromGsettings(""), std::nullopt);
  EXPECT_EQ(platform::ReducedMotionFromGsettings("No such key “enable-animations”"), std::nullopt);
}

}  // namespace
}  // namespace game
