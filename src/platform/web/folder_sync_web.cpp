// A durable save in a browser: the files live in memory, mounted from the page's IndexedDB
// (data_folder.js), and are written back to it after every save, so a reload finds them.
#include <emscripten.h>

#include <string>

#include "platform/core/folder_sync.h"

namespace platform {

int SyncFolder(const std::string& /*folder*/) {
  EM_ASM({
    if (Module.rcFlushData) Module.rcFlushData();
  });
  return 0;
}

}  // namespace platform
