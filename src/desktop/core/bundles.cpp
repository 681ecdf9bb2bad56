/*
 * Reads bundle layouts from disk and relates them. readBundle parses the Info file and derives the
 * executable's path. relatedBundles gathers the program's own bundle, the login items inside it
 * and, when it is itself a login item, the bundle four levels up, all keyed by bundle identifier.
 */
#include "desktop/core/bundles.h"

#include <unistd.h>

#include <filesystem>

#include "platform/info_file.h"
#include "platform/format.h"

namespace desktop {
namespace fs = std::filesystem;

std::string BundleRecord::bundleIdentifier() const {
  auto found = info.find("CFBundleIdentifier");
  return found == info.end() ? std::string() : found->second;
}

std::optional<BundleRecord> readBundle(const std::string& path, std::string* error) {
  BundleRecord record;
  record.path = path;
  while (record.path.size() > 1 && record.path.back() == '/') record.path.pop_back();
  try {
    record.info = platform::readInfoFile(record.path + "/Contents/Info.json");
  } catch (const platform::InfoFileError& failure) {
    if (error != nullptr) *error = failure.what();
    return std::nullopt;
  }
  auto executable = record.info.find(platform::kBundleExecutableKey);
  // A name containing a slash is refused, so the executable path always stays inside
  // Contents/MacOS.
  if (executable == record.info.end() || executable->second.empty() ||
      executable->second.find('/') != std::string::npos) {
    if (error != nullptr) *error = record.path + "/Contents/Info.json names no executable";
    return std::nullopt;
  }
  record.executable = record.path + "/Contents/MacOS/" + executable->second;
  return record;
}

std::optional<std::string> bundlePathOfExecutable(const std::string& executable) {
  const fs::path macos = fs::path(executable).parent_path();
  const fs::path contents = macos.parent_path();
  const fs::path bundle = contents.parent_path();
  // For example, /x/A.app/Contents/MacOS/a gives /x/A.app; any other shape gives none.
  if (macos.filename() != "MacOS" || contents.filename() != "Contents" || bundle.extension() != ".app")
    return std::nullopt;
  return bundle.string();
}

std::string ownExecutable() {
  std::error_code error;
  const auto path = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::vector<BundleRecord> loginItemsOf(const std::string& bundlePath) {
  std::vector<BundleRecord> items;
  std::error_code error;
  // A missing LoginItems folder sets error and yields no entries; items that fail to read are
  // skipped without a message.
  for (const auto& entry : fs::directory_iterator(bundlePath + "/Contents/Library/LoginItems", error)) {
    if (entry.path().extension() != ".app") continue;
    if (auto record = readBundle(entry.path().string())) items.push_back(std::move(*record));
  }
  return items;
}

std::map<std::string, BundleRecord> relatedBundles(const BundleRecord& own) {
  std::map<std::string, BundleRecord> bundles;
  // The own entry goes in first, and emplace never replaces, so a login item or outer bundle
  // sharing its identifier is left out.
  bundles[own.bundleIdentifier()] = own;
  for (auto& item : loginItemsOf(own.path)) bundles.emplace(item.bundleIdentifier(), std::move(item));
  // NAME.app / LoginItems / Library / Contents lie between a login item and its bundle.
  std::string outer = own.path;
  // For /x/Main.app/Contents/Library/LoginItems/Helper.app, four removals leave /x/Main.app.
  for (int i = 0; i < 4; ++i) outer = platform::stringByDeletingLastPathComponent(outer);
  if (fs::path(own.path).parent_path().filename() == "LoginItems")
    if (auto record = readBundle(outer)) bundles.emplace(record->bundleIdentifier(), std::move(*record));
  return bundles;
}

std::string canonicalPath(const std::string& path) {
  std::error_code error;
  const auto resolved = fs::canonical(path, error);
  return error ? path : resolved.string();
}

}  // namespace desktop
