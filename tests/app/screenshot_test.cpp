/*
 * Checks the script's screenshot step from outside the program: a good run must leave a PNG of the
 * requested screen size and a matching trace line, and a bad file name must end the run with the
 * step-failed status and a reason.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"

namespace app {
namespace {

class Screenshot : public AppTest {};

TEST_F(Screenshot, StepSavesThePngAtTheScreenSize) {
  const std::string shot = Path("shot.png");
  const RunResult r =
      RunScript(R"([{"frames": 2}, {"screenshot": ")" + shot + R"("}])", {"--size", "320x200"});
  ASSERT_EQ(r.status, 0) << r.err;
  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 320);
  EXPECT_EQ(png->h, 200);
  SDL_FreeSurface(png);
  const std::string trace = ReadText(Path("trace.jsonl"));
  // The path is pasted into the expected JSON as it is, so this comparison holds only while the
  // path has no characters that JSON escapes, such as a backslash.
  EXPECT_NE(trace.find(R"("type":"screenshot","file":")" + shot + R"(","width":320,"height":200)"),
            std::string::npos)
      << trace;
}

TEST_F(Screenshot, BadStepsFailTheRun) {
  struct Case {
    const char* script;
    const char* reason;
  };
  // Covers a value that is not a string, an empty name and a folder that does not exist. Steps are
  // counted from 1 in the messages.
  const Case cases[] = {
      {R"([{"screenshot": 3}])", "script step 1 (screenshot) needs a file name"},
      {R"([{"screenshot": ""}])", "script step 1 (screenshot) needs a file name"},
      {R"([{"screenshot": "/nonexistent-folder/a.png"}])",
       "script step 1 (screenshot) cannot write /nonexistent-folder/a.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const RunResult r = RunScript(c.script);
    EXPECT_EQ(r.status, kExitStepFailed);
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace app
