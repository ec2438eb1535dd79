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
// again. New rasters are handed over once uploaded and written on a thread of their own; the
// folder is kept under a size, the least recently used files dropped first.
class RasterFiles {
 public:
  // Only the start's rasters are kept (StopKeeping): the start menu's at 2340x1080 are about
  // 20 MB; this leaves room for a few screen sizes.
  static constexpr uint64_t kDefaultMaxBytes = 64ull << 20;
  // Rasters waiting to be written beyond this are dropped (a later run writes them), unless none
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
  // Takes `surface` (32 bits a pixel, rows without padding) to be written as that raster and
  // freed once written; it must not change meanwhile. Freed at once when it is not kept.
  // Thread-safe.
  void Keep(uint64_t art_key, SDL_Surface* surface);
  // From now on nothing more is kept (what is queued is still written): later screens' rasters
  // would fill the folder with what no start needs.
  void StopKeeping();
  // Waits until every queued raster is written and the folder trimmed.
  void Flush();

  const std::string& folder() const { return folder_; }
  // The file of a raster (tests damage it).
  std::string PathOf(uint64_t art_key, int w, int h) const;

 private:
  struct Pending {
    std::string path;
    SDL_Surface* surface;
    uint64_t key;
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
  bool writing_ = false, quit_ = false, stopped_ = false;
  std::thread writer_;
};

}  // namespace platform
