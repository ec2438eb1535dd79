#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace app {
namespace {

using Event = nlohmann::ordered_json;

struct Pixels {
  int total = 0, black = 0, title_lilac = 0;
};

// Counts the black pixels and those of the lilac only the title's little hippo wears (#B9A5DE).
Pixels Count(const std::string& png_path) {
  Pixels p;
  SDL_Surface* loaded = IMG_Load(png_path.c_str());
  if (!loaded) return p;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return p;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* c = row + 4 * x;
      ++p.total;
      if (c[0] < 16 && c[1] < 16 && c[2] < 16) ++p.black;
      if (std::abs(c[0] - 0xB9) < 10 && std::abs(c[1] - 0xA5) < 10 && std::abs(c[2] - 0xDE) < 10)
        ++p.title_lilac;
    }
  }
  SDL_FreeSurface(rgba);
  return p;
}

int FrameOf(const std::vector<Event>& events, const std::string& type, const std::string& event,
            const std::string& name_key, const std::string& name) {
  for (const Event& e : events)
    if (e["type"] == type && e.value("event", "") == event && e.value(name_key, "") == name)
      return e["frame"].get<int>();
  return -1;
}

class FirstFrame : public AppTest {};

// From the very first frame the start scene shows the title; the menu replaces it as soon as it
// has loaded, with no covering fade and no loading bar in between.
TEST_F(FirstFrame, TitleShowsAtOnceAndTheMenuFollowsWhenLoaded) {
  for (const char* size : {"2340x1080", "1000x750"}) {
    SCOPED_TRACE(size);
    const std::string shot = Path("first.png");
    const RunResult r = RunScript(R"([{"frames": 1}, {"screenshot": ")" + shot + R"("},
      {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 2}
    ])",
                                  {"--size", size});
    ASSERT_EQ(r.status, kExitOk) << r.err;

    const Pixels first = Count(shot);
    ASSERT_GT(first.total, 0);
    EXPECT_LT(first.black * 100, first.total) << "the first frame is (partly) black";
    EXPECT_GT(first.title_lilac * 2000, first.total) << "the first frame lacks the title";

    const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
    EXPECT_EQ(FrameOf(events, "scene", "activated", "name", "InitScene"), 1);
    const int applied = FrameOf(events, "transition", "applied", "target", "StartMenu");
    const int obscured = FrameOf(events, "transition", "obscured", "target", "StartMenu");
    const int menu = FrameOf(events, "scene", "activated", "name", "StartMenu");
    const int visible = FrameOf(events, "transition", "visible", "target", "StartMenu");
    EXPECT_EQ(applied, 1);
    EXPECT_GT(obscured, applied);
    EXPECT_GT(menu, obscured);
    // Whole in the frame it arrives: no fixed wait, no fade (half a second is 30 frames).
    EXPECT_EQ(visible, menu);
    EXPECT_LT(menu, 15);
    for (const Event& e : events)
      EXPECT_FALSE(e["type"] == "log" && e["level"] != "info") << e.dump();
  }
}

// In a window (SDL's dummy video driver: a real window drawn in memory) the frames before the
// first scene is active run undrawn, and the window shows with the menu, title and all.
TEST_F(FirstFrame, AWindowShowsFirstWithTheMenu) {
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  const std::string driver = saved ? saved : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const std::string shot = Path("window.png");
  const RunResult r =
      Run({"--script", Write("script.json", R"([
      {"until": {"type": "window", "event": "shown"}, "timeout": 5},
      {"screenshot": ")" + shot + R"("}, {"quit": true}])"),
           "--trace", Path("trace.jsonl"), "--data-dir", Path("data"), "--size", "1000x750"});
  if (saved)
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  ASSERT_EQ(r.status, kExitOk) << r.err;

  const std::vector<Event> events = ParseTrace(ReadText(Path("trace.jsonl")));
  const int menu = FrameOf(events, "scene", "activated", "name", "StartMenu");
  EXPECT_GT(menu, 1);
  int shown = -1;
  for (const Event& e : events)
    if (e["type"] == "window" && e.value("event", "") == "shown") {
      shown = e["frame"].get<int>();
      EXPECT_EQ(e["width"], 1000);
      EXPECT_EQ(e["height"], 750);
    }
  EXPECT_EQ(shown, menu);
  const Pixels first = Count(shot);
  ASSERT_GT(first.total, 0);
  EXPECT_LT(first.black * 100, first.total);
  EXPECT_GT(first.title_lilac * 2000, first.total) << "the window shows no title";
}

// A window's script waits on the game's events whether or not a trace is written.
TEST_F(FirstFrame, AWindowsScriptSeesTheEventsWithoutATraceFile) {
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  const std::string driver = saved ? saved : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const std::string script = Write("script.json", R"([
      {"until": {"type": "scene", "event": "activated", "name": "StartMenu"}, "timeout": 5},
      {"quit": true}])");
  for (const std::vector<std::string>& trace :
       {std::vector<std::string>{}, std::vector<std::string>{"--trace", "/dev/null"}}) {
    std::vector<std::string> args = {"--script", script, "--data-dir", Path("data"),
                                     "--size", "640x480"};
    args.insert(args.end(), trace.begin(), trace.end());
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, kExitOk) << (trace.empty() ? "no trace: " : "/dev/null: ") << r.err;
  }
  if (saved)
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace app
