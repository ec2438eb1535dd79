#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset_ref.h"

namespace platform {

// A sound as 16-bit PCM (interleaved when stereo). A clip from a file is only a name until it
// is needed: its header is read when its length is first asked for, and its samples decoded
// when first played from memory, so listing hundreds of clips costs no decoding. Long clips
// (music) are never decoded whole by a real device: it streams them (AudioClipReader). Clips
// are immutable to their users, so a cached clip can be shared by any number of sources and
// devices.
class AudioClip {
 public:
  // Longest clip we accept: anything longer is a mistake in the assets, not a sound.
  static constexpr double kMaxSeconds = 600.0;
  // From this length on a real device plays the clip from its file in chunks.
  static constexpr double kStreamSeconds = 8.0;

  // From a resource path without extension: "sounds/Button - Click" finds
  // resources/sounds/Button - Click.ogg or .wav. Cached per engine; the header is checked, so
  // null when there is no such sound or it is not a readable one (the latter logged as an
  // error, once).
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  // Every clip under a resource folder and its subfolders, ordered by path. Nothing is opened:
  // a file that turns out unreadable logs one error when first used and plays nothing.
  static std::vector<std::shared_ptr<AudioClip>> LoadAll(std::string_view folder);
  // Decodes a file on disk (Ogg Vorbis or WAV, mono or stereo) now; not cached. Null and an
  // error in the log when it cannot be read.
  static std::shared_ptr<AudioClip> FromFile(const std::string& file, std::string name = {});
  // A clip made in code (tests, generated tones). `pcm` holds samples * channels values.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                           std::vector<int16_t> pcm);

  const std::string& name() const { return name_; }  // file name without extension
  // The resource path it was loaded by; empty for clips made in code or read from a file.
  const std::string& path() const { return path_; }
  // The file it plays from; empty for clips made in code.
  const std::string& file() const { return file_; }
  float length() const { return static_cast<float>(lengthSeconds()); }
  double lengthSeconds() const {
    const Header& h = header();
    return h.frequency > 0 ? static_cast<double>(h.samples) / h.frequency : 0.0;
  }
  int samples() const { return header().samples; }  // per channel
  int frequency() const { return header().frequency; }
  int channels() const { return header().channels; }
  // False (with one error logged) for a file that is missing or not a sound we can play;
  // false and silent for one still on its way (core/asset_files.h).
  bool readable() const { return header().frequency > 0; }
  // Decodes on first use; empty when the file cannot be decoded.
  std::span<const int16_t> data() const;
  bool decoded() const { return decoded_.load(std::memory_order_acquire); }
  // Long enough from a file that a real device should stream it rather than decode it whole.
  bool streamed() const { return !file_.empty() && lengthSeconds() >= kStreamSeconds; }
  // Distinguishes clips for device-side caches, unlike an address that may be reused.
  uint64_t serial() const { return serial_; }

 private:
  struct Header {
    int samples = 0, frequency = 0, channels = 0;
  };
  AudioClip() = default;
  static std::shared_ptr<AudioClip> Listed(std::string file, std::string name);
  // The cache's entry for a resource path, made (unopened) on first sight of its file.
  static std::shared_ptr<AudioClip>& Cached(std::string_view path);
  const Header& header() const;
  void Fail(const std::string& why) const;

  std::string name_;
  std::string path_;
  std::string file_;
  uint64_t serial_ = 0;
  mutable std::once_flag header_once_, pcm_once_;
  mutable std::atomic<bool> header_read_{false};
  mutable Header header_;
  mutable std::vector<int16_t> pcm_;
  mutable std::atomic<bool> decoded_{false};
};

// Decodes a clip's file a chunk at a time, for a device that streams music. Positions are in
// sample frames of the clip, exactly as if it were decoded whole.
class AudioClipReader {
 public:
  // Null (the clip logs why, once) when the clip has no readable file.
  static std::unique_ptr<AudioClipReader> Open(const AudioClip& clip);
  ~AudioClipReader();
  AudioClipReader(const AudioClipReader&) = delete;
  AudioClipReader& operator=(const AudioClipReader&) = delete;

  int channels() const { return channels_; }
  int64_t position() const { return position_; }  // the next frame Read returns
  void Seek(int64_t frame);
  // Up to `frames` frames into `out` (frames * channels values). With `loop` the clip's start
  // follows its end seamlessly and the count is always `frames`; without it, fewer only at the
  // end.
  int Read(int16_t* out, int frames, bool loop);

 private:
  AudioClipReader() = default;
  void* file_ = nullptr;  // SNDFILE
  int channels_ = 1;
  int64_t total_ = 0;
  int64_t position_ = 0;
};

template <>
struct AssetLoader<AudioClip> {
  static std::shared_ptr<AudioClip> Load(std::string_view path) { return AudioClip::Load(path); }
};

}  // namespace platform
