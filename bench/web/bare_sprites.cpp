// The floor for the web build's frame rate: the same SDL, renderer and canvas as the game,
// drawing sprites of the cafe's own art (rasterized once from its SVG, as the game does) at the
// browser's animation frames. Arguments: WIDTHxHEIGHT and the number of sprites; the art is in
// the preloaded /art folder. The page (bare.html) counts the frames.
#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kArt[] = {"cocoa",   "cake_slice", "plant_small", "coin",
                                "chair_0", "flowers_0",  "plate",       "lamp_simple"};

struct Sprite {
  int art;
  float x, y, vx, vy;
};

struct Bare {
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;
  std::vector<SDL_Point> sizes;
  std::vector<Sprite> sprites;
  int width = 0, height = 0;
};

void Frame(void* arg) {
  Bare& b = *static_cast<Bare*>(arg);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(b.renderer, 250, 236, 214, 255);
  SDL_RenderClear(b.renderer);
  for (Sprite& s : b.sprites) {
    s.x += s.vx;
    s.y += s.vy;
    if (s.x < 0 || s.x > b.width) s.vx = -s.vx;
    if (s.y < 0 || s.y > b.height) s.vy = -s.vy;
    const SDL_Point size = b.sizes[s.art];
    const SDL_FRect to{s.x - size.x / 2.f, s.y - size.y / 2.f, float(size.x), float(size.y)};
    SDL_RenderCopyF(b.renderer, b.textures[s.art], nullptr, &to);
  }
  SDL_RenderPresent(b.renderer);
}

}  // namespace

int main(int argc, char** argv) {
  static Bare b;
  int width = 844, height = 390, count = 300;
  if (argc >= 2) std::sscanf(argv[1], "%dx%d", &width, &height);
  if (argc >= 3) count = std::atoi(argv[2]);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("bare sprites", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  b.renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!b.renderer) return 1;
  SDL_GetRendererOutputSize(b.renderer, &b.width, &b.height);
  // About the size the cafe draws them at on this screen (a tenth of its height).
  const int side = std::max(16, b.height / 10);
  for (const char* name : kArt) {
    const std::string path = std::string("/art/") + name + ".svg";
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, side, side) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
      std::fprintf(stderr, "bare_sprites: cannot load %s\n", path.c_str());
      return 1;
    }
    b.textures.push_back(SDL_CreateTextureFromSurface(b.renderer, surface));
    b.sizes.push_back({surface->w, surface->h});
    SDL_FreeSurface(surface);
  }
  srand(7);
  for (int i = 0; i < count; ++i)
    b.sprites.push_back({i % 8, float(rand() % b.width), float(rand() % b.height),
                         (rand() % 200 - 100) / 100.f, (rand() % 200 - 100) / 100.f});
  emscripten_set_main_loop_arg(&Frame, &b, 0, 0);
  return 0;
}
