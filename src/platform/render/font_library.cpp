/*
 * Opens SDL2_ttf at the first Get and binds the listed calls in a function-local static that later
 * calls reuse.
 */
#include "platform/render/font_library.h"

namespace platform {

const FontLibrary* FontLibrary::Get(const char** error) {
  static const LoadedLibrary<FontLibrary> loaded = SharedLibrary::Load<FontLibrary>(
      "libSDL2_ttf-2.0.so.0", []([[maybe_unused]] void* handle, FontLibrary& api) {
        return RC_FONT_CALLS(RC_BIND_CALL) true;
      });
  return loaded.Get(error);
}

}  // namespace platform
