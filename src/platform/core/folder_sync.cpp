#include "platform/core/folder_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  // Some file systems cannot sync a folder at all; there is nothing more to be done there.
  if (::fsync(fd) != 0 && errno != EINVAL) err = errno;
  ::close(fd);
  return err;
}

}  // namespace platform
