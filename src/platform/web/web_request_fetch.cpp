// WebRequest in a browser: the page's fetch (through emscripten's fetch API) does the transfer,
// and its callbacks arrive on the main thread between frames, so no worker thread and no
// locking. The browser checks certificates itself; only https:// addresses are let through.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/net/web_request.h"

namespace platform {

namespace {

bool IsHttps(const std::string& url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return url.find_first_of(" \t\r\n") == std::string::npos;
}
}  // namespace

// The outcome plus the state of the running fetch, on the heap so that its address can serve as
// the fetch's userData. A null userData marks a fetch nobody listens to any more: its callbacks do
// nothing.
struct WebRequest::Transfer : WebRequest::Outcome {
  bool done = false;
  uint64_t downloaded = 0;
  int64_t content_length = -1;

  emscripten_fetch_t* fetch = nullptr;
  size_t max_body = 0;

  static Transfer* Of(emscripten_fetch_t* f) { return static_cast<Transfer*>(f->userData); }

  // Size is judged before status: with a limit of 100, a 404 that brings 150 bytes becomes a
  // DataProcessingError with an empty body. A ProtocolError within the limit keeps its body.
  void End(emscripten_fetch_t* f, bool answered) {
    response_code = f->status;
    if (f->totalBytes > 0) content_length = static_cast<int64_t>(f->totalBytes);
    const size_t n = static_cast<size_t>(f->numBytes);
    if (n > max_body) {
      result = WebRequestResult::DataProcessingError;
      error = "Response body exceeds the limit of " + std::to_string(max_body) + " bytes";
    } else if (answered && f->status < 400) {
      result = WebRequestResult::Success;
      body.assign(f->data ? f->data : "", f->data ? n : 0);
    } else if (f->status >= 400) {
      result = WebRequestResult::ProtocolError;
      error = "HTTP status " + std::to_string(f->status);
      body.assign(f->data ? f->data : "", f->data ? n : 0);
    } else {
      // The browser tells a page nothing more of why: refused, unreachable, blocked, timed out.
      result = WebRequestResult::ConnectionError;
      error = f->statusText[0] ? f->statusText : "No answer";
    }
    downloaded = body.size();
    done = true;
    // Both links are cut before closing, so neither Abort nor the destructor closes this fetch a
    // second time.
    fetch = nullptr;
    f->userData = nullptr;
    emscripten_fetch_close(f);
  }

  static void OnSuccess(emscripten_fetch_t* f) {
    if (Transfer* t = Of(f)) t->End(f, true);
  }
  static void OnError(emscripten_fetch_t* f) {
    if (Transfer* t = Of(f)) t->End(f, false);
  }
  static void OnProgress(emscripten_fetch_t* f) {
    Transfer* t = Of(f);
    if (!t) return;
    // A total of 0 means the length is not known, and content_length stays as it was.
    if (f->totalBytes > 0) t->content_length = static_cast<int64_t>(f->totalBytes);
    t->downloaded = f->dataOffset + f->numBytes;
  }
};

WebRequest::WebRequest(std::string url, WebRequestOptions options)
    : url_(std::move(url)), options_(std::move(options)), transfer_(std::make_unique<Transfer>()) {}

WebRequest::~WebRequest() {
  if (emscripten_fetch_t* f = transfer_->fetch) {
    f->userData = nullptr;  // no callback may reach a request that is gone
    emscripten_fetch_close(f);
  }
}

void WebRequest::Finish(WebRequestResult result, std::string error) {
  transfer_->result = result;
  transfer_->error = std::move(error);
  transfer_->done = true;
}

// A request goes out at most once; a refused address uses up that one chance too.
void WebRequest::Send() {
  if (sent_) return;
  sent_ = true;
  if (!IsHttps(url_))
    return Finish(WebRequestResult::ConnectionError, "Only https addresses are allowed");
  Transfer& t = *transfer_;
  t.max_body = options_.max_body_bytes;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // Seconds become milliseconds, 2.5 giving 2500. The lower bound turns 0 or less into 1 ms, since
  // a timeout of 0 means no limit to the browser.
  attr.timeoutMSecs =
      static_cast<unsigned long>(std::clamp(options_.timeout, 0.001, 86400.0) * 1000);
  attr.onsuccess = &Transfer::OnSuccess;
  attr.onerror = &Transfer::OnError;
  attr.onprogress = &Transfer::OnProgress;
  attr.userData = &t;
  t.fetch = emscripten_fetch(&attr, url_.c_str());
  if (!t.fetch && !t.done) Finish(WebRequestResult::ConnectionError, "Cannot start the download");
}

// An unsent request can no longer be sent after this, and an outcome already there stays. userData
// is cleared first because closing an unfinished fetch calls onerror, which would otherwise run
// End in the middle of the abort.
void WebRequest::Abort() {
  Transfer& t = *transfer_;
  if (!sent_) sent_ = true;
  if (t.done) return;
  if (emscripten_fetch_t* f = t.fetch) {
    f->userData = nullptr;
    t.fetch = nullptr;
    emscripten_fetch_close(f);
  }
  t.body.clear();
  Finish(WebRequestResult::ConnectionError, "Request aborted");
}

// The pointer leads into this request and lives no longer than it does.
const WebRequest::Outcome* WebRequest::Finished() const {
  return transfer_->done ? transfer_.get() : nullptr;
}

uint64_t WebRequest::downloadedBytes() const {
  return transfer_->downloaded;
}

int64_t WebRequest::contentLength() const {
  return transfer_->content_length;
}

}  // namespace platform
