/*
 * Stores finished 32-bit surfaces as files of a header followed by raw pixels, and reads them
 * back. Load works on the caller's thread without the lock, since it reads only members that stay
 * fixed after construction. Keep queues a surface under mutex_ and starts the writer thread on
 * first use; WriteLoop then hashes and writes one raster at a time with the lock released, and
 * calls Trim when the queue runs dry. wake_ signals work or quitting to the writer, idle_ signals
 * Flush. Load and WriteLoop must agree on Header, RasterKey and Hash, because Load deletes a file
 * it opened but could not match.
 */
#include "platform/render/raster_files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/core/durable_file.h"

namespace platform {

namespace {

constexpr char kMagic[8] = {'R', 'C', 'R', 'A', 'S', 'T', 'R', '1'};
constexpr const char* kSuffix = ".raster";

struct Header {
  char magic[8];
  uint64_t key;
  uint32_t width, height, format, pitch;
  uint64_t checksum;  // of the pixels
};
// The struct is written and read as raw bytes, so it must hold no padding: 8 + 8 + 4 * 4 + 8 = 40.
static_assert(sizeof(Header) == 40);

// The two arguments are treated differently, so order counts: a raster of 200 x 100 does not share
// its key with one of 100 x 200.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 33);
}

// Four words at a time in four lanes, so checking a full-screen raster costs about as much as
// reading it.
uint64_t Hash(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t lane[4] = {0x243f6a8885a308d3ull, 0x13198a2e03707344ull, 0xa4093822299f31d0ull,
                      0x082efa98ec4e6c89ull};
  size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int k = 0; k < 4; ++k) {
      uint64_t w;
      // Copied rather than read through a cast pointer, because the bytes of a string need not be
      // aligned for a 64-bit load.
      std::memcpy(&w, p + i + 8 * k, 8);
      lane[k] = (lane[k] ^ w) * 0x9e3779b97f4a7c15ull;
      lane[k] ^= lane[k] >> 29;
    }
  uint64_t h = Mix(Mix(lane[0], lane[1]), Mix(lane[2], lane[3]));
  // The tail of up to 31 bytes goes in singly: 70 bytes are two blocks of 32 and then 6 steps
  // here.
  for (; i < size; ++i)
    h = (h ^ p[i]) * 0x100000001b3ull;
  return Mix(h, size);
}

// What else makes a raster: the program's version and the rasterizer's, so an update draws
// afresh.
uint64_t RasterizerKey() {
  static const uint64_t key =
      Mix(Hash(RC_VERSION, std::strlen(RC_VERSION)),
          SDL_IMAGE_MAJOR_VERSION * 10000 + SDL_IMAGE_MINOR_VERSION * 100 + SDL_IMAGE_PATCHLEVEL);
  return key;
}

uint64_t RasterKey(uint64_t art_key, int w, int h) {
  return Mix(Mix(Mix(art_key, RasterizerKey()), static_cast<uint64_t>(w)),
             static_cast<uint64_t>(h));
}

bool ReadAll(int fd, void* into, size_t size, off_t at) {
  auto* p = static_cast<char*>(into);
  while (size > 0) {
    // pread takes its own offset and may return less than asked, so the loop advances by what
    // came. Zero means the file ended early and counts as failure; an interrupted call is
    // repeated.
    const ssize_t n = ::pread(fd, p, size, at);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
    p += n;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

RasterFiles::RasterFiles(std::string folder, uint64_t max_bytes)
    : folder_(std::move(folder)), max_bytes_(max_bytes) {}

RasterFiles::~RasterFiles() {
  {
    // quit_ changes under the lock so that the writer cannot check it, miss the change and then
    // sleep through the notification.
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  for (Pending& p : pending_)  // none, unless the writer could not start
    SDL_FreeSurface(p.surface);
}

uint64_t RasterFiles::ArtKey(std::string_view bytes) {
  return Hash(bytes.data(), bytes.size());
}

std::string RasterFiles::PathOf(uint64_t art_key, int w, int h) const {
  // Sixteen hex digits, padded with zeros, and the terminating null.
  char name[17];
  std::snprintf(name, sizeof name, "%016llx",
                static_cast<unsigned long long>(RasterKey(art_key, w, h)));
  return folder_ + "/" + name + kSuffix;
}

SDL_Surface* RasterFiles::Load(uint64_t art_key, int w, int h) {
  const std::string path = PathOf(art_key, w, h);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const uint64_t key = RasterKey(art_key, w, h);
  const uint64_t pitch = static_cast<uint64_t>(w) * 4;
  Header header{};
  struct stat st {};
  SDL_Surface* surface = nullptr;
  // The checks run cheapest first and stop at the first failure, before any surface is allocated.
  // A 100 x 50 raster must be exactly 40 + 400 * 50 = 20040 bytes long.
  const bool fits =
      ::fstat(fd, &st) == 0 &&
      static_cast<uint64_t>(st.st_size) == sizeof(Header) + pitch * static_cast<uint64_t>(h) &&
      ReadAll(fd, &header, sizeof header, 0) &&
      std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.key == key &&
      header.width == static_cast<uint32_t>(w) && header.height == static_cast<uint32_t>(h) &&
      header.pitch == pitch && SDL_BITSPERPIXEL(header.format) == 32;
  if (fits) surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, header.format);
  // The pixels are read in one piece, so the surface SDL made must have the same unpadded rows as
  // the file.
  const bool good = surface && static_cast<uint64_t>(surface->pitch) == pitch &&
                    ReadAll(fd, surface->pixels, pitch * h, sizeof(Header)) &&
                    Hash(surface->pixels, pitch * h) == header.checksum;
  // Used now: the size bound drops the files used longest ago.
  if (good) ::futimens(fd, nullptr);
  ::close(fd);
  if (good) return surface;
  SDL_FreeSurface(surface);
  // Damaged or foreign: made again and written anew. (Not logged: this runs on raster threads.)
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return nullptr;
}

// Owns the surface from the call on, whichever way it returns; once the lock is released the
// writer may already have freed it, so the kept path must not touch it again.
void RasterFiles::Keep(uint64_t art_key, SDL_Surface* surface) {
  if (!surface) return;
  const size_t row = static_cast<size_t>(surface->w) * 4,
               pixels = row * static_cast<size_t>(surface->h);
  bool keep = surface->format->BitsPerPixel == 32 && static_cast<size_t>(surface->pitch) == row &&
              !SDL_MUSTLOCK(surface);
  {
    std::lock_guard lock(mutex_);
    // pending_bytes_ also counts the raster being written. With 60 MiB pending an 8 MiB raster is
    // dropped, while with nothing pending one of 70 MiB is taken.
    keep = keep && !quit_ && !stopped_ &&
           (pending_bytes_ == 0 || pending_bytes_ + pixels <= kMaxPendingBytes);
    if (keep) {
      pending_bytes_ += pixels;
      pending_.push_back({PathOf(art_key, surface->w, surface->h), surface,
                          RasterKey(art_key, surface->w, surface->h)});
      if (!writer_.joinable()) writer_ = std::thread([this] { WriteLoop(); });
    }
  }
  if (!keep) {
    SDL_FreeSurface(surface);
    return;
  }
  wake_.notify_one();
}

void RasterFiles::StopKeeping() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
}

void RasterFiles::Flush() {
  std::unique_lock lock(mutex_);
  // The queue is already empty while the last raster is being written, so writing_ has to be
  // checked too.
  idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

void RasterFiles::WriteLoop() {
  // Below the threads drawing the first pictures: the files are for the next start. (On Linux
  // this sets the calling thread's niceness only.)
  ::setpriority(PRIO_PROCESS, 0, 19);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || !pending_.empty(); });
    if (pending_.empty()) return;  // quit, all written
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    writing_ = true;
    // Hashing and disk writes happen unlocked, so a caller of Keep does not wait for them.
    lock.unlock();
    // A raster that cannot be kept (a full disk) is made again next time; nothing to report.
    // The checksum is the writer's work: the raster's maker was drawing a frame.
    const SDL_Surface* surface = p.surface;
    const size_t pixels = static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = p.key;
    header.width = static_cast<uint32_t>(surface->w);
    header.height = static_cast<uint32_t>(surface->h);
    header.format = surface->format->format;
    header.pitch = static_cast<uint32_t>(surface->pitch);
    header.checksum = Hash(surface->pixels, pixels);
    const std::string_view pieces[] = {{reinterpret_cast<const char*>(&header), sizeof header},
                                       {static_cast<const char*>(surface->pixels), pixels}};
    WriteFileDurably(p.path, pieces);
    SDL_FreeSurface(p.surface);
    lock.lock();
    pending_bytes_ -= pixels;
    if (pending_.empty()) {
      lock.unlock();
      Trim();
      lock.lock();
      // Cleared only after Trim. If Keep queued another raster meanwhile, Flush wakes, finds the
      // queue filled and waits on.
      writing_ = false;
      idle_.notify_all();
    }
  }
}

void RasterFiles::Trim() {
  namespace fs = std::filesystem;
  struct File {
    fs::path path;
    fs::file_time_type used;
    uint64_t size;
  };
  std::vector<File> files;
  uint64_t total = 0;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
    if (!e.path().native().ends_with(kSuffix)) continue;
    std::error_code e1, e2;
    const uint64_t size = e.file_size(e1);
    const fs::file_time_type used = e.last_write_time(e2);
    if (e1 || e2) continue;
    files.push_back({e.path(), used, size});
    total += size;
  }
  if (total <= max_bytes_) return;
  std::sort(files.begin(), files.end(),
            [](const File& a, const File& b) { return a.used < b.used; });
  for (const File& f : files) {
    if (total <= max_bytes_) break;
    // Only a file really removed lowers the total. Files of 30, 30 and 20 MiB under a bound of 64
    // lose just the oldest 30, leaving 50.
    if (fs::remove(f.path, ec)) total -= f.size;
  }
}

}  // namespace platform
