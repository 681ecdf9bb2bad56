// Helpers for tests of the desktop core: bundles laid out in a scratch folder,
// waits for real events with a deadline, and the program under test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "desktop/core/desktop_application.h"

namespace desktop_test {

namespace fs = std::filesystem;

// A scratch folder removed at the end of the test.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Lays out DIR/NAME.app with an Info file and a copy of `executable`.
fs::path makeBundle(const fs::path& dir, const std::string& name, const std::string& bundleIdentifier,
                    const std::string& executableName, const fs::path& executable);

// The stand-in program and the real Lumbrest, as built.
fs::path standInExecutable();
fs::path builtLumbrest();

// Serves Qt events until `done` holds or `seconds` pass; whether it held.
bool waitUntil(const std::function<bool()>& done, double seconds);

// Whether a process exists and is not a zombie.
bool processAlive(pid_t pid);

std::string readText(const fs::path& path);

// The program under test: a DesktopApplication of a bundle of its own.
std::unique_ptr<desktop::DesktopApplication> makeApplication(const fs::path& bundle);

}  // namespace desktop_test
