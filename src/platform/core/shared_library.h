#pragma once

#include <string>

namespace platform {

// A system library opened at run time by its fixed run-time name (never a path from outside),
// for libraries that only some runs need: linked, they and everything they pull in would load
// and initialise at every start.
// What a library's loader made of it: its calls, or why they are missing.
template <class Api>
struct LoadedLibrary {
  Api api{};
  bool ok = false;
  std::string error;
  // Null, with `why` pointed at the reason, when the library is not usable.
  const Api* Get(const char** why) const {
    if (why) *why = error.c_str();
    return ok ? &api : nullptr;
  }
};

class SharedLibrary {
 public:
  // Null, with `error` saying why, when it cannot be opened.
  static void* Open(const char* soname, std::string& error);
  // Points `out` at the named call; false when the library lacks it.
  template <class Fn>
  static bool Bind(void* handle, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(Symbol(handle, name));
    return out != nullptr;
  }

 private:
  static void* Symbol(void* handle, const char* name);
};

}  // namespace platform
