// The standard user defaults of a desktop program: one JSON file per bundle
// identifier under $XDG_CONFIG_HOME/calmora-pro/, written whole and atomically
// (temporary file, flush, rename) on every change, so a kill at any moment
// leaves the old file or the new one, never half of one. A damaged file is
// moved aside under another name, read as empty and logged once.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/defaults_values.h"

namespace desktop {

// $XDG_CONFIG_HOME (or ~/.config).
std::string configHome();
// Where the defaults of `bundleIdentifier` are kept.
std::string defaultsFilePath(const std::string& bundleIdentifier);

class DefaultsFile : public platform::LayeredUserDefaults {
 public:
  using GlobalLookup = std::function<std::optional<platform::DefaultsValue>(const std::string& key)>;
  using Log = std::function<void(const std::string&)>;

  DefaultsFile(std::string path, GlobalLookup global, Log log);

  bool synchronize() override;

 protected:
  std::optional<platform::DefaultsValue> ownValue(const std::string& key) override;
  std::optional<platform::DefaultsValue> globalValue(const std::string& key) override;
  void store(const std::string& key, platform::DefaultsValue value) override;

 private:
  void load();
  bool save();

  std::string path_;
  GlobalLookup global_;
  Log log_;
  platform::DefaultsDomain values_;
};

}  // namespace desktop
