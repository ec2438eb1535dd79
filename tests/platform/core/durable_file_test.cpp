#include "platform/core/durable_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

// Whatever a file claims to be, no more than the limit comes into memory.
TEST(ReadWholeFile, StopsAtTheLimitAndKeepsNothingOfAnOversizedFile) {
  const std::string file =
      std::filesystem::temp_directory_path() / ("rc-read-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file) << std::string(100, 'x');
  struct Case {
    const char* path;
    size_t limit;
    int expected;
    size_t size;
  };
  const Case cases[] = {
      {file.c_str(), 100, 0, 100},
      {file.c_str(), 99, EFBIG, 0},
      {"/dev/zero", 1 << 20, EFBIG, 0},        // never ends
      {"/dev/zero", kMaxReadBytes, EFBIG, 0},  // the default limit holds too
      {"/nonexistent/file", 10, ENOENT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.limit));
    std::string text;
    EXPECT_EQ(ReadWholeFile(c.path, text, c.limit), c.expected);
    EXPECT_EQ(text.size(), c.size);
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace platform
