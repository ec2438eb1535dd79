#include "platform/render/raster_jobs.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/core/main_loop.h"
#include "platform/render/image_library.h"
#include "platform/render/raster_files.h"
#include "platform/render/svg_header.h"

namespace platform {

namespace {

// Threads rasterizing side by side when a frame needs many new pictures.
constexpr size_t kMaxRasterThreads = 8;
// Rasters this large are made in bands of at least this many rows, side by side: one picture
// filling the screen would otherwise keep one thread busy while the others wait.
constexpr int64_t kBandPixels = 512 * 512;
constexpr int kMinBandRows = 128;

SDL_Surface* RasterizeSvg(const std::string& doc, int w, int h) {
  const char* why = nullptr;
  const ImageLibrary* img = ImageLibrary::Get(&why);
  if (!img) {
    SDL_SetError("%s", why);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
  SDL_Surface* surface = img->IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return surface;
}

}  // namespace

SDL_Surface* SvgArt::Rasterize(int w, int h, Vec2 intrinsic) const {
  return RasterizeSvg(SvgWithSize(doc, w, h, intrinsic), w, h);
}

// The rasterizer stretches the view box to the size asked for (it does not fit it uniformly),
// and so does each band's.
SDL_Surface* SvgArt::RasterizeRows(int w, int h, int row0, int rows, Vec2 intrinsic) const {
  const std::array<float, 4> box =
      view_box.value_or(std::array<float, 4>{0, 0, intrinsic.x, intrinsic.y});
  const float per_row = box[3] / static_cast<float>(h);
  const std::array<float, 4> strip{box[0], box[1] + static_cast<float>(row0) * per_row, box[2],
                                   static_cast<float>(rows) * per_row};
  return RasterizeSvg(SvgWithSize(doc, w, rows, intrinsic, &strip), w, rows);
}

size_t RasterThreads() {
  if (!ThreadsAvailable()) return 1;
  return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMaxRasterThreads);
}

int BandsFor(const RasterJob& job, size_t threads) {
  if (!job.art->bandable || static_cast<int64_t>(job.width) * job.height < kBandPixels) return 1;
  return std::clamp(job.height / kMinBandRows, 1, static_cast<int>(threads));
}

namespace {

// A run of rows of one job's raster, made on its own.
struct Band {
  size_t job;
  int row0, rows;
  SDL_Surface* surface = nullptr;
};

// `work(i)` for each i below `n`, on up to `threads` threads side by side.
template <class Work>
void SideBySide(size_t n, size_t threads, const Work& work) {
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i; (i = next.fetch_add(1)) < n;)
      work(i);
  };
  const size_t helpers = std::min(n, threads) - (n == 0 ? 0 : 1);
  std::vector<std::thread> workers;
  workers.reserve(helpers);
  for (size_t i = 0; i < helpers; ++i)
    workers.emplace_back(run);
  run();
  for (std::thread& t : workers)
    t.join();
}

// Every job without a surface cut into its bands, largest first, so no thread is left with a
// big piece at the end.
std::vector<Band> CutIntoBands(std::span<const RasterJob> jobs, size_t threads) {
  std::vector<Band> bands;
  for (size_t j = 0; j < jobs.size(); ++j) {
    if (jobs[j].surface) continue;
    const int n = BandsFor(jobs[j], threads);
    const int rows = (jobs[j].height + n - 1) / n;
    for (int row0 = 0; row0 < jobs[j].height; row0 += rows)
      bands.push_back({j, row0, std::min(rows, jobs[j].height - row0)});
  }
  auto area = [&](const Band& b) { return static_cast<int64_t>(jobs[b.job].width) * b.rows; };
  std::sort(bands.begin(), bands.end(),
            [&](const Band& a, const Band& b) { return area(a) > area(b); });
  return bands;
}

void RasterizeSideBySide(std::span<Band> bands, std::span<const RasterJob> jobs, size_t threads) {
  SideBySide(bands.size(), threads, [&](size_t i) {
    Band& b = bands[i];
    const RasterJob& job = jobs[b.job];
    b.surface = b.rows == job.height
                    ? job.art->Rasterize(job.width, job.height, job.intrinsic)
                    : job.art->RasterizeRows(job.width, job.height, b.row0, b.rows, job.intrinsic);
  });
}

// The bands of each job put together, row by row, into the job's surface; a job with a failed
// or mismatched band gets none.
void JoinBands(std::span<Band> bands, std::span<RasterJob> jobs) {
  std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) {
    return a.job != b.job ? a.job < b.job : a.row0 < b.row0;
  });
  for (size_t i = 0; i < bands.size();) {
    size_t end = i;
    bool ok = true;
    while (end < bands.size() && bands[end].job == bands[i].job) {
      const SDL_Surface* b = bands[end].surface;
      ok = ok && b && b->w == jobs[bands[i].job].width && b->h == bands[end].rows &&
           b->format->format == bands[i].surface->format->format;
      ++end;
    }
    RasterJob& job = jobs[bands[i].job];
    if (end - i == 1) {
      job.surface = bands[i].surface;
    } else if (ok) {
      job.surface = SDL_CreateRGBSurfaceWithFormat(0, job.width, job.height, 32,
                                                   bands[i].surface->format->format);
      for (size_t k = i; job.surface && k < end; ++k) {
        const SDL_Surface* b = bands[k].surface;
        const size_t bytes = static_cast<size_t>(b->w) * b->format->BytesPerPixel;
        for (int y = 0; y < b->h; ++y)
          std::memcpy(static_cast<char*>(job.surface->pixels) +
                          static_cast<ptrdiff_t>(bands[k].row0 + y) * job.surface->pitch,
                      static_cast<const char*>(b->pixels) + static_cast<ptrdiff_t>(y) * b->pitch,
                      bytes);
      }
    }
    if (end - i > 1)
      for (size_t k = i; k < end; ++k)
        SDL_FreeSurface(bands[k].surface);
    i = end;
  }
}

}  // namespace

void MakeRasters(std::span<RasterJob> jobs, RasterFiles* files) {
  const size_t threads = RasterThreads();
  // Kept rasters are keyed by the document as it is rasterized at that size: the art's content,
  // the size and how the size is set.
  if (files)
    SideBySide(jobs.size(), threads, [&](size_t i) {
      RasterJob& job = jobs[i];
      job.key =
          RasterFiles::ArtKey(SvgWithSize(job.art->doc, job.width, job.height, job.intrinsic));
      job.surface = files->Load(job.key, job.width, job.height);
    });
  std::vector<Band> bands = CutIntoBands(jobs, threads);
  for (const Band& b : bands)
    jobs[b.job].made = true;
  RasterizeSideBySide(bands, jobs, threads);
  JoinBands(bands, jobs);
}

void ReleaseRaster(SDL_Surface* surface, uint64_t key, bool made, RasterFiles* files) {
  if (files && made)
    files->Keep(key, surface);
  else
    SDL_FreeSurface(surface);
}

BackgroundRasters::~BackgroundRasters() {
  if (thread.joinable()) thread.join();
  for (RasterJob& j : jobs)
    SDL_FreeSurface(j.surface);  // those never handed over
}

}  // namespace platform
