/*
 * Exercises HTTPS requests against a local test server shared by the whole suite. A request is
 * configured first, then sent, then polled until done; its result, status code, error text and
 * body are checked after that. Trusted() builds requests that accept the server's certificate,
 * while the certificate test sets up trust by itself through the environment or a file. If the
 * server gives a reason to skip, the tests of the fixture are skipped instead of failing.
 */
#include "platform/net/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/https_test_server.h"

namespace platform {
namespace {

using R = WebRequestResult;

// Network I/O cannot follow a simulated clock: poll the way a frame loop would, with short
// real pauses and a hard bound, so a broken request fails the test instead of hanging it.
bool PollUntilDone(const WebRequest& request, int max_polls = 2000) {
  // 2000 pauses of 5 ms bound the wait at roughly 10 s or a little more.
  for (int i = 0; i < max_polls && !request.isDone(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Asked once more, so a request that finishes during the last pause still counts as done.
  return request.isDone();
}

// Sets or clears RC_CA_FILE for one test and puts the old value back.
class ScopedCaEnv {
 public:
  explicit ScopedCaEnv(const char* value) {
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // setenv or unsetenv.
    if (const char* old = std::getenv("RC_CA_FILE")) old_ = old;
    if (value)
      setenv("RC_CA_FILE", value, 1);
    else
      unsetenv("RC_CA_FILE");
  }
  ~ScopedCaEnv() {
    if (old_)
      setenv("RC_CA_FILE", old_->c_str(), 1);
    else
      unsetenv("RC_CA_FILE");
  }

 private:
  // Empty means the variable wasn't set at all, which the destructor restores by unsetting it; a
  // variable set to an empty text is kept apart from that.
  std::optional<std::string> old_;
};

class WebRequestTest : public ::testing::Test {
 protected:
  // Started once for the suite and reached through a static pointer, so the tests share one port
  // and one certificate file.
  static void SetUpTestSuite() { server_ = new rc_test::HttpsTestServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_->skip_reason.empty()) GTEST_SKIP() << server_->skip_reason;
  }

  static std::unique_ptr<WebRequest> Trusted(const std::string& route) {
    auto request = std::make_unique<WebRequest>(server_->Url(route));
    request->SetCaFile(server_->ca_file).SetConnectTimeout(5).SetTimeout(10);
    return request;
  }

  static rc_test::HttpsTestServer* server_;
};

rc_test::HttpsTestServer* WebRequestTest::server_ = nullptr;

TEST_F(WebRequestTest, RoutesEndWithTheirResult) {
  struct Case {
    const char* route;
    size_t max_body;
    R result;
    long code;
    // Null where the body isn't compared.
    const char* body;
  };
  const size_t kDefault = WebRequestOptions{}.max_body_bytes;
  // An HTTP error status still delivers code and body, while a broken or oversized transfer keeps
  // the code but gives no body. The cap is inclusive: 1024 bytes pass a limit of 1024, and 1025
  // don't.
  const Case cases[] = {
      {"/ok", kDefault, R::Success, 200, "hello, cafe"},
      {"/ok?lang=english&t=1", kDefault, R::Success, 200, "hello, cafe"},
      {"/empty", kDefault, R::Success, 200, ""},
      {"/redirect", kDefault, R::Success, 200, "hello, cafe"},
      {"/missing", kDefault, R::ProtocolError, 404, "not here"},
      {"/error", kDefault, R::ProtocolError, 500, "broken"},
      {"/truncated", kDefault, R::DataProcessingError, 200, ""},
      {"/not-http", kDefault, R::DataProcessingError, 0, ""},
      {"/large?size=1024", 1024, R::Success, 200, nullptr},
      {"/large?size=1025", 1024, R::DataProcessingError, 200, ""},
      {"/large-unannounced?size=5000", 1024, R::DataProcessingError, 200, ""},
      // A redirect may not leave https.
      {"/redirect-http", kDefault, R::ConnectionError, 302, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    auto request = Trusted(c.route);
    request->SetMaxBodyBytes(c.max_body);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), R::InProgress);
    request->Send();
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result(), c.result) << request->error();
    EXPECT_EQ(request->responseCode(), c.code);
    // An error text must be there exactly when the result isn't Success.
    EXPECT_EQ(request->error().empty(), c.result == R::Success) << request->error();
    if (c.body) {
      EXPECT_EQ(request->text(), c.body);
    }
    // Holds for failed requests too, so progress alone can't tell success from failure.
    EXPECT_EQ(request->progress(), 1.f);
  }
}

TEST_F(WebRequestTest, BodyArrivesByteForByteWithItsLength) {
  auto request = Trusted("/binary");
  request->Send();
  ASSERT_TRUE(PollUntilDone(*request));
  ASSERT_EQ(request->result(), R::Success) << request->error();
  ASSERT_EQ(request->bytes().size(), 1024u);
  // The values run through 0 to 255 four times. Zero bytes are among them, so a body handled as a
  // C string would be cut short.
  for (size_t i = 0; i < request->bytes().size(); ++i)
    ASSERT_EQ(request->bytes()[i], i % 256);
  EXPECT_EQ(request->downloadedBytes(), 1024u);
  EXPECT_EQ(request->contentLength(), 1024);
}

TEST_F(WebRequestTest, ProgressIsReportedWhileTheBodyDrips) {
  auto request = Trusted("/drip?bytes=20&ms=20");
  request->Send();
  bool saw_partial = false;
  for (int i = 0; i < 2000 && !request->isDone(); ++i) {
    const uint64_t got = request->downloadedBytes();
    const float progress = request->progress();
    // Done is asked again after the two reads, as the transfer goes on meanwhile and may have
    // ended since the loop's own check.
    if (got > 0 && got < 20 && !request->isDone()) {
      saw_partial = true;
      EXPECT_EQ(request->contentLength(), 20);
      EXPECT_GT(progress, 0.f);
      EXPECT_LT(progress, 1.f);
      EXPECT_EQ(request->text(), "");  // nothing of the body before the end
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(request->isDone());
  // Without this the test would pass even if no poll had ever caught the body half way.
  EXPECT_TRUE(saw_partial);
  EXPECT_EQ(request->result(), R::Success) << request->error();
  EXPECT_EQ(request->text(), std::string(20, 'd'));
}

TEST_F(WebRequestTest, TimeLimitsEndStalledAndSlowTransfers) {
  // The second route keeps sending, 50 bytes at 50 ms or about 2.5 s, so the limit must cover the
  // whole transfer and not just silence.
  for (const char* route : {"/hang", "/drip?bytes=50&ms=50"}) {
    SCOPED_TRACE(route);
    auto request = Trusted(route);
    // Replaces the 10 s that Trusted() has set.
    request->SetTimeout(0.5);
    request->Send();
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result(), R::ConnectionError);
    // Leaves out the first letter, so the match doesn't depend on its case.
    EXPECT_NE(request->error().find("imed out"), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), "");
  }
}

TEST_F(WebRequestTest, OnlyHttpsAddressesAreFetched) {
  // Aims at the running server's own port, so the scheme is what differs from an address that
  // works.
  const std::string plain = "http://127.0.0.1:" + std::to_string(server_->port) + "/ok";
  for (const std::string& url :
       {plain, std::string("ftp://127.0.0.1/x"), std::string("file:///etc/passwd"),
        std::string("not an address"), std::string("")}) {
    SCOPED_TRACE(url);
    WebRequest request(url);
    request.Send();
    EXPECT_TRUE(request.isDone());  // refused at once, without a thread
    EXPECT_EQ(request.result(), R::ConnectionError);
    EXPECT_FALSE(request.error().empty());
  }
}

TEST_F(WebRequestTest, CertificateMustChainToATrustedAuthority) {
  {
    // Each block has its own guard, which restores the variable before the next block begins. With
    // no authority file named, the test server's certificate must be refused.
    ScopedCaEnv env(nullptr);
    WebRequest request(server_->Url("/ok"));
    request.Send();
    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_EQ(request.result(), R::ConnectionError);
    EXPECT_NE(request.error().find("certificate"), std::string::npos) << request.error();
    EXPECT_EQ(request.text(), "");
  }
  {
    // The request names no file of its own here, so trust comes from the variable alone.
    ScopedCaEnv env(server_->ca_file.c_str());
    WebRequest request(server_->Url("/ok"));
    request.Send();
    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_EQ(request.result(), R::Success) << request.error();
  }
  {
    ScopedCaEnv env(nullptr);
    WebRequest request(server_->Url("/ok"));
    // A file that can't be found ends the request inside Send, with no polling needed.
    request.SetCaFile(server_->ca_file + ".gone").Send();
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), R::ConnectionError);
  }
}

TEST_F(WebRequestTest, AbortAndDestructionEndARunningTransfer) {
  auto aborted = Trusted("/hang");
  // Far beyond PollUntilDone's bound, so the request can be done in time only because of Abort.
  aborted->SetTimeout(600);
  aborted->Send();
  aborted->Abort();
  ASSERT_TRUE(PollUntilDone(*aborted));
  EXPECT_EQ(aborted->result(), R::ConnectionError);
  EXPECT_EQ(aborted->error(), "Request aborted");

  // Would outlive the test's time limit if destruction waited for the transfer.
  for (int i = 0; i < 3; ++i) {
    auto running = Trusted("/hang");
    running->SetTimeout(600);
    running->Send();
    // Pauses of 0, 20 and 40 ms let the destructor meet the transfer at different stages.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 * i));
  }

  WebRequest never_sent(server_->Url("/ok"));
  // Aborting before Send already finishes the request, and the Send after it must not start a
  // transfer.
  never_sent.Abort();
  EXPECT_TRUE(never_sent.isDone());
  never_sent.Send();  // a finished request stays finished
  EXPECT_EQ(never_sent.result(), R::ConnectionError);
}

TEST(WebRequestUrlTest, RedactedUrlDropsQueryFragmentAndUserInfo) {
  // An @ marks user info only in front of the first slash after the scheme; in the last row it is
  // part of the path and stays.
  const std::pair<const char*, const char*> cases[] = {
      {"https://cdn.example.com/texts/english.json", "https://cdn.example.com/texts/english.json"},
      {"https://cdn.example.com/t.json?token=secret&a=b", "https://cdn.example.com/t.json"},
      {"https://cdn.example.com/t.json#part", "https://cdn.example.com/t.json"},
      {"https://user:pw@cdn.example.com/t.json", "https://cdn.example.com/t.json"},
      {"https://user@cdn.example.com", "https://cdn.example.com"},
      {"https://cdn.example.com/a@b", "https://cdn.example.com/a@b"},
  };
  for (const auto& [url, expected] : cases)
    EXPECT_EQ(WebRequest::RedactedUrl(url), expected);
}

}  // namespace
}  // namespace platform
