/*
 * Gives the audio tests their input: tones written to disk for the loaders, tones made in memory
 * for playback, and sources ready to play them.
 */
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace platform::test {

// Writes a tone with libsndfile: `format` is SF_FORMAT_WAV | SF_FORMAT_PCM_16 or
// SF_FORMAT_OGG | SF_FORMAT_VORBIS.
inline void WriteTone(const std::filesystem::path& file, int format, int channels, int rate,
                      int frames) {
  std::filesystem::create_directories(file.parent_path());
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
  // A fatal assertion leaves only this function, so the calling test runs on after a failure here.
  ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
  // The sine runs over the interleaved values, so the two channels of a stereo file differ
  // slightly.
  std::vector<float> pcm(static_cast<size_t>(frames) * channels);
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = 0.25f * static_cast<float>(std::sin(i * 0.05));
  // Counts frames, not values: the buffer holds frames * channels floats.
  sf_writef_float(sf, pcm.data(), frames);
  // Closing completes the file, which the caller may load right away.
  sf_close(sf);
}

// A sine tone of `seconds` at `frequency` samples a second, at a gentle level.
inline std::shared_ptr<AudioClip> Tone(double seconds, int frequency = 8000, int channels = 1,
                                       std::string name = "tone") {
  // Rounded, because a product just below a whole number would lose a sample in a plain cast.
  const int frames = static_cast<int>(std::lround(seconds * frequency));
  std::vector<int16_t> pcm(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[static_cast<size_t>(i) * channels + c] =
          static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 440.0 * i / frequency));
  return AudioClip::Create(std::move(name), channels, frequency, std::move(pcm));
}

// A source on a new object, holding `clip`.
inline AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const std::string& name = "src") {
  // The new object owns the source; callers destroy the object, not the returned pointer.
  auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
  source->SetClip(std::move(clip));
  return source;
}

}  // namespace platform::test
