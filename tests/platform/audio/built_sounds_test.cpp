// The sounds and voices the asset pipeline (tools/audio) puts into the build's assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine_test_support.h"

namespace platform {
namespace {

int Peak(const AudioClip& clip) {
  int peak = 0;
  for (int16_t v : clip.data())
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

// The jump from the last sample to the first is like a step inside the loop, not a cut.
void ExpectSeamless(const AudioClip& clip) {
  const auto pcm = clip.data();
  const int channels = clip.channels();
  double steps = 0;
  for (size_t i = channels; i < pcm.size(); ++i)
    steps += std::abs(pcm[i] - pcm[i - channels]);
  const double mean_step = steps / static_cast<double>(pcm.size() - channels);
  for (int c = 0; c < channels; ++c)
    EXPECT_LE(std::abs(pcm[c] - pcm[pcm.size() - channels + c]), 3 * mean_step);
}

bool IsLoop(const std::string& name) {
  return name.starts_with("Music - ") || name == "Skate - Roll" || name == "Chef - Cooking";
}

TEST(BuiltSounds, EverySoundDecodesAudiblyWithoutClipping) {
  Engine engine(test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR));
  auto clips = AudioClip::LoadAll("Sounds/NonLanguage");
  for (const char* language : {"English", "Russian"})
    for (auto& clip : AudioClip::LoadAll(std::string("Sounds/MultiLanguage/") + language))
      clips.push_back(clip);
  ASSERT_GT(clips.size(), 40u);
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip->path());
    EXPECT_GT(Peak(*clip), 32768 / 8);  // quieter than -18 dBFS would be lost under music
    EXPECT_LT(Peak(*clip), 32000);      // headroom: nothing hits full scale
    if (clip->name().starts_with("Music - ")) {
      EXPECT_GE(clip->length(), 30.f);
      EXPECT_LE(clip->length(), 60.f);
    } else {
      EXPECT_LT(clip->length(), 5.f);
    }
    if (IsLoop(clip->name())) {
      ExpectSeamless(*clip);
    } else {
      // A one-shot rings out to silence: no click when it ends.
      const auto pcm = clip->data();
      const size_t tail = std::min<size_t>(pcm.size(), clip->frequency() / 100 * clip->channels());
      int end_peak = 0;
      for (size_t i = pcm.size() - tail; i < pcm.size(); ++i)
        end_peak = std::max(end_peak, std::abs(static_cast<int>(pcm[i])));
      EXPECT_LT(end_peak, 32768 / 50);
    }
  }
  auto click = AudioClip::Load("Sounds/NonLanguage/Button - Click");
  ASSERT_NE(click, nullptr);
  EXPECT_LT(click->length(), 0.25f);  // a click must not lag behind the tap
}

TEST(BuiltSounds, TheSoundsTheGameAsksForByNameExist) {
  Engine engine(test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR));
  for (const char* name :
       {"CoinDrop_0", "CoinDrop_1", "CoinDrop_2", "CoinDrop_3", "OpenDoor", "fade_sound",
        "fade_icon", "Music - Menu", "Music - Map", "Music - Cafe", "Music - Catalog"})
    EXPECT_NE(AudioClip::Load(std::string("Sounds/NonLanguage/") + name), nullptr) << name;
}

TEST(BuiltSounds, EachLanguageHasItsVoiceLines) {
  Engine engine(test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR));
  for (const char* language : {"English", "Russian"}) {
    SCOPED_TRACE(language);
    std::vector<std::string> names;
    for (const auto& clip : AudioClip::LoadAll(std::string("Sounds/MultiLanguage/") + language))
      names.push_back(clip->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Hello", "Tap"}));
  }
}

}  // namespace
}  // namespace platform
