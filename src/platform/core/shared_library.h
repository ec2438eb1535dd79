#pragma once

#include <string>

// A library's table of calls is declared once, as a list: RC_X_CALLS(C) names C(call) for each
// call, and RC_LIBRARY_CALL makes the table's members, RC_BIND_CALL fills them. Builds without
// dlopen (the browser's) link the libraries and set RC_LINKED_LIBRARIES: the table is then
// filled from the linked symbols, and nothing else in the code knows the difference.
#ifndef RC_LINKED_LIBRARIES
#define RC_LINKED_LIBRARIES 0
#endif
#define RC_LIBRARY_CALL(call) decltype(&::call) call;
#if RC_LINKED_LIBRARIES
#define RC_BIND_CALL(call) ((api.call = &::call) != nullptr)&&
#else
#define RC_BIND_CALL(call) ::platform::SharedLibrary::Bind(handle, #call, api.call)&&
#endif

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
  // Opens `soname` and fills the table with `bind(handle, api)` (a list of RC_BIND_CALL ending
  // in `true`); linked builds skip the opening.
  template <class Api, class BindAll>
  static LoadedLibrary<Api> Load(const char* soname, BindAll bind) {
    LoadedLibrary<Api> l;
    void* handle = Open(soname, l.error);
    if (!handle) return l;
    if (!bind(handle, l.api)) {
      // The handle stays open: harmless, and nothing is half unloaded.
      l.error = std::string(soname) + " is too old: a call the game needs is missing";
      return l;
    }
    l.ok = true;
    return l;
  }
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
