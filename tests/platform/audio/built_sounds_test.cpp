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
      // Effects stay short; a spoken line may take a little longer.
      EXPECT_LT(clip->length(), clip->path().find("NonLanguage") != std::string::npos ? 5.f : 6.f);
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
