// The desktop core as a contract backend: the case runs on this process's main
// thread against a DesktopApplication of a bundle made for it, on the private
// session bus of scripts/desktop-session.sh, in real time.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <QDBusConnection>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include "backends.h"
#include "desktop/core/bundles.h"
#include "desktop/core/bus_names.h"
#include "desktop/core/desktop_application.h"
#include "desktop/core/run_loop_modes.h"

namespace contract {
namespace {

namespace fs = std::filesystem;

class DesktopContext : public Context {
 public:
  explicit DesktopContext(platform::Application& app) : app_(app), start_(std::chrono::steady_clock::now()) {}
  platform::Application& app() override { return app_; }
  double now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  void trackMenu(double seconds) override { waitIn(platform::kEventTrackingRunLoopMode, seconds); }
  void runAlert(double seconds) override { waitIn(platform::kModalPanelRunLoopMode, seconds); }
  // Real time on a busy machine: ticks come late now and then.
  double tolerance() const override { return 0.15; }
  std::string unique(const std::string& base) const override { return base + "." + std::to_string(getpid()); }
  std::string helperIdentifier() const override { return helperId(); }
  static std::string helperId() { return "com.quorvel.contract.Helper" + std::to_string(getpid()); }

 private:
  // What a menu's or an alert's own event loop does: it serves Qt events
  // while its mode is on the stack.
  void waitIn(platform::ModeSet mode, double seconds) {
    desktop::RunLoopModeScope scope(mode);
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
  }

  platform::Application& app_;
  std::chrono::steady_clock::time_point start_;
};

// A bundle whose executable is this test program, so that the program counts
// itself as running.
class ScratchBundle {
 public:
  ScratchBundle() {
    root_ = fs::temp_directory_path() / ("calmora-contract-" + std::to_string(getpid()));
    path_ = root_ / "Contract.app";
    fs::create_directories(path_ / "Contents/MacOS");
    std::ofstream(path_ / "Contents/Info.json")
        << R"({"CFBundleIdentifier": "com.quorvel.contract.)" << getpid()
        << R"(", "CFBundleExecutable": "contract", "CFBundleName": "Contract"})";
    std::error_code ignored;
    fs::remove(path_ / "Contents/MacOS/contract", ignored);
    fs::create_symlink(desktop::ownExecutable(), path_ / "Contents/MacOS/contract");
    // Its login item: a program on the desktop core that only runs.
    helper_ = path_ / "Contents/Library/LoginItems/Helper.app";
    fs::create_directories(helper_ / "Contents/MacOS");
    fs::create_directories(helper_ / "Contents/Resources");
    std::ofstream(helper_ / "Contents/Info.json")
        << R"({"CFBundleIdentifier": ")" << DesktopContext::helperId()
        << R"(", "CFBundleExecutable": "helper", "CFBundleName": "Helper", "NSMainNibFile": "MainMenu"})";
    std::ofstream(helper_ / "Contents/Resources/MainMenu.json")
        << R"({"applicationDelegate": "AppDelegate", "controllers": [{"name": "AppDelegate", "class": "AppDelegate"}], "objects": []})";
    fs::copy_file(CALMORA_STAND_IN, helper_ / "Contents/MacOS/helper", fs::copy_options::overwrite_existing);
  }
  ~ScratchBundle() {
    // A login item the case started ends with it.
    desktop::BusNames names(QDBusConnection::sessionBus());
    if (auto pid = names.runningPid(DesktopContext::helperId(), (helper_ / "Contents/MacOS/helper").string()))
      kill(static_cast<pid_t>(*pid), SIGKILL);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string path() const { return path_.string(); }

 private:
  fs::path root_;
  fs::path path_;
  fs::path helper_;
};

}  // namespace

void DesktopCore::run(const Body& body) {
  ScratchBundle bundle;
  desktop::ProgramParts parts;
  parts.bundlePath = bundle.path();
  desktop::DesktopApplication app(std::move(parts));
  DesktopContext context(app);
  body(context);
}

}  // namespace contract
