/*
 * Gives Workspace a default isApplicationRunning that scans runningApplications(), and a free
 * function that forwards to it so overrides still apply.
 */
#include "platform/services.h"

namespace platform {

bool Workspace::isApplicationRunning(const std::string& bundleIdentifier) {
  for (const auto& running : runningApplications())
    if (running.bundleIdentifier && *running.bundleIdentifier == bundleIdentifier) return true;
  return false;
}

bool isApplicationRunning(Workspace& workspace, const std::string& bundleIdentifier) {
  return workspace.isApplicationRunning(bundleIdentifier);
}

}  // namespace platform
