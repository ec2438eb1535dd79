/*
 * Opens SDL2_image at the first Get and binds its listed calls in a function-local static, whose
 * initialisation C++ makes thread-safe.
 */
#include "platform/render/image_library.h"

namespace platform {

const ImageLibrary* ImageLibrary::Get(const char** error) {
  static const LoadedLibrary<ImageLibrary> loaded = SharedLibrary::Load<ImageLibrary>(
      "libSDL2_image-2.0.so.0", []([[maybe_unused]] void* handle, ImageLibrary& api) {
        return RC_IMAGE_CALLS(RC_BIND_CALL) true;
      });
  return loaded.Get(error);
}

}  // namespace platform
