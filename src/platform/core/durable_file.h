#pragma once

#include <string>
#include <string_view>

namespace platform {

// Returns 0, or the errno of the failure.
int ReadWholeFile(const std::string& path, std::string& out);
// Replaces `path` so that a crash at any moment leaves the old or the new content: a temporary
// file beside it, flushed, renamed over it, and the folder flushed. Creates the folder. Returns
// an empty string, or what failed ("cannot write '…/x.tmp': No space left on device").
std::string WriteFileDurably(const std::string& path, std::string_view text);
// The text of an errno value.
std::string ErrorText(int err);
std::string Quoted(std::string_view s);

}  // namespace platform
