// The yardstick for start-up: a bare SDL program that does what the game must at least do to
// show its first frame and quit. By default as a headless run: start SDL, make the same
// offscreen software renderer, present one cleared 1920x1080 frame. With `--window WxH`, as a
// window's run: start SDL's video, open the window the way the game does (OpenGL on x11 and
// wayland unless SDL_RENDER_DRIVER asks for software, shown once drawn), make an accelerated
// renderer, present one cleared frame, and print the monotonic clock's seconds once it is shown.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

int Offscreen() {
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 250, 236, 214, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  SDL_Quit();
  return 0;
}

int Windowed(int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  const char* driver = SDL_GetCurrentVideoDriver();
  // As the game: asked for SDL's software renderer, no OpenGL, drawn into the window's pixels.
  const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool software = wanted && SDL_strcasecmp(wanted, "software") == 0;
  if (software) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  const bool gl = !software && driver &&
                  (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                       (gl ? SDL_WINDOW_OPENGL : 0);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, flags);
  if (!window) return 1;
  // Vsync from the second frame on, as the game.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 250, 236, 214, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_ShowWindow(window);
  SDL_RenderSetVSync(renderer, 1);
  // When the picture is up, by the clock the benchmark started this program by.
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("%.6f\n", static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9);
  std::fflush(stdout);
  SDL_PumpEvents();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--window") {
    int width = 0, height = 0;
    if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) return 2;
    return Windowed(width, height);
  }
  return Offscreen();
}
