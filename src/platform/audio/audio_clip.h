#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset_ref.h"

namespace platform {

// A sound decoded once into 16-bit PCM (interleaved when stereo). Clips are immutable, so a
// cached clip can be shared by any number of sources and devices.
class AudioClip {
 public:
  // Longest clip we decode: anything longer is a mistake in the assets, not a sound effect.
  static constexpr double kMaxSeconds = 600.0;

  // From a resource path without extension: "sounds/Button - Click" finds
  // resources/sounds/Button - Click.ogg or .wav. Cached per engine; null when there is no such
  // sound or it cannot be decoded (the latter is logged as an error).
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  // Every clip under a resource folder and its subfolders, ordered by path.
  static std::vector<std::shared_ptr<AudioClip>> LoadAll(std::string_view folder);
  // Decodes a file on disk (Ogg Vorbis or WAV, mono or stereo); not cached. Null and an error
  // in the log when it cannot be read.
  static std::shared_ptr<AudioClip> FromFile(const std::string& file, std::string name = {});
  // A clip made in code (tests, generated tones). `pcm` holds samples * channels values.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                           std::vector<int16_t> pcm);

  const std::string& name() const { return name_; }  // file name without extension
  // The resource path it was loaded by; empty for clips made in code or read from a file.
  const std::string& path() const { return path_; }
  float length() const { return static_cast<float>(lengthSeconds()); }
  double lengthSeconds() const {
    return frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0.0;
  }
  int samples() const { return samples_; }  // per channel
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  std::span<const int16_t> data() const { return pcm_; }
  // Distinguishes clips for device-side caches, unlike an address that may be reused.
  uint64_t serial() const { return serial_; }

 private:
  AudioClip() = default;
  std::string name_;
  std::string path_;
  int samples_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  std::vector<int16_t> pcm_;
  uint64_t serial_ = 0;
};

template <>
struct AssetLoader<AudioClip> {
  static std::shared_ptr<AudioClip> Load(std::string_view path) { return AudioClip::Load(path); }
};

}  // namespace platform
