#pragma once

#include <SDL_ttf.h>

#include "platform/core/shared_library.h"

namespace platform {

// SDL2_ttf, opened when the first text is measured or drawn: linked, it and font shaping
// (FreeType, HarfBuzz, GLib, Graphite, Brotli) load at every start, also of runs with no text.
#define RC_FONT_CALLS(C)                                                          \
  C(TTF_Init)                                                                     \
  C(TTF_WasInit)                                                                  \
  C(TTF_OpenFontRW)                                                               \
  C(TTF_CloseFont) C(TTF_SetFontStyle) C(TTF_SetFontWrappedAlign) C(TTF_SizeUTF8) \
      C(TTF_RenderUTF8_Blended) C(TTF_RenderUTF8_Blended_Wrapped)

struct FontLibrary {
  RC_FONT_CALLS(RC_LIBRARY_CALL)
  // Loaded once; null, with `error` set, when the library or one of its calls is missing.
  static const FontLibrary* Get(const char** error = nullptr);
};

}  // namespace platform
