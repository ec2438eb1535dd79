#pragma once

#include <SDL_image.h>

#include "platform/core/shared_library.h"

namespace platform {

// SDL2_image, opened on first use: linked, it and its codecs (PNG, JPEG, TIFF, WebP and theirs,
// a dozen libraries) load at every start, though a headless run never decodes a picture and a
// window's second start draws its first picture from the raster files.
#define RC_IMAGE_CALLS(C) C(IMG_Load) C(IMG_Load_RW) C(IMG_LoadSizedSVG_RW) C(IMG_SavePNG)

struct ImageLibrary {
  RC_IMAGE_CALLS(RC_LIBRARY_CALL)
  // Loaded once, thread-safe (raster threads use it); null, with `error` set, when the library
  // or one of its calls is missing.
  static const ImageLibrary* Get(const char** error = nullptr);
};

}  // namespace platform
