/*
 * Opens libcurl at run time and gathers the calls it needs in a table of function pointers. The
 * first Get() runs Load(), which binds the names and then initialises the library; the outcome
 * stays in a static, so a failed load is not tried again and later calls report the same result.
 */
#include "platform/net/curl_library.h"

#include <string>

#include "platform/core/shared_library.h"

namespace platform {

namespace {

LoadedLibrary<CurlLibrary> Load() {
  // The run-time name of Debian's libcurl4.
  LoadedLibrary<CurlLibrary> l =
      SharedLibrary::Load<CurlLibrary>("libcurl.so.4", [](void* h, CurlLibrary& c) {
        using L = SharedLibrary;
        // The chain stops at the first name that fails to bind, so the members after it are not
        // bound.
        return L::Bind(h, "curl_global_init", c.global_init) &&
               L::Bind(h, "curl_easy_init", c.easy_init) &&
               L::Bind(h, "curl_easy_setopt", c.easy_setopt) &&
               L::Bind(h, "curl_easy_getinfo", c.easy_getinfo) &&
               L::Bind(h, "curl_easy_strerror", c.easy_strerror) &&
               L::Bind(h, "curl_easy_cleanup", c.easy_cleanup) &&
               L::Bind(h, "curl_multi_init", c.multi_init) &&
               L::Bind(h, "curl_multi_add_handle", c.multi_add_handle) &&
               L::Bind(h, "curl_multi_remove_handle", c.multi_remove_handle) &&
               L::Bind(h, "curl_multi_perform", c.multi_perform) &&
               L::Bind(h, "curl_multi_poll", c.multi_poll) &&
               L::Bind(h, "curl_multi_wakeup", c.multi_wakeup) &&
               L::Bind(h, "curl_multi_info_read", c.multi_info_read) &&
               L::Bind(h, "curl_multi_cleanup", c.multi_cleanup) && L::Bind(h, "curl_url", c.url) &&
               L::Bind(h, "curl_url_set", c.url_set) && L::Bind(h, "curl_url_get", c.url_get) &&
               L::Bind(h, "curl_url_cleanup", c.url_cleanup) && L::Bind(h, "curl_free", c.free);
      });
  // Global initialisation has to come before any other curl call, and its pointer may be used only
  // once binding has succeeded.
  if (l.ok) l.api.global_init(CURL_GLOBAL_DEFAULT);
  return l;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(const char** error) {
  // The language runs this initialiser once even when several threads arrive together; the others
  // wait for it.
  static const LoadedLibrary<CurlLibrary> loaded = Load();
  return loaded.Get(error);
}

}  // namespace platform
