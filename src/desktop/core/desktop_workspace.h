// The workspace on the desktop: our programs found on the session bus, links
// handed to xdg-open, applications opened from their bundles.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "desktop/core/bundles.h"
#include "desktop/core/bus_names.h"
#include "platform/services.h"

class QTimer;

namespace desktop {

class DesktopWorkspace : public platform::Workspace {
 public:
  using Log = std::function<void(const std::string&)>;
  // `own` is the calling program's bundle; the programs it knows are its
  // related bundles (bundles.h).
  DesktopWorkspace(BusNames& names, BundleRecord own, Log log);
  ~DesktopWorkspace() override;

  std::vector<platform::RunningApplication> runningApplications() override;
  bool isApplicationRunning(const std::string& bundleIdentifier) override;
  bool openURL(const std::string& url) override;
  void openApplicationAtURL(const std::string& path, const platform::OpenConfiguration& configuration,
                            platform::OpenApplicationCompletion completion) override;

  // How long an opened application has to claim its name.
  static constexpr int kLaunchTimeoutMs = 10'000;

 private:
  std::optional<std::int64_t> runningPid(const BundleRecord& bundle);

  BusNames& names_;
  BundleRecord own_;
  std::map<std::string, BundleRecord> known_;
  Log log_;
  std::set<QTimer*> polls_;  // launches waiting for their program's name
};

}  // namespace desktop
