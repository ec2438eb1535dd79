// What every transport of WebRequest shares: names, settings, defaults and the outcome. The
// transfer itself is web_request_curl.cpp on desktops and web/web_request_fetch.cpp in a
// browser.
#include "platform/net/web_request.h"

#include <algorithm>

namespace platform {

namespace {
// error() and text() return references, so they need a string that outlives the call while there
// is no outcome yet.
const std::string kEmpty;
}  // namespace

const char* WebRequestResultName(WebRequestResult result) {
  switch (result) {
    case WebRequestResult::InProgress:
      return "InProgress";
    case WebRequestResult::Success:
      return "Success";
    case WebRequestResult::ConnectionError:
      return "ConnectionError";
    case WebRequestResult::ProtocolError:
      return "ProtocolError";
    case WebRequestResult::DataProcessingError:
      return "DataProcessingError";
  }
  // Reached only by a value outside the enumerators.
  return "InProgress";
}

WebRequest& WebRequest::SetConnectTimeout(double seconds) {
  options_.connect_timeout = seconds;
  return *this;
}

WebRequest& WebRequest::SetTimeout(double seconds) {
  options_.timeout = seconds;
  return *this;
}

WebRequest& WebRequest::SetMaxBodyBytes(size_t bytes) {
  options_.max_body_bytes = bytes;
  return *this;
}

WebRequest& WebRequest::SetCaFile(std::string path) {
  options_.ca_file = std::move(path);
  return *this;
}

// Returns the shared object itself, so a change reaches requests constructed later with the
// default argument; existing ones keep their own options_.
WebRequestOptions& WebRequest::DefaultOptions() {
  static WebRequestOptions defaults;
  return defaults;
}

// Works on text alone, without checking the address: "u:p@h/a?k" is cut to "u:p@h/a", then loses
// everything up to the '@' and gives "h/a".
std::string WebRequest::RedactedUrl(std::string_view url) {
  // Cutting first keeps a '/' or '@' in the query from being taken for part of the authority.
  const size_t cut = url.find_first_of("?#");
  std::string out(url.substr(0, cut));
  const size_t scheme_end = out.find("://");
  const size_t authority = scheme_end == std::string::npos ? 0 : scheme_end + 3;
  const size_t path = out.find('/', authority);
  // Searches backwards from the path, so an '@' inside the password goes too while one in the path
  // stays.
  const size_t at = out.rfind('@', path == std::string::npos ? out.size() : path);
  if (at != std::string::npos && at >= authority) out.erase(authority, at + 1 - authority);
  return out;
}

bool WebRequest::isDone() const {
  return Finished() != nullptr;
}

// A finished request reads 1 even if it failed. Otherwise 50 of 200 bytes give 0.25, and a length
// of -1 or 0 gives 0, which also avoids dividing by zero.
float WebRequest::progress() const {
  if (isDone()) return 1.f;
  const int64_t length = contentLength();
  if (length <= 0) return 0.f;
  const double share = static_cast<double>(downloadedBytes()) / static_cast<double>(length);
  return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

long WebRequest::responseCode() const {
  const Outcome* o = Finished();
  return o ? o->response_code : 0;
}

WebRequestResult WebRequest::result() const {
  const Outcome* o = Finished();
  return o ? o->result : WebRequestResult::InProgress;
}

const std::string& WebRequest::error() const {
  const Outcome* o = Finished();
  return o ? o->error : kEmpty;
}

// A reference taken before the end is to the empty string and does not turn into the body later;
// call again once isDone() is true.
const std::string& WebRequest::text() const {
  const Outcome* o = Finished();
  return o ? o->body : kEmpty;
}

// A view into the string from text(), not a copy, so it must not outlive the request.
std::span<const uint8_t> WebRequest::bytes() const {
  const std::string& body = text();
  return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
}

}  // namespace platform
