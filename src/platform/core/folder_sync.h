#pragma once

#include <string>

namespace platform {

// Makes a finished rename in `folder` survive a power cut (or, in a browser, a reload): 0, or
// the errno of the failure.
int SyncFolder(const std::string& folder);

}  // namespace platform
