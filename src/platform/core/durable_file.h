#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The most any one file may bring into memory: far above every asset the game ships, far below
// what a damaged or hostile file (a device that never ends) could cost.
inline constexpr size_t kMaxReadBytes = size_t{64} << 20;

// Returns 0, or the errno of the failure: EFBIG for a file beyond `limit` bytes, of which
// nothing is kept.
int ReadWholeFile(const std::string& path, std::string& out, size_t limit = kMaxReadBytes);
// Replaces `path` so that a crash at any moment leaves the old or the new content: a temporary
// file beside it, flushed, renamed over it, and the folder flushed. Creates the folder. Returns
// an empty string, or what failed ("cannot write '…/x.tmp': No space left on device").
std::string WriteFileDurably(const std::string& path, std::string_view text);
// The text of an errno value.
std::string ErrorText(int err);
std::string Quoted(std::string_view s);

}  // namespace platform
