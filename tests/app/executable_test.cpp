// Runs the built program itself, as a user or a CI job would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "platform/core/prefs.h"

// POSIX leaves this declaration to the program. It has to stay outside the namespaces to name the
// C library's variable.
extern char** environ;

namespace app {
namespace {

// The defaults describe a program that never started. One killed by a signal also has exited false
// and status -1, but its output is still filled in.
struct ExeResult {
  bool exited = false;
  int status = -1;
  std::string out;
  std::string err;
};

class Executable : public AppTest {
 protected:
  // `stop_at_once`: SIGTERM is sent right after the start, blocked until the program has its
  // handler in place (it unblocks the signal itself), so no timing is involved.
  ExeResult Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                  bool stop_at_once = false) {
    // The pointer arrays below point into these strings, so each store must be complete before its
    // pointers are taken and must outlive the spawn call.
    std::vector<std::string> argv_store = {RC_ROLLERCAFE_EXE};
    argv_store.insert(argv_store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_store)
      argv.push_back(a.data());
    // The array carries no length; the null pointer marks its end, here and in envp.
    argv.push_back(nullptr);
    // The caller's variables go before the inherited ones, because a lookup that scans from the
    // front, as glibc's getenv does, finds the first of two equal names.
    std::vector<std::string> env_store = env;
    for (char** e = environ; *e; ++e)
      env_store.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env_store)
      envp.push_back(e.data());
    envp.push_back(nullptr);

    // Plain files rather than pipes: the child can't block on a full pipe while the test just
    // waits for it. Truncation lets a test spawn several times and see only the latest output.
    const std::string out = Path("stdout.txt"), err = Path("stderr.txt");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A blocked SIGTERM stays pending instead of killing the child, and the mask survives the
    // exec. Without the flag the mask would be ignored.
    if (stop_at_once) {
      sigset_t mask;
      sigemptyset(&mask);
      sigaddset(&mask, SIGTERM);
      posix_spawnattr_setsigmask(&attr, &mask);
      posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    }
    pid_t pid = 0;
    // Returns an error number instead of setting errno, and does not search PATH, so argv[0] has
    // to be a path.
    const int rc = posix_spawn(&pid, argv[0], &files, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    ExeResult result;
    if (rc != 0) {
      ADD_FAILURE() << "could not start " << argv[0];
      return result;
    }
    // The pid can't be reused before waitpid collects it, so this is the right process even if it
    // has already ended.
    if (stop_at_once) kill(pid, SIGTERM);
    int status = 0;
    // Waits for the end of the child, so both output files are complete when they are read.
    waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadText(out);
    result.err = ReadText(err);
    return result;
  }
};

TEST_F(Executable, RunsAHeadlessScript) {
  const std::string script = Write("script.json", R"([
    {"until": {"type": "scene", "event": "activated", "name": "StartMenu"}, "timeout": 2},
    {"quit": true}
  ])");
  const ExeResult r = Spawn({"--headless", "--script", script, "--trace", Path("trace.jsonl"),
                             "--data-dir", Path("data")});
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string trace = ReadText(Path("trace.jsonl"));
  // Compares raw text, so the order of the keys and the lack of spaces matter here.
  EXPECT_NE(trace.find(R"("type":"scene","event":"activated","name":"StartMenu")"),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find(R"("type":"app","event":"quit")"), std::string::npos) << trace;
}

TEST_F(Executable, BadStartsExitWithTwo) {
  // The option comes last, with no value after it.
  const ExeResult missing = Spawn({"--headless", "--frame-time"});
  ASSERT_TRUE(missing.exited);
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(IsOneLineProblem(missing.err));

  const ExeResult no_assets = Spawn({"--headless"}, {"ROLLERCAFE_ASSETS=/nonexistent"});
  ASSERT_TRUE(no_assets.exited);
  EXPECT_EQ(no_assets.status, 2);
  EXPECT_TRUE(IsOneLineProblem(no_assets.err));
  EXPECT_NE(no_assets.err.find("/nonexistent"), std::string::npos) << no_assets.err;

  // The game's own settings deleted or damaged: refused, naming the file, before anything runs.
  std::filesystem::create_directories(Path("assets/scenes"));
  std::filesystem::create_directories(Path("assets/resources"));
  // The deleted case must come first, since each later one leaves its file behind. The others are
  // valid JSON of the wrong kind and JSON cut short. The cast gives all three elements one type,
  // which the braced list needs.
  for (const char* content : {static_cast<const char*>(nullptr), "[]", "{\"a\": "}) {
    SCOPED_TRACE(content ? content : "(deleted)");
    if (content) Write("assets/resources/ProjectSettings.json", content);
    const ExeResult r = Spawn({"--headless"}, {"ROLLERCAFE_ASSETS=" + Path("assets")});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(IsOneLineProblem(r.err));
    EXPECT_NE(r.err.find("assets/resources/ProjectSettings.json"), std::string::npos) << r.err;
  }
}

// Hostile nesting must end in a message, not a stack overflow while the tree is dumped.
TEST_F(Executable, DeeplyNestedInputFilesEndInAClearError) {
  constexpr size_t kDepth = 100000;
  // The outer pair makes the script itself an array, with the deep nesting as its only step.
  const std::string arrays = "[" + std::string(kDepth, '[') + std::string(kDepth, ']') + "]";
  std::string objects;
  for (size_t i = 0; i < kDepth; ++i)
    objects += "{\"a\":";
  objects += "1" + std::string(kDepth, '}');
  const std::string fine_script = Write("fine.json", R"([{"frames": 2}])");
  const std::vector<std::string> common = {"--headless", "--trace", Path("trace.jsonl"),
                                           "--data-dir", Path("data")};
  // Each case writes its text to the same deep.json and adds its own arguments to the common ones.
  // The objects are wrapped in an array for the script but passed bare as settings.
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"script of arrays", arrays, {"--script", Path("deep.json")}},
      {"script of objects", "[" + objects + "]", {"--script", Path("deep.json")}},
      {"settings", objects, {"--script", fine_script, "--settings", Path("deep.json")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("deep.json", c.text);
    std::vector<std::string> args = common;
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ExeResult r = Spawn(args);
    // A stack overflow would end the program by a signal, which shows up as not exited.
    ASSERT_TRUE(r.exited) << "killed by a signal";
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(IsOneLineProblem(r.err)) << r.err;
    EXPECT_NE(r.err.find("nested deeper than 64 levels"), std::string::npos) << r.err;
  }

  // Stored preferences: kept aside as unreadable, and the run goes on from defaults.
  std::filesystem::create_directories(Path("data"));
  Write("data/prefs.json", arrays);
  // Unlike a script or settings file, bad preferences don't stop the run: the status is 0 and the
  // complaint goes to the trace instead of ending the program.
  const ExeResult r = Spawn({"--headless", "--script", fine_script, "--trace", Path("trace.jsonl"),
                             "--data-dir", Path("data")});
  ASSERT_TRUE(r.exited) << "killed by a signal";
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(Path("data/prefs.json.bad")));
  EXPECT_NE(ReadText(Path("trace.jsonl")).find("nested deeper than 64 levels"), std::string::npos);
}

// Runs without --headless and without a script, so it is the signal that ends the loop. The
// display variables are set empty, ahead of any inherited ones, to get the same windowless start
// on a desktop and on a build machine.
TEST_F(Executable, TerminateQuitsTheRealTimeLoopAndSaves) {
  // Without a display, whatever the machine has.
  const ExeResult r = Spawn({"--data-dir", Path("data"), "--lang", "Russian"},
                            {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, true);
  ASSERT_TRUE(r.exited) << "killed by the signal instead of quitting";
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("rollercafe: no display found; running without a window (Ctrl+C quits)"),
            std::string::npos)
      << r.err;
  // A fresh store reads the file back, so the language given by --lang must have reached the disk
  // before the program ended.
  platform::PrefsStore store(Path("data") + "/prefs.json");
  store.Load();
  EXPECT_EQ(store.GetInt("CurrentLanguage"), 30);
}

}  // namespace
}  // namespace app
