/*
 * Checks a folder of kept rasters that saves drawing the same vector art again in a later run.
 * Make plays the part of a frame: it asks MakeRasters for a 16 x 16 picture, hands a copy to
 * ReleaseRaster for keeping and flushes. The tests then count files, or load by the key that KeyOf
 * derives the same way. Solid colours tell a raster that was read from one that was drawn.
 */
#include "platform/render/raster_files.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/raster_jobs.h"
#include "platform/render/svg_header.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Declare it before the RasterFiles that uses it: locals are destroyed in reverse order, so the
// folder is removed after its user has gone. The process id and test name keep concurrent runs
// apart.
struct Folder {
  fs::path path =
      fs::temp_directory_path() / ("rc-raster-files-" + std::to_string(getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Folder() { fs::remove_all(path); }
  ~Folder() { fs::remove_all(path); }
  // A folder that does not exist yet counts as 0: the error goes into ec instead of being thrown,
  // and the loop ends at once.
  size_t Count() const {
    std::error_code ec;
    size_t n = 0;
    for (auto it = fs::directory_iterator(path, ec); !ec && it != fs::directory_iterator(); ++it)
      ++n;
    return n;
  }
};

SvgArt Square(const char* fill) {
  SvgArt art;
  art.doc = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)") +
            R"(<rect width="8" height="8" fill=")" + fill + R"("/></svg>)";
  art.view_box = SvgViewBox(art.doc);
  return art;
}

// The raster of `art` at 16 x 16 through `files`, as a frame's draw would make it and hand it
// over once uploaded (here: a copy, for the caller to look at).
SDL_Surface* Make(const SvgArt& art, RasterFiles& files) {
  RasterJob job{&art, {8, 8}, 16, 16};
  MakeRasters({&job, 1}, &files);
  if (job.surface) ReleaseRaster(SDL_DuplicateSurface(job.surface), job.key, job.made, &files);
  // Callers look at the folder as soon as this returns, so pending writes have to be finished
  // first.
  files.Flush();
  return job.surface;
}

// The colour at (x, y) as 0xRRGGBB, whatever the surface's byte order.
uint32_t Pixel(const SDL_Surface* s, int x, int y) {
  // Rows are pitch bytes apart, which may be more than 4 * width, so the offset is worked out in
  // bytes. The surface must have 4 bytes per pixel.
  const uint32_t raw = *reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) +
                                                          y * s->pitch + x * 4);
  Uint8 r, g, b;
  SDL_GetRGB(raw, s->format, &r, &g, &b);
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

SDL_Surface* Filled(uint32_t argb, int w = 16, int h = 16) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, argb);
  return s;
}

// The sizes must match those of the job in Make, or the key would name a different raster.
uint64_t KeyOf(const SvgArt& art) {
  return RasterFiles::ArtKey(SvgWithSize(art.doc, 16, 16, {8, 8}));
}

TEST(RasterFiles, ALaterRunReadsTheKeptRasterInsteadOfRasterizing) {
  Folder dir;
  const SvgArt red = Square("#ff0000");
  {
    RasterFiles files(dir.path.string());
    SDL_Surface* made = Make(red, files);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Pixel(made, 3, 3), 0xff0000u);
    SDL_FreeSurface(made);
    EXPECT_EQ(dir.Count(), 1u);
  }
  // Planting another picture under the red square's key shows that it is read, not drawn.
  RasterFiles files(dir.path.string());
  // Same key and size, so this replaces the red file instead of adding one, and the count below
  // stays 1.
  files.Keep(KeyOf(red), Filled(0xff00ff00));
  files.Flush();
  SDL_Surface* read = Make(red, files);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Pixel(read, 3, 3), 0x00ff00u);
  SDL_FreeSurface(read);
  EXPECT_EQ(dir.Count(), 1u);
}

TEST(RasterFiles, OnceStoppedNothingMoreIsKeptButKeptRastersAreStillRead) {
  Folder dir;
  RasterFiles files(dir.path.string());
  const SvgArt red = Square("#ff0000");
  SDL_FreeSurface(Make(red, files));
  files.StopKeeping();
  SDL_FreeSurface(Make(Square("#0000ff"), files));
  // Blue would have been the second file, as in the next test, had keeping still been on.
  EXPECT_EQ(dir.Count(), 1u);
  SDL_Surface* read = files.Load(KeyOf(red), 16, 16);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Pixel(read, 3, 3), 0xff0000u);
  SDL_FreeSurface(read);
}

TEST(RasterFiles, ChangedArtIsNotServedFromTheKeptRaster) {
  Folder dir;
  RasterFiles files(dir.path.string());
  SDL_FreeSurface(Make(Square("#ff0000"), files));
  SDL_Surface* blue = Make(Square("#0000ff"), files);
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(Pixel(blue, 3, 3), 0x0000ffu);
  SDL_FreeSurface(blue);
  EXPECT_EQ(dir.Count(), 2u);  // one file a document and size
}

TEST(RasterFiles, ADamagedOrForeignFileIsIgnoredAndWrittenAnew) {
  const struct {
    const char* name;
    void (*spoil)(const fs::path&);
  } kCases[] = {
      {"a pixel changed",
       [](const fs::path& p) {
         // Opening for both in and out keeps the contents, where out alone would truncate. The
         // length stays right, so only a check of the contents can notice the changed byte.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(-5, std::ios::end);
         f.put('\x7f');
       }},
      {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 64); }},
      {"a foreign file of the same length",
       [](const fs::path& p) {
         // Read before the stream below opens, since trunc empties the file.
         const auto size = fs::file_size(p);
         std::ofstream(p, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
       }},
      {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::trunc); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    RasterFiles files(dir.path.string());
    const SvgArt red = Square("#ff0000");
    SDL_FreeSurface(Make(red, files));
    const fs::path file = files.PathOf(KeyOf(red), 16, 16);
    ASSERT_TRUE(fs::exists(file));
    const auto good_size = fs::file_size(file);
    c.spoil(file);
    // Comes before Make, which would replace the spoiled file with a good one.
    EXPECT_EQ(files.Load(KeyOf(red), 16, 16), nullptr);
    // Drawn again, right, and kept again.
    SDL_Surface* again = Make(red, files);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Pixel(again, 3, 3), 0xff0000u);
    SDL_FreeSurface(again);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), good_size);
    SDL_Surface* read = files.Load(KeyOf(red), 16, 16);
    ASSERT_NE(read, nullptr);
    SDL_FreeSurface(read);
  }
}

TEST(RasterFiles, TheSizeBoundDropsTheLeastRecentlyUsed) {
  Folder dir;
  const uint64_t one = 40 + 16 * 16 * 4;  // header and pixels
  // One file takes 40 + 1024 = 1064 bytes, so the bound of 2128 holds exactly two.
  RasterFiles files(dir.path.string(), 2 * one);
  auto keep = [&](uint64_t key) {
    files.Keep(key, Filled(0xff000000u | static_cast<uint32_t>(key)));
    files.Flush();
  };
  keep(1);
  keep(2);
  // File times by hand, so the order does not hang on the clock's resolution: 1 older than 2,
  // then 1 read, which makes it the newer.
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(files.PathOf(1, 16, 16), now - std::chrono::hours(2));
  fs::last_write_time(files.PathOf(2, 16, 16), now - std::chrono::hours(1));
  SDL_FreeSurface(files.Load(1, 16, 16));
  // A third file would bring the total to 3192 bytes, so one must go: 2, last used an hour ago,
  // while 1 was read just now.
  keep(3);
  EXPECT_EQ(dir.Count(), 2u);
  EXPECT_TRUE(fs::exists(files.PathOf(1, 16, 16)));
  EXPECT_FALSE(fs::exists(files.PathOf(2, 16, 16)));
  EXPECT_TRUE(fs::exists(files.PathOf(3, 16, 16)));
}

}  // namespace
}  // namespace platform
