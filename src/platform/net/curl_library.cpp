#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <string>

namespace platform {

namespace {

struct Loaded {
  CurlLibrary lib{};
  bool ok = false;
  std::string error;
};

template <class Fn>
bool Bind(void* handle, const char* name, Fn& out) {
  out = reinterpret_cast<Fn>(dlsym(handle, name));
  return out != nullptr;
}

Loaded Load() {
  Loaded l;
  // The run-time name of Debian's libcurl4: a fixed name through the system's loader path.
  void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* why = dlerror();
    l.error = std::string("libcurl cannot be loaded: ") + (why ? why : "unknown reason");
    return l;
  }
  CurlLibrary& c = l.lib;
  const bool all =
      Bind(h, "curl_global_init", c.global_init) && Bind(h, "curl_easy_init", c.easy_init) &&
      Bind(h, "curl_easy_setopt", c.easy_setopt) && Bind(h, "curl_easy_getinfo", c.easy_getinfo) &&
      Bind(h, "curl_easy_strerror", c.easy_strerror) &&
      Bind(h, "curl_easy_cleanup", c.easy_cleanup) && Bind(h, "curl_multi_init", c.multi_init) &&
      Bind(h, "curl_multi_add_handle", c.multi_add_handle) &&
      Bind(h, "curl_multi_remove_handle", c.multi_remove_handle) &&
      Bind(h, "curl_multi_perform", c.multi_perform) && Bind(h, "curl_multi_poll", c.multi_poll) &&
      Bind(h, "curl_multi_wakeup", c.multi_wakeup) &&
      Bind(h, "curl_multi_info_read", c.multi_info_read) &&
      Bind(h, "curl_multi_cleanup", c.multi_cleanup) && Bind(h, "curl_url", c.url) &&
      Bind(h, "curl_url_set", c.url_set) && Bind(h, "curl_url_get", c.url_get) &&
      Bind(h, "curl_url_cleanup", c.url_cleanup) && Bind(h, "curl_free", c.free);
  if (!all) {
    l.error = "libcurl is too old: a call the game needs is missing";
    return l;  // the handle stays open: harmless, and nothing is half unloaded
  }
  c.global_init(CURL_GLOBAL_DEFAULT);
  l.ok = true;
  return l;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(const char** error) {
  static const Loaded loaded = Load();
  if (error) *error = loaded.error.c_str();
  return loaded.ok ? &loaded.lib : nullptr;
}

}  // namespace platform
