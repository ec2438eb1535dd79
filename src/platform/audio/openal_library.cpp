/*
 * Loads OpenAL at run time and shares one table of its calls.
 */
#include "platform/audio/openal_library.h"

namespace platform {

const OpenAlLibrary* OpenAlLibrary::Get(const char** error) {
  // Initialised once even when threads race here; a failed load is not retried.
  static const LoadedLibrary<OpenAlLibrary> loaded = SharedLibrary::Load<OpenAlLibrary>(
      "libopenal.so.1", []([[maybe_unused]] void* handle, OpenAlLibrary& api) {
        return RC_OPENAL_CALLS(RC_BIND_CALL) true;
      });
  return loaded.Get(error);
}

}  // namespace platform
