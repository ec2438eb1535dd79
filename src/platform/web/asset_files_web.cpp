// Files on their way in a browser: the page's code (voice_packages.js) knows the packages
// fetched while the game runs and which of them have arrived.
#include <emscripten.h>

#include <cstdlib>

#include "platform/core/asset_files.h"

namespace platform {

std::vector<std::string> FilesOnTheWay(const std::string& folder) {
  char* text = reinterpret_cast<char*>(EM_ASM_INT(
      {
        var list = Module.rcFilesOnTheWay ? Module.rcFilesOnTheWay(UTF8ToString($0)) : '';
        return list ? allocateUTF8(list) : 0;
      },
      folder.c_str()));
  std::vector<std::string> files;
  if (!text) return files;
  for (const char *at = text, *end; *at; at = *end ? end + 1 : end) {
    for (end = at; *end && *end != '\n'; ++end) {
    }
    files.emplace_back(at, end);
  }
  std::free(text);
  return files;
}

bool FileOnTheWay(const std::string& file) {
  return EM_ASM_INT({ return Module.rcOnTheWay ? Module.rcOnTheWay(UTF8ToString($0)) : 0; },
                    file.c_str()) != 0;
}

}  // namespace platform
