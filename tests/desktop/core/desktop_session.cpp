/*
 * Backs the desktop-core tests with shared helpers: a temporary folder that is removed with
 * everything in it when its Scratch is destroyed, bundle layouts with an Info.json and a
 * MainMenu.json, a wait that keeps serving Qt events until a condition holds or a deadline passes,
 * a liveness check read from /proc, and a DesktopApplication built from a bundle path. A test
 * usually creates a Scratch, lays a bundle inside it with makeBundle, and passes that bundle to
 * makeApplication.
 */
#include "desktop_session.h"

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace desktop_test {

// mkdtemp replaces the six X characters in the local buffer and creates the folder under that
// unique name, so tests running side by side never share a folder.
Scratch::Scratch() {
  char pattern[] = "/tmp/calmora-desktop-test.XXXXXX";
  path_ = mkdtemp(pattern);
}

// The error_code overload of remove_all is used so that a failed removal cannot throw out of a
// destructor.
Scratch::~Scratch() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path makeBundle(const fs::path& dir, const std::string& name, const std::string& bundleIdentifier,
                    const std::string& executableName, const fs::path& executable) {
  const fs::path bundle = dir / (name + ".app");
  fs::create_directories(bundle / "Contents/MacOS");
  fs::create_directories(bundle / "Contents/Resources");
  std::ofstream(bundle / "Contents/Info.json") << "{\"CFBundleIdentifier\": \"" << bundleIdentifier
                                               << "\", \"CFBundleExecutable\": \"" << executableName
                                               << "\", \"CFBundleName\": \"" << name
                                               << "\", \"NSMainNibFile\": \"MainMenu\"}\n";
  std::ofstream(bundle / "Contents/Resources/MainMenu.json")
      << R"({"applicationDelegate": "AppDelegate", "controllers": [{"name": "AppDelegate", "class": "AppDelegate"}], "objects": []})"
      << "\n";
  // An empty executable path skips the copy and leaves Contents/MacOS empty, as the appearance and
  // links tests ask for.
  if (!executable.empty())
    fs::copy_file(executable, bundle / "Contents/MacOS" / executableName, fs::copy_options::overwrite_existing);
  return bundle;
}

fs::path standInExecutable() { return CALMORA_STAND_IN; }
fs::path builtLumbrest() { return CALMORA_LUMBREST; }

// The condition is checked before the deadline, so one that already holds returns true even with
// zero seconds. Each pass serves events for up to 50 ms, then sleeps 20 ms.
bool waitUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    QEventLoop loop;
    loop.processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);  // between checks of a condition only the outside world changes
  }
  return true;
}

// kill with signal 0 only checks that the process exists. In /proc/PID/stat the state letter comes
// two characters after the last ')', and rfind is used because the command name may itself contain
// ')'. For example, in "12 (a)b) Z", close points at the ')' before " Z", so status[close + 2] is
// 'Z' and the process counts as dead.
bool processAlive(pid_t pid) {
  if (kill(pid, 0) != 0) return false;
  const std::string status = readText("/proc/" + std::to_string(pid) + "/stat");
  const auto close = status.rfind(')');
  return close != std::string::npos && close + 2 < status.size() && status[close + 2] != 'Z';
}

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The ProgramParts carries only the bundle path; all its other members keep their defaults.
std::unique_ptr<desktop::DesktopApplication> makeApplication(const fs::path& bundle) {
  desktop::ProgramParts parts;
  parts.bundlePath = bundle.string();
  return std::make_unique<desktop::DesktopApplication>(std::move(parts));
}

}  // namespace desktop_test
