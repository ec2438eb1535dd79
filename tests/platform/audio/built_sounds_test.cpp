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

TEST(BuiltSounds, EverySoundDecodesAudiblyWithoutClipping) {
  Engine engine(test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR));
  for (const char* path :
       {"Sounds/NonLanguage/Button - Click", "Sounds/NonLanguage/Coin", "Sounds/NonLanguage/Pop",
        "Sounds/NonLanguage/Whoosh", "Sounds/NonLanguage/Win", "Sounds/NonLanguage/Music - Menu",
        "Sounds/MultiLanguage/English/Hello", "Sounds/MultiLanguage/English/Tap",
        "Sounds/MultiLanguage/Russian/Hello", "Sounds/MultiLanguage/Russian/Tap"}) {
    SCOPED_TRACE(path);
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(Peak(*clip), 32768 / 8);  // quieter than -18 dBFS would be lost under music
    EXPECT_LT(Peak(*clip), 32000);      // headroom: nothing hits full scale
    EXPECT_LT(clip->length(), 20.f);
  }
  auto click = AudioClip::Load("Sounds/NonLanguage/Button - Click");
  EXPECT_LT(click->length(), 0.25f);  // a click must not lag behind the tap
}

TEST(BuiltSounds, TheMenuMusicLoopsWithoutASeam) {
  Engine engine(test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR));
  auto music = AudioClip::Load("Sounds/NonLanguage/Music - Menu");
  ASSERT_NE(music, nullptr);
  EXPECT_GE(music->length(), 8.f);
  EXPECT_LE(music->length(), 16.f);
  // The jump from the last sample to the first is like a step inside the loop, not a cut.
  const auto pcm = music->data();
  const int channels = music->channels();
  double steps = 0;
  for (size_t i = channels; i < pcm.size(); ++i)
    steps += std::abs(pcm[i] - pcm[i - channels]);
  const double mean_step = steps / static_cast<double>(pcm.size() - channels);
  for (int c = 0; c < channels; ++c)
    EXPECT_LE(std::abs(pcm[c] - pcm[pcm.size() - channels + c]), 3 * mean_step);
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
