/*
 * Ties a Python HTTPS server process to the lifetime of one object. The constructor spawns it with
 * pipes on stdin and stdout and waits for its first line, which either carries the port or leads
 * to a `skip_reason`. Callers check `skip_reason` first, since `port` and `ca_file` are set only
 * on success.
 */
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace rc_test {

// A test HTTPS server script (by default tests/support/https_server.py) run as a child process
// for a test suite: `python3 SCRIPT CERT_DIR [ARG]`. `skip_reason` is set instead when python3
// or openssl is missing.
class HttpsTestServer {
 public:
  explicit HttpsTestServer(std::string script = std::string(RC_FIXTURES_DIR) +
                                                "/../support/https_server.py",
                           std::string arg = {}) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char dir_template[] = "/tmp/rc-https-XXXXXX";
    if (!mkdtemp(dir_template)) {
      skip_reason = "no temporary folder";
      return;
    }
    dir_ = dir_template;
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) {
      skip_reason = "no pipe";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not keep the write end of its own stdin, or it would never see end of file
    // there.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // An empty `arg` puts a null here, which ends the list early.
    char* argv[] = {const_cast<char*>("python3"), script.data(), dir_.data(),
                    arg.empty() ? nullptr : arg.data(), nullptr};
    const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // If the parent kept this write end, a child that died silently would not show up as end of
    // file in ReadLine.
    close(out[1]);
    stdin_ = in[1];
    if (spawned != 0) {
      // Zero makes the destructor skip kill and waitpid; kill with pid 0 would signal the whole
      // process group.
      pid_ = 0;
      close(out[0]);
      skip_reason = "python3 is not installed";
      return;
    }
    const std::string line = ReadLine(out[0]);
    close(out[0]);
    if (line.rfind("READY ", 0) == 0) {
      // Skips the six characters of "READY ", so "READY 8443" gives 8443.
      port = std::atoi(line.c_str() + 6);
      ca_file = dir_ + "/ca.pem";
    } else {
      skip_reason = line == "NO-OPENSSL" ? "openssl is not installed"
                                         : "the test server did not start (" + line + ")";
    }
  }

  ~HttpsTestServer() {
    if (stdin_ >= 0) close(stdin_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Reaps the child, and makes sure it has exited before its folder is removed.
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  // A copy would stop the same process and delete the same folder twice.
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  std::string Url(const std::string& route) const {
    return "https://127.0.0.1:" + std::to_string(port) + route;
  }

  int port = 0;
  std::string ca_file;
  std::string skip_reason;

 private:
  // Certificates take a moment to make; a server that says nothing for 20 s is broken.
  static std::string ReadLine(int fd) {
    std::string line;
    // Only silent polls count: 200 of 100 ms make the 20 s, and arriving bytes do not reset the
    // total.
    for (int waited = 0; waited < 200;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) == 0) {
        ++waited;
        continue;
      }
      char c;
      // End of file or an error also ends the line, returning what was read so far.
      if (read(fd, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    return line;
  }

  std::string dir_;
  pid_t pid_ = 0;
  int stdin_ = -1;
};

}  // namespace rc_test
