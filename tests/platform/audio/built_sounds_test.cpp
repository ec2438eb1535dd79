// The sounds and voices the asset pipeline (tools/audio) puts into the build's assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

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

// Every line the game speaks, by the name its screens play it under.
const char* const kGameVoiceLines[] = {
    "hp-1",     "hp-2",     "hp-3",     "hp-19",    "hp-20",    "hp-22",   "hp-23",   "hp-24",
    "hp-6",     "hp-7",     "hp-8",     "hp-9",     "hp-10",    "hp-11",   "hp-12",   "hp-13",
    "hp-14",    "hp-15",    "hp-16",    "hp-17",    "hp-18",    "uv-hp-2", "uv-hp-5", "uv-hp-4",
    "uv-hp-22", "uv-hp-29", "uv-hp-45", "uv-hp-50", "uv-hp-47", "tumbo-1", "tumbo-2", "tumbo-3",
    "tumbo-4",  "tumbo-5",  "tumbo-6",  "hp-25",    "hp-26",    "hp-27",   "hp-28",   "tour-1",
    "tour-2",   "tour-3",   "tour-4",   "rateme"};

nlohmann::json TextTable(const std::string& file) {
  std::ifstream in(std::string(RC_ASSETS_DIR) + "/resources/LanguageText/" + file);
  return nlohmann::json::parse(in, nullptr, false);
}

bool HasKey(const nlohmann::json& table, const std::string& key) {
  if (!table.is_object() || !table.contains("data")) return false;
  for (const auto& entry : table["data"])
    if (entry.value("key", "") == key && !entry.value("text", "").empty()) return true;
  return false;
}

TEST(BuiltSounds, EveryGameVoiceLineIsSpokenInEachLanguage) {
  Engine engine(test::FixtureOptions(1.0 / 60.0, RC_ASSETS_DIR));
  const std::pair<const char*, const char*> languages[] = {{"English", "Textenglish.json"},
                                                           {"Russian", "Textrussian.json"}};
  std::vector<std::string> first_names;
  for (const auto& [language, table_file] : languages) {
    SCOPED_TRACE(language);
    const auto table = TextTable(table_file);
    const std::string folder = std::string("Sounds/MultiLanguage/") + language + "/";
    for (const char* name : kGameVoiceLines) {
      SCOPED_TRACE(name);
      auto clip = AudioClip::Load(folder + name);
      ASSERT_NE(clip, nullptr);
      EXPECT_GT(Peak(*clip), 32768 / 8);
      EXPECT_LT(Peak(*clip), 32000);
      EXPECT_GT(clip->length(), 0.3f);
      EXPECT_LT(clip->length(), 6.f);  // a child waits for the line before the next step
      // The written text of each line, so a new language is a table and a voice folder.
      EXPECT_TRUE(HasKey(table, std::string("voice_") + name));
    }
    // The rating dialogue finds its prompt in its own folder.
    EXPECT_NE(AudioClip::Load(std::string("RateMeModuleRes/rateme_") + language), nullptr);
    // Both languages speak the same set of lines, so no clip is missing after a switch.
    std::vector<std::string> names;
    for (const auto& clip : AudioClip::LoadAll(std::string("Sounds/MultiLanguage/") + language))
      names.push_back(clip->name());
    std::sort(names.begin(), names.end());
    if (first_names.empty())
      first_names = names;
    else
      EXPECT_EQ(names, first_names);
  }
}

}  // namespace
}  // namespace platform
