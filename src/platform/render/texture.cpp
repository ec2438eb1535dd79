/*
 * Tells the owning renderer to forget a texture, then frees it.
 */
#include "platform/render/texture.h"

#include <SDL.h>

#include "platform/render/renderer.h"

namespace platform {

Texture::~Texture() {
  if (owner_) owner_->Forget(this);
  if (sdl_) SDL_DestroyTexture(sdl_);
}

}  // namespace platform
