#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Returns 0, or the errno of the failure.
int ReadWholeFile(const std::string& path, std::string& out);
// Replaces `path` so that a crash at any moment leaves the old or the new content: a temporary
// file beside it, flushed, renamed over it, and the folder flushed. Creates the folder. Returns
// an empty string, or what failed ("cannot write '…/x.tmp': No space left on device"), with
// its errno in `error` when asked.
std::string WriteFileDurably(const std::string& path, std::string_view text, int* error = nullptr);
// Reads at most `max_bytes`, in pieces, so a huge file or a device that never ends (/dev/zero)
// costs no more than the limit. Returns 0, EFBIG when there is more, or the errno of a failure.
int ReadFileUpTo(const std::string& path, size_t max_bytes, std::string& out);
// For tests: when set, asked before each durable write with the target and the size; a non-zero
// errno fails that write as the disk would (a full disk is ENOSPC).
std::function<int(const std::string& path, size_t bytes)>& WriteFault();
// The text of an errno value.
std::string ErrorText(int err);
std::string Quoted(std::string_view s);

}  // namespace platform
