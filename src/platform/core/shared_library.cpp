#include "platform/core/shared_library.h"

#include <dlfcn.h>

namespace platform {

void* SharedLibrary::Open(const char* soname, std::string& error) {
  // Linked: nothing to open, the calls are the program's own.
  if (RC_LINKED_LIBRARIES) return reinterpret_cast<void*>(1);
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string(soname) + " cannot be loaded: " + (why ? why : "unknown reason");
  }
  return handle;
}

void* SharedLibrary::Symbol(void* handle, const char* name) {
  return dlsym(handle, name);
}

}  // namespace platform
