// Login items as XDG autostart entries: $XDG_CONFIG_HOME/autostart/ID.desktop
// for a helper found by its bundle identifier inside the caller's bundle
// (Contents/Library/LoginItems). Enabling writes the entry and starts the
// helper when it does not run; disabling removes our entry, or, when the
// system ships one of that name (XDG_CONFIG_DIRS, /etc/xdg/autostart), writes
// ours with Hidden=true over it, and leaves a running helper alone.
#pragma once

#include <functional>
#include <string>

#include "desktop/core/bundles.h"
#include "platform/services.h"

namespace desktop {

// The autostart entry's text for a helper (Exec quoted: the path has spaces).
std::string autostartEntry(const BundleRecord& helper, bool hidden);
// A path as one argument of an Exec key, quoted and escaped.
std::string quotedExecArgument(const std::string& path);
std::string autostartFilePath(const std::string& bundleIdentifier);

class XdgLoginItems : public platform::LoginItems {
 public:
  using Log = std::function<void(const std::string&)>;
  XdgLoginItems(std::string callerBundlePath, platform::Workspace& workspace, Log log);

  bool setEnabled(const std::string& bundleIdentifier, bool enabled) override;

 private:
  std::string callerBundlePath_;
  platform::Workspace& workspace_;
  Log log_;
};

}  // namespace desktop
