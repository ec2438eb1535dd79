#pragma once

#include <cstddef>
#include <functional>
#include <span>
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
// an empty string, or what failed ("cannot write '…/x.tmp': No space left on device"), with
// its errno in `error` when asked.
std::string WriteFileDurably(const std::string& path, std::string_view text, int* error = nullptr);
// The same with the content in pieces, written one after the other.
std::string WriteFileDurably(const std::string& path, std::span<const std::string_view> pieces,
                             int* error = nullptr);
// For tests: when set, asked before each durable write with the target and the size; a non-zero
// errno fails that write as the disk would (a full disk is ENOSPC).
std::function<int(const std::string& path, size_t bytes)>& WriteFault();
// The text of an errno value.
std::string ErrorText(int err);
std::string Quoted(std::string_view s);

}  // namespace platform
