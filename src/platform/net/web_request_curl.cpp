// WebRequest over libcurl on a worker thread (desktops).
#include "platform/net/web_request.h"

#include "platform/net/curl_library.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// Only reached once Send has found the library.
const CurlLibrary& Curl() {
  // The pointer is dereferenced unchecked, so nothing may call this before CurlLibrary::Get has
  // returned non-null; the destructor and Abort get here only once a handle or a worker exists.
  return *CurlLibrary::Get();
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

long ToMilliseconds(double seconds) {
  // Written as a negated test so that NaN, for which each comparison is false, also takes this
  // branch.
  if (!(seconds > 0)) return 1;  // zero would mean "no limit" to curl
  // The cap of one day gives 86,400,000 ms, which fits a 32-bit long, and adding 0.5 rounds to
  // nearest: 0.0125 s is 12.5 ms and becomes 13.
  return static_cast<long>(std::min(seconds, 86400.0) * 1000.0 + 0.5);
}

}  // namespace

// Shared by the main thread and the worker. The worker owns the outcome fields until it
// stores `done` (release); the main thread reads them only after seeing it (acquire).
struct WebRequest::Transfer : WebRequest::Outcome {
  std::atomic<bool> done{false};
  // Set by the main thread; the worker sees it in Run's loop and, while curl is busy inside a
  // call, through OnProgress.
  std::atomic<bool> abort{false};
  std::atomic<uint64_t> downloaded{0};
  // Stays -1 while the length is unknown.
  std::atomic<int64_t> content_length{-1};

  // Worker side.
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  size_t max_body = 0;
  bool too_large = false;
  char error_buffer[CURL_ERROR_SIZE] = {};
  std::thread worker;

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Compares against the room left rather than adding sizes, which could wrap. With a limit of
    // 100 and 90 bytes held, 10 more are taken and 11 refused; the inner min keeps the subtraction
    // from going below zero.
    if (n > t->max_body - std::min(t->max_body, t->body.size())) {
      // Lets Classify tell this refusal from other write errors, since curl reports both with the
      // same code.
      t->too_large = true;
      return 0;  // curl ends the transfer with a write error
    }
    t->body.append(data, n);
    t->downloaded.store(t->body.size(), std::memory_order_relaxed);
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The blank line ends a response's headers; with redirects the last response counts.
    if (n <= 2 && (n == 0 || data[0] == '\r' || data[0] == '\n')) {
      curl_off_t length = -1;
      if (Curl().easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        length = -1;
      t->content_length.store(length, std::memory_order_relaxed);
    }
    return n;
  }

  static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<Transfer*>(user)->abort.load(std::memory_order_relaxed) ? 1 : 0;
  }

  // Body of the worker thread: drives the transfer to its end, collects the result, releases the
  // easy handle and publishes the outcome.
  void Run() {
    CURLcode code = CURLE_OK;
    bool multi_failed = false;
    int running = 1;
    Curl().multi_add_handle(multi, easy);
    while (!abort.load(std::memory_order_relaxed)) {
      if (Curl().multi_perform(multi, &running) != CURLM_OK) {
        multi_failed = true;
        break;
      }
      if (running == 0) break;
      // Woken early by curl_multi_wakeup when the request is aborted.
      if (Curl().multi_poll(multi, nullptr, 0, 100, nullptr) != CURLM_OK) {
        multi_failed = true;
        break;
      }
    }
    // The result has to be read while the handle is still attached, because removing it from the
    // multi handle discards its messages.
    int left = 0;
    while (CURLMsg* msg = Curl().multi_info_read(multi, &left))
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) code = msg->data.result;
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response_code);
    curl_off_t length = -1;
    if (Curl().easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
      content_length.store(length, std::memory_order_relaxed);
    Curl().multi_remove_handle(multi, easy);
    Curl().easy_cleanup(easy);
    // Cleared so the destructor does not free it again. The multi handle is left for the
    // destructor, as the main thread may still call multi_wakeup on it.
    easy = nullptr;

    // An abort wins even over a transfer that has just completed, and is tested first because the
    // loop may have ended with no result, leaving code at CURLE_OK.
    if (abort.load(std::memory_order_relaxed) || code == CURLE_ABORTED_BY_CALLBACK) {
      result = WebRequestResult::ConnectionError;
      error = "Request aborted";
    } else if (multi_failed) {
      result = WebRequestResult::ConnectionError;
      error = "Network layer failure";
    } else {
      Classify(code);
    }
    // A failed transfer's partial body must not pass for data.
    if (result != WebRequestResult::Success && result != WebRequestResult::ProtocolError) {
      body.clear();
      body.shrink_to_fit();
    }
    // Must stay the last write: from here on the main thread may read the outcome fields.
    done.store(true, std::memory_order_release);
  }

  void Classify(CURLcode code) {
    // The error buffer holds curl's specific message when there is one; otherwise the generic text
    // for the code is used.
    const std::string detail = error_buffer[0] ? error_buffer : Curl().easy_strerror(code);
    switch (code) {
      case CURLE_OK:
        // Curl is not told to fail on HTTP errors, so a 404 arrives here as CURLE_OK and becomes
        // ProtocolError, while 399 and below count as success.
        if (response_code >= 400) {
          result = WebRequestResult::ProtocolError;
          error = "HTTP status " + std::to_string(response_code);
        } else {
          result = WebRequestResult::Success;
        }
        return;
      case CURLE_WRITE_ERROR:
      case CURLE_FILESIZE_EXCEEDED:
        // The limit is hit in two ways: curl stops early when the announced length is too big, or
        // OnBody refuses a chunk. Another write error falls out of the switch to ConnectionError.
        if (too_large || code == CURLE_FILESIZE_EXCEEDED) {
          result = WebRequestResult::DataProcessingError;
          error = "Response body exceeds the limit of " + std::to_string(max_body) + " bytes";
          return;
        }
        break;
      case CURLE_PARTIAL_FILE:
        result = WebRequestResult::DataProcessingError;
        error = "Response body truncated: " + detail;
        return;
      case CURLE_UNSUPPORTED_PROTOCOL:
        // Also a refused redirect to another scheme; only a reply without a status line is
        // bad data.
        if (detail.find("HTTP/0.9") == std::string::npos) break;
        [[fallthrough]];
      case CURLE_WEIRD_SERVER_REPLY:
      case CURLE_BAD_CONTENT_ENCODING:
        result = WebRequestResult::DataProcessingError;
        error = "Malformed response: " + detail;
        return;
      default:
        break;
    }
    result = WebRequestResult::ConnectionError;
    error = detail;
  }
};

WebRequest::WebRequest(std::string url, WebRequestOptions options)
    : url_(std::move(url)), options_(std::move(options)), transfer_(std::make_unique<Transfer>()) {}

// Blocks until the worker has returned, since it uses the Transfer by reference. The wakeup cuts
// short a poll that could otherwise last 100 ms.
WebRequest::~WebRequest() {
  Transfer& t = *transfer_;
  if (t.worker.joinable()) {
    t.abort.store(true, std::memory_order_relaxed);
    Curl().multi_wakeup(t.multi);
    t.worker.join();
  }
  if (t.easy) Curl().easy_cleanup(t.easy);
  if (t.multi) Curl().multi_cleanup(t.multi);
}

// Publishes an outcome without a worker, so it may be called only when no thread is running that
// could write the same fields.
void WebRequest::Finish(WebRequestResult result, std::string error) {
  transfer_->result = result;
  transfer_->error = std::move(error);
  transfer_->done.store(true, std::memory_order_release);
}

// Works once per request. Each early failure goes through Finish, so the caller learns of it from
// Finished() just as it would for a failed transfer.
void WebRequest::Send() {
  if (sent_) return;
  sent_ = true;
  const char* no_library = nullptr;
  if (!CurlLibrary::Get(&no_library)) return Finish(WebRequestResult::ConnectionError, no_library);

  // The scheme is checked on the parsed address so that tricks like " https:" or
  // "HTTPS://" are judged the way curl itself would read them.
  CURLU* parsed = Curl().url();
  char* scheme = nullptr;
  const bool well_formed = parsed && Curl().url_set(parsed, CURLUPART_URL, url_.c_str(), 0) == 0 &&
                           Curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == 0;
  const bool https = well_formed && scheme && EqualsNoCase(scheme, "https");
  Curl().free(scheme);
  Curl().url_cleanup(parsed);
  if (!well_formed) return Finish(WebRequestResult::ConnectionError, "Malformed address");
  if (!https) return Finish(WebRequestResult::ConnectionError, "Only https addresses are allowed");

  std::string ca_file = options_.ca_file;
  if (ca_file.empty())
    if (const char* env = std::getenv("RC_CA_FILE")) ca_file = env;
  // Checked up front so that a wrong path is reported by name instead of surfacing later as a TLS
  // failure.
  if (!ca_file.empty() && !std::ifstream(ca_file).good())
    return Finish(WebRequestResult::ConnectionError,
                  "Cannot read the certificate authority file " + ca_file);

  Transfer& t = *transfer_;
  t.max_body = options_.max_body_bytes;
  // Stored in the Transfer at once, so the destructor releases whichever handle was created if a
  // later step fails.
  t.easy = Curl().easy_init();
  t.multi = Curl().multi_init();
  if (!t.easy || !t.multi) return Finish(WebRequestResult::ConnectionError, "Out of resources");

  CURL* e = t.easy;
  Curl().easy_setopt(e, CURLOPT_URL, url_.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
  Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are held to https as well, because the check above saw only the first address.
  Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
#else
  Curl().easy_setopt(e, CURLOPT_PROTOCOLS, long{CURLPROTO_HTTPS});
  Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, long{CURLPROTO_HTTPS});
#endif
  Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // The built-in CA folder stays in use next to this file, so system roots are still trusted.
  if (!ca_file.empty()) Curl().easy_setopt(e, CURLOPT_CAINFO, ca_file.c_str());
  // Keeps curl from using signals for timeouts, which is unsafe in a process with several threads.
  Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
  // An abort must not wait for a name lookup that hangs.
  Curl().easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
  Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ToMilliseconds(options_.connect_timeout));
  Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, ToMilliseconds(options_.timeout));
  // Clamped because curl_off_t is signed and a larger size_t would turn negative. This check needs
  // an announced length; OnBody enforces the limit on what really arrives.
  Curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<size_t>(t.max_body, size_t{INT64_MAX})));
  Curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the limit applies to decoded bytes
  Curl().easy_setopt(e, CURLOPT_USERAGENT, "RollerCafe");
  // Curl keeps this pointer rather than copying, so the buffer lives in the Transfer, which
  // outlasts the easy handle.
  Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t.error_buffer);
  Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  Curl().easy_setopt(e, CURLOPT_WRITEDATA, &t);
  Curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  Curl().easy_setopt(e, CURLOPT_HEADERDATA, &t);
  Curl().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
  Curl().easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  // Curl calls the progress function only when this is 0; without it OnProgress would never run.
  Curl().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

  try {
    // Starts last, once the handle is fully set up, because from here the worker alone uses it.
    t.worker = std::thread([&t] { t.Run(); });
  } catch (const std::system_error&) {
    Finish(WebRequestResult::ConnectionError, "Cannot start the download thread");
  }
}

void WebRequest::Abort() {
  Transfer& t = *transfer_;
  // Aborting before Send uses up the request: a later Send returns at once and the outcome is
  // already available.
  if (!sent_) {
    sent_ = true;
    return Finish(WebRequestResult::ConnectionError, "Request aborted");
  }
  if (t.worker.joinable() && !t.done.load(std::memory_order_acquire)) {
    // Only asks for the stop and returns without waiting; the outcome appears when the worker
    // stores done.
    t.abort.store(true, std::memory_order_relaxed);
    Curl().multi_wakeup(t.multi);
  }
}

const WebRequest::Outcome* WebRequest::Finished() const {
  // The pointer refers into this request's Transfer, so it is valid only as long as the request
  // itself.
  return transfer_->done.load(std::memory_order_acquire) ? transfer_.get() : nullptr;
}

uint64_t WebRequest::downloadedBytes() const {
  // Counts decoded bytes, so for a compressed reply it can exceed contentLength().
  return transfer_->downloaded.load(std::memory_order_relaxed);
}

int64_t WebRequest::contentLength() const {
  return transfer_->content_length.load(std::memory_order_relaxed);
}

}  // namespace platform
