#pragma once

#include <curl/curl.h>

namespace platform {

// libcurl, opened on the first request instead of linked: linked, it and the two dozen
// libraries it pulls in (TLS, Kerberos, LDAP, ...) load and initialise at every start of the
// game, which took about a third of the start-up. Only the calls the game makes are here.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_wakeup) multi_wakeup;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_free) free;

  // Loaded and globally initialised once, thread-safe; null (with `error` set) when the library
  // or one of its calls is missing.
  static const CurlLibrary* Get(const char** error = nullptr);
};

}  // namespace platform
