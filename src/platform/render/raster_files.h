#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

struct SDL_Surface;

namespace platform {

// Rasters of vector art kept on disk between runs, so a later start draws its first picture
// without rasterizing: one file a raster, named by its key (the art's content, the pixel size
// and the rasterizer), raw pixels after a small header with a checksum, read straight into a
// surface. A file that is short, damaged, foreign or of another key is removed and so made
// again. New rasters are written on a thread of their own; the folder is kept under a size,
// the least recently used files dropped first.
class RasterFiles {
 public:
  static constexpr uint64_t kDefaultMaxBytes = 256ull << 20;
  // Copies waiting to be written beyond this are dropped (a later run writes them), unless none
  // waits: what the writer holds stays within the larger of this and one raster.
  static constexpr uint64_t kMaxPendingBytes = 64ull << 20;

  explicit RasterFiles(std::string folder, uint64_t max_bytes = kDefaultMaxBytes);
  RasterFiles(const RasterFiles&) = delete;
  RasterFiles& operator=(const RasterFiles&) = delete;
  // Writes what is still waiting.
  ~RasterFiles();

  // The key of a piece of art from its document's bytes.
  static uint64_t ArtKey(std::string_view bytes);
  // The raster of art `art_key` at `w` x `h`, or null when no good file holds it. Thread-safe.
  SDL_Surface* Load(uint64_t art_key, int w, int h);
  // Queues a copy of `surface` (32 bits a pixel) to be written as that raster. Thread-safe.
  void Store(uint64_t art_key, const SDL_Surface* surface);
  // Waits until every queued raster is written and the folder trimmed.
  void Flush();

  const std::string& folder() const { return folder_; }
  // The file of a raster (tests damage it).
  std::string PathOf(uint64_t art_key, int w, int h) const;

 private:
  // Header and pixels, in pages of their own that go back to the system once written (from
  // the heap they would stay with the writer thread's arena, and the peak memory would grow).
  struct Pending {
    std::string path;
    char* bytes = nullptr;
    size_t size = 0;
    Pending() = default;
    Pending(std::string path, size_t size);
    Pending(Pending&& o) noexcept;
    Pending& operator=(Pending&& o) noexcept;
    ~Pending();
  };
  void WriteLoop();
  // Drops the least recently used files while the folder holds more than the bound.
  void Trim();

  std::string folder_;
  uint64_t max_bytes_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Pending> pending_;
  uint64_t pending_bytes_ = 0;
  bool writing_ = false, quit_ = false;
  std::thread writer_;
};

}  // namespace platform
