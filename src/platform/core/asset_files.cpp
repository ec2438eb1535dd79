/*
 * Reports nothing as pending: the list is empty and each query false.
 */
#include "platform/core/asset_files.h"

namespace platform {

std::vector<std::string> FilesOnTheWay(const std::string& /*folder*/) {
  return {};
}

bool FileOnTheWay(const std::string& /*file*/) {
  return false;
}

}  // namespace platform
