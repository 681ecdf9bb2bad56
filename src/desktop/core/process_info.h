// The operating system's version text, from /etc/os-release and uname:
// "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)".
#pragma once

#include <string>

#include "platform/services.h"

namespace desktop {

// `osRelease` is the text of an os-release file; `kernel` uname's release.
std::string operatingSystemVersionText(const std::string& osRelease, const std::string& kernel);

class LinuxProcessInfo : public platform::ProcessInfo {
 public:
  std::string operatingSystemVersionString() override;
};

}  // namespace desktop
