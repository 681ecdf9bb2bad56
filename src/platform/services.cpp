#include "platform/services.h"

namespace platform {

bool isApplicationRunning(Workspace& workspace, const std::string& bundleIdentifier) {
  for (const auto& running : workspace.runningApplications())
    if (running.bundleIdentifier && *running.bundleIdentifier == bundleIdentifier) return true;
  return false;
}

}  // namespace platform
