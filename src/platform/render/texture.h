#pragma once

#include <cstddef>

struct SDL_Texture;

namespace platform {

class Renderer;

// A picture in the renderer's memory. Owned through shared_ptr by the caches that made it.
// Textures made by a Renderer are released with it; one that outlives its renderer stays as an
// empty shell (sdl() is null) that draws nothing.
class Texture {
 public:
  Texture(SDL_Texture* texture, int width, int height)
      : sdl_(texture), width_(width), height_(height) {}
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* sdl() const { return sdl_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The renderer that made it, while that renderer lives.
  const Renderer* owner() const { return owner_; }

 private:
  friend class Renderer;
  SDL_Texture* sdl_;
  int width_, height_;
  Renderer* owner_ = nullptr;
  size_t owner_index_ = 0;
};

}  // namespace platform
