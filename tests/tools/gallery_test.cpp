#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Rgb {
  float r, g, b;
};

// The gallery's own colours: the sheet, the cells and the labels (kept in step with
// tools/gallery/gallery.cpp).
constexpr Rgb kBackground{0.70f, 0.66f, 0.62f}, kCell{0.84f, 0.81f, 0.77f},
    kInk{0.16f, 0.20f, 0.30f};

float Distance(Rgb a, Rgb b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

// Distance from `p` to the segment a-b: a label's antialiased edge lies on it.
float DistanceToSegment(Rgb p, Rgb a, Rgb b) {
  const Rgb ab{b.r - a.r, b.g - a.g, b.b - a.b}, ap{p.r - a.r, p.g - a.g, p.b - a.b};
  const float len = ab.r * ab.r + ab.g * ab.g + ab.b * ab.b;
  const float t = std::clamp((ap.r * ab.r + ap.g * ab.g + ap.b * ab.b) / len, 0.f, 1.f);
  return Distance(p, {a.r + t * ab.r, a.g + t * ab.g, a.b + t * ab.b});
}

// The share of the cells' pixels that are art: neither cell nor label colours.
double ArtShare(const fs::path& png) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (!loaded) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return -1;
  long art = 0, cells = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Rgb c{row[x * 4] / 255.f, row[x * 4 + 1] / 255.f, row[x * 4 + 2] / 255.f};
      if (DistanceToSegment(c, kBackground, kInk) < 0.04f) continue;
      ++cells;
      if (DistanceToSegment(c, kCell, kInk) > 0.08f) ++art;
    }
  }
  const double share = cells ? static_cast<double>(art) / static_cast<double>(cells) : 0;
  SDL_FreeSurface(s);
  return share;
}

std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The tool is run on the built assets: every skeleton gets its sheet and every sprite is on
// the sprite sheets, drawn, not blank; a picture that does not load fails the run.
TEST(Gallery, DrawsASheetPerSkeletonAndTheSpritesWithoutErrors) {
  // One folder per process: two builds' test runs may share the temporary folder.
  const std::string tag = "rc_gallery_test_" + std::to_string(::getpid());
  const fs::path out = fs::path(testing::TempDir()) / tag;
  fs::remove_all(out);
  const fs::path log = fs::path(testing::TempDir()) / (tag + ".log");
  const std::string command = std::string("\"") + RC_GALLERY_EXE + "\" --assets \"" +
                              RC_ASSETS_DIR + "\" --out \"" + out.string() + "\" > \"" +
                              log.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_EQ(status, 0) << Slurp(log);

  std::set<fs::path> expected{out / "sprites.png"};
  const fs::path resources = fs::path(RC_ASSETS_DIR) / "resources";
  for (const auto& e : fs::recursive_directory_iterator(resources / "skeletons")) {
    if (e.path().extension() != ".json") continue;
    std::string name = fs::relative(e.path(), resources / "skeletons").replace_extension().string();
    std::replace(name.begin(), name.end(), '/', '-');
    expected.insert(out / ("skeleton-" + name + ".png"));
  }
  // A sheet per folder of pictures: sprites-<folder> under art/, resources-<folder> elsewhere.
  for (const auto& e : fs::recursive_directory_iterator(resources)) {
    const std::string ext = e.path().extension().string();
    if (ext != ".svg" && ext != ".png") continue;
    const fs::path rel = fs::relative(e.path(), resources);
    const std::string top = rel.begin()->string();
    const bool loose = std::next(rel.begin()) == rel.end();
    if (top == "art") {
      const auto folder = std::next(rel.begin());
      expected.insert(out / (std::next(folder) == rel.end()
                                 ? std::string("sprites-art.png")
                                 : "sprites-" + folder->string() + ".png"));
    } else {
      expected.insert(out / (loose ? std::string("resources.png") : "resources-" + top + ".png"));
    }
  }
  for (const fs::path& sheet : expected) {
    SCOPED_TRACE(sheet.string());
    ASSERT_TRUE(fs::exists(sheet));
    EXPECT_GT(ArtShare(sheet), 0.05);
  }
  if (!HasFailure()) fs::remove_all(out);
}

// The measure itself: a sheet of nothing but cells and labels counts as blank.
TEST(Gallery, ABlankSheetHasNoArt) {
  const fs::path png = fs::path(testing::TempDir()) / "rc_gallery_blank.png";
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  auto px = [](Rgb c) {
    return SDL_Color{uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255), 255};
  };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const float t = x / 63.f;  // a label's soft edge running into the cell
      const Rgb c = y < 4 ? kBackground
                          : Rgb{kCell.r + t * (kInk.r - kCell.r), kCell.g + t * (kInk.g - kCell.g),
                                kCell.b + t * (kInk.b - kCell.b)};
      const SDL_Color p = px(c);
      auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
      row[x * 4] = p.r, row[x * 4 + 1] = p.g, row[x * 4 + 2] = p.b, row[x * 4 + 3] = 255;
    }
  ASSERT_EQ(IMG_SavePNG(s, png.string().c_str()), 0);
  SDL_FreeSurface(s);
  EXPECT_LT(ArtShare(png), 0.01);
}

}  // namespace
