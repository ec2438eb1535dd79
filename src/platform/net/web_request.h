#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class WebRequestResult {
  InProgress,
  Success,
  ConnectionError,      // no answer: refused address, DNS, TLS, certificate, timeout, abort
  ProtocolError,        // the server answered with an HTTP status of 400 or more
  DataProcessingError,  // the answer could not be taken: truncated, too large, not HTTP
};

const char* WebRequestResultName(WebRequestResult result);

struct WebRequestOptions {
  double connect_timeout = 10;  // seconds, including the TLS handshake
  double timeout = 60;          // seconds for the whole transfer
  size_t max_body_bytes = size_t{16} << 20;
  // An extra certificate authority (PEM) trusted besides the system's; empty: the environment
  // variable RC_CA_FILE, when set. Verification itself can never be switched off.
  std::string ca_file;
};

// One HTTPS GET, run on a worker thread and polled by the main thread once per frame:
//
//   auto request = WebRequest::Get(url);
//   request->Send();
//   while (!request->isDone()) co_yield nullptr;
//   if (request->result() == WebRequestResult::Success) Use(request->text());
//
// Everything but the progress counters reads as "in progress" until isDone() is true.
// Destroying a request that is still running aborts it; that takes a few milliseconds.
class WebRequest {
 public:
  explicit WebRequest(std::string url, WebRequestOptions options = DefaultOptions());
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  static std::unique_ptr<WebRequest> Get(std::string url) {
    return std::make_unique<WebRequest>(std::move(url));
  }

  // Settings before Send(); later calls have no effect on the running transfer.
  WebRequest& SetConnectTimeout(double seconds);
  WebRequest& SetTimeout(double seconds);
  WebRequest& SetMaxBodyBytes(size_t bytes);
  WebRequest& SetCaFile(std::string path);

  // Starts the transfer. Addresses other than https:// finish at once with ConnectionError.
  // A second call does nothing.
  void Send();
  // Ends a running transfer with ConnectionError; the caller does not wait for the worker.
  void Abort();

  bool isSent() const { return sent_; }
  bool isDone() const;
  // 0..1: the share of the announced length received; 0 while the length is unknown, 1 when
  // done.
  float progress() const;
  uint64_t downloadedBytes() const;
  int64_t contentLength() const;  // -1 while unknown
  long responseCode() const;      // 0 until done, and when no answer came
  WebRequestResult result() const;
  const std::string& error() const;  // empty on success
  const std::string& text() const;   // the body, also for ProtocolError answers
  std::span<const uint8_t> bytes() const;
  const std::string& url() const { return url_; }
  const WebRequestOptions& options() const { return options_; }

  // Defaults for requests made from now on (main thread).
  static WebRequestOptions& DefaultOptions();
  // The address without user info, query or fragment, for log lines.
  static std::string RedactedUrl(std::string_view url);

 private:
  // What a finished transfer leaves; each transport's Transfer holds one.
  struct Outcome {
    WebRequestResult result = WebRequestResult::InProgress;
    long response_code = 0;
    std::string error;
    std::string body;
  };
  struct Transfer;
  void Finish(WebRequestResult result, std::string error);
  // The outcome once the transfer is done, else null (defined by the transport).
  const Outcome* Finished() const;

  std::string url_;
  WebRequestOptions options_;
  bool sent_ = false;
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace platform
