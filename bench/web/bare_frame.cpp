// The floor for the web build's first frame: a bare SDL program built the same way (the same
// SDL from Debian's source, the same flags) that opens the canvas, makes a renderer and
// presents one cleared frame, then tells the page (bare.html) it is up.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  int width = 844, height = 390;
  if (argc == 2) std::sscanf(argv[1], "%dx%d", &width, &height);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 250, 236, 214, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  EM_ASM({
    if (Module.rcFrame) Module.rcFrame();
  });
  return 0;
}
