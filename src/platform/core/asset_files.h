#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Asset files that arrive while the game runs: a browser page fetches a language's voices only
// when that language is played. On a desktop every file is there from the start.

// The files under `folder` (a full path) still on their way, as full paths; asking starts
// their fetch. A folder above the one the files arrive in lists none of them.
std::vector<std::string> FilesOnTheWay(const std::string& folder);
// Whether `file` (a full path) is one of them, not readable yet.
bool FileOnTheWay(const std::string& file);

}  // namespace platform
