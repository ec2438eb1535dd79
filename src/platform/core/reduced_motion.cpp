/*
 * Finds out whether the user wants less motion by running gsettings as a child process, reading
 * its output through a pipe and turning the printed word into an answer. A failed pipe, spawn or
 * exit code gives nullopt, not false. AskReducedMotionAhead can start that probe on another thread
 * and hand back a function that waits for the result.
 */
#include "platform/core/reduced_motion.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <memory>
#include <string>

#include "platform/core/main_loop.h"

extern char** environ;

namespace platform {

// The meaning flips here: the setting says animations are on, so "false\n" is trimmed to "false"
// and returns true.
std::optional<bool> ReducedMotionFromGsettings(std::string_view printed) {
  while (!printed.empty() && (printed.back() == '\n' || printed.back() == ' '))
    printed.remove_suffix(1);
  if (printed == "false") return true;
  if (printed == "true") return false;
  return std::nullopt;
}

std::optional<bool> SystemPrefersReducedMotion() {
  // Spawned directly with fixed arguments: no shell sees anything.
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char arg0[] = "gsettings", arg1[] = "get", arg2[] = "org.gnome.desktop.interface",
       arg3[] = "enable-animations";
  char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "gsettings", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must go before the read loop, or read would never report end of file.
  close(out[1]);
  std::string printed;
  if (rc == 0) {
    char buf[64];
    // The answer is one short word; more is not an answer.
    while (printed.size() < 64) {
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n > 0)
        printed.append(buf, size_t(n));
      else if (n == 0 || errno != EINTR)
        break;
    }
  }
  // Closed before waitpid, so a child still printing cannot block on a full pipe while we wait for
  // it.
  close(out[0]);
  if (rc != 0) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return ReducedMotionFromGsettings(printed);
}

std::function<std::optional<bool>()> AskReducedMotionAhead() {
  if (!ThreadsAvailable()) return SystemPrefersReducedMotion;
  // Copies of the returned function share one future, whose get() can be called repeatedly.
  auto answer = std::make_shared<std::shared_future<std::optional<bool>>>(
      std::async(std::launch::async, SystemPrefersReducedMotion).share());
  return [answer] { return answer->get(); };
}

}  // namespace platform
