// Bundles on disk: NAME.app/Contents/{Info.json, MacOS/EXECUTABLE, Resources/}.
// The programs find each other as the simulated machine lays them out: the
// helper lies in the main bundle's Contents/Library/LoginItems.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct BundleRecord {
  std::string path;  // …/NAME.app
  std::map<std::string, std::string> info;
  std::string executable;  // …/NAME.app/Contents/MacOS/EXECUTABLE (as named by the Info file)

  std::string bundleIdentifier() const;
  std::string resourcesDir() const { return path + "/Contents/Resources"; }
};

// Reads PATH/Contents/Info.json; none (and `*error` set) when it cannot.
std::optional<BundleRecord> readBundle(const std::string& path, std::string* error = nullptr);

// The bundle an executable lies in (…/NAME.app for …/NAME.app/Contents/MacOS/x);
// none when it lies in no bundle.
std::optional<std::string> bundlePathOfExecutable(const std::string& executable);

// The running executable (/proc/self/exe).
std::string ownExecutable();

// The bundles a program knows by identifier: its own, the login items inside
// it, and the bundle it is itself a login item of.
std::map<std::string, BundleRecord> relatedBundles(const BundleRecord& own);

// The login items inside `bundle` (Contents/Library/LoginItems/*.app).
std::vector<BundleRecord> loginItemsOf(const std::string& bundlePath);

// A path with symbolic links resolved, or itself when it does not exist.
std::string canonicalPath(const std::string& path);

}  // namespace desktop
