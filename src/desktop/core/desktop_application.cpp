/*
 * Implements the application object for a Linux desktop on Qt Core and the session bus. The
 * constructor builds State, whose members depend on one another in declaration order. The bundle
 * is found first, then the bus connection and name claimer, then the notification center,
 * appearance portal, defaults, workspace and login items, each handed pointers to earlier ones.
 * applicationMain() checks the bus, claims the bundle identifier, starts the session watch, loads
 * the interface description and enters the Qt event loop. Optional parts come from ProgramParts;
 * when a part is absent, an object from the matching missing*() factory is created on first use
 * instead.
 */
#include "desktop/core/desktop_application.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>

#include "desktop/core/appearance.h"
#include "desktop/core/bundles.h"
#include "desktop/core/bus_names.h"
#include "desktop/core/bus_notifications.h"
#include "desktop/core/defaults_file.h"
#include "desktop/core/desktop_run_loop.h"
#include "desktop/core/desktop_workspace.h"
#include "desktop/core/dispatch_queues.h"
#include "desktop/core/missing_parts.h"
#include "desktop/core/process_info.h"
#include "desktop/core/program_log.h"
#include "desktop/core/session_watch.h"
#include "desktop/core/xdg_login_items.h"
#include "platform/interface_description.h"

namespace desktop {
namespace {

// The name under which appearance changes are delivered locally, so observers must subscribe under
// exactly this text.
const char* const kThemeChanged = "AppleInterfaceThemeChangedNotification";
// The only key the global defaults lookup answers, using the appearance portal's interface style.
const char* const kInterfaceStyle = "AppleInterfaceStyle";

// Answers bundle queries from a BundleRecord held by reference, so the record must outlive this
// object. State arranges that by declaring bundle before bundleInfo.
class BundleInfo : public platform::Bundle {
 public:
  explicit BundleInfo(const BundleRecord& record) : record_(record) {}
  // Read from the info dictionary, so a record without CFBundleIdentifier reports no identifier
  // here.
  std::optional<std::string> bundleIdentifier() override { return objectForInfoDictionaryKey("CFBundleIdentifier"); }
  std::string bundlePath() override { return record_.path; }
  std::optional<std::string> objectForInfoDictionaryKey(const std::string& key) override {
    auto found = record_.info.find(key);
    if (found == record_.info.end()) return std::nullopt;
    return found->second;
  }
  std::map<std::string, std::string> infoDictionary() override { return record_.info; }

 private:
  const BundleRecord& record_;
};

// The program's own bundle: given, or the one its executable lies in. A
// program outside any bundle (a test) gets an empty record.
BundleRecord findOwnBundle(const std::string& given) {
  std::string path = given;
  // With no path given, the path is derived from our own executable; an executable outside any
  // bundle gives an empty record.
  if (path.empty()) path = bundlePathOfExecutable(ownExecutable()).value_or("");
  if (path.empty()) return BundleRecord{};
  std::string problem;
  // A bundle that can't be read is logged and still keeps its path, so resources are looked up
  // there even without its info.
  if (auto record = readBundle(path, &problem)) return *record;
  logLine("cannot read the bundle " + path + ": " + problem);
  BundleRecord record;
  record.path = path;
  return record;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Thrown as an interface error so that applicationMain's single catch turns an unreadable
  // description into exit status 1.
  if (!in) throw platform::InterfaceError("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

[[noreturn]] void endProcess(int status) {
  // _Exit skips destructors and atexit handlers, so C stdio buffers are flushed by hand first; no
  // object is destroyed.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

// Declaration order is construction order. parts comes before bundle, which reads its bundlePath;
// bus comes before names; bundle comes before bundleInfo, which keeps a reference to it.
struct DesktopApplication::State {
  explicit State(ProgramParts given)
      : parts(std::move(given)),
        bundle(findOwnBundle(parts.bundlePath)),
        bus(QDBusConnection::sessionBus()),
        names(bus),
        bundleInfo(bundle) {}

  ProgramParts parts;
  BundleRecord bundle;
  QDBusConnection bus;
  BusNames names;
  BundleInfo bundleInfo;
  LinuxProcessInfo processInfo;
  DesktopRunLoop runLoop;
  MainQueue mainQueue;
  BackgroundQueue globalQueue;
  // These are filled in the constructor body because they need the log callback, which refers back
  // to the application.
  std::unique_ptr<BusNotificationCenter> center;
  std::unique_ptr<PortalAppearance> appearance;
  std::unique_ptr<DefaultsFile> defaults;
  std::unique_ptr<DesktopWorkspace> workspace;
  std::unique_ptr<XdgLoginItems> loginItems;
  std::unique_ptr<SessionWatch> sessionWatch;
  // audio, keychain, missingStatusBar and missingBuilder are created on demand.
  std::unique_ptr<platform::AudioHardware> audio;
  std::unique_ptr<platform::Keychain> keychain;
  std::unique_ptr<platform::StatusBar> missingStatusBar;
  std::unique_ptr<platform::InterfaceBuilder> missingBuilder;
  // Holds the loaded controllers for as long as the application lives.
  platform::LoadedInterface loaded;
};

DesktopApplication::DesktopApplication(ProgramParts parts) : state_(std::make_unique<State>(std::move(parts))) {
  State& s = *state_;
  // Log lines carry the executable's file name. Without a bundle executable, the logger keeps
  // whatever name it already had.
  if (!s.bundle.executable.empty())
    setLogProgramName(std::filesystem::path(s.bundle.executable).filename().string());
  auto log = [this](const std::string& line) { this->log(line); };
  s.center = std::make_unique<BusNotificationCenter>(s.bus, log);
  // Raw pointers are captured safely because appearance is declared after center, so it is
  // destroyed first and cannot call into a destroyed center.
  BusNotificationCenter* center = s.center.get();
  s.appearance = std::make_unique<PortalAppearance>(
      s.bus, [center] { center->deliverLocally(platform::Notification{kThemeChanged, std::nullopt}); });
  PortalAppearance* appearance = s.appearance.get();
  // Even an unbundled program gets a defaults file, under a fixed fallback identifier.
  const std::string identifier = s.bundle.bundleIdentifier().empty() ? "calmora-unbundled" : s.bundle.bundleIdentifier();
  s.defaults = std::make_unique<DefaultsFile>(
      defaultsFilePath(identifier),
      [appearance](const std::string& key) -> std::optional<platform::DefaultsValue> {
        if (key != kInterfaceStyle) return std::nullopt;
        if (auto style = appearance->interfaceStyle()) return platform::DefaultsValue(*style);
        return std::nullopt;
      },
      log);
  s.workspace = std::make_unique<DesktopWorkspace>(s.names, s.bundle, log);
  s.loginItems = std::make_unique<XdgLoginItems>(s.bundle.path, *s.workspace, log);
}

DesktopApplication::~DesktopApplication() = default;

int DesktopApplication::applicationMain(int, char**) {
  State& s = *state_;
  // Checked here rather than in the constructor, so the failure ends main with status 1.
  if (!s.bus.isConnected()) {
    log("cannot connect to the session bus: " + s.bus.lastError().message().toStdString());
    return 1;
  }
  const std::string identifier = s.bundle.bundleIdentifier();
  if (identifier.empty()) {
    log("this program lies in no readable bundle (…/Name.app/Contents/MacOS); it cannot run");
    return 1;
  }
  // The claim comes before any interface is loaded, so a second instance exits without showing
  // anything.
  const auto claim = s.names.claim(identifier, s.bundle.executable);
  if (claim.claim == BusNames::Claim::secondInstance) {
    log("another instance runs already (process " + std::to_string(claim.otherPid) + "); this one exits");
    // A second instance is not an error, so it exits with status 0.
    return 0;
  }
  // A failed or queued claim still lets the program run; it only logs why.
  if (claim.claim == BusNames::Claim::failed) log("cannot ask for the bus name " + identifier + ": " + claim.message);
  if (claim.claim == BusNames::Claim::queued)
    log("the bus name " + identifier + " is held by another program (process " + std::to_string(claim.otherPid) +
        "); waiting behind it");
  // When the session ends, the process leaves at once through endProcess, without returning from
  // exec or running destructors.
  s.sessionWatch = std::make_unique<SessionWatch>(s.bus, [this](const std::string& why) {
    log(why + "; exiting");
    endProcess(0);
  });

  try {
    auto nib = s.bundle.info.find("NSMainNibFile");
    if (nib == s.bundle.info.end()) throw platform::InterfaceError("the bundle names no interface description (NSMainNibFile)");
    // NSMainNibFile gives only the base name; for example, "MainMenu" is read from the resources
    // folder as "MainMenu.json".
    const std::string fileName = nib->second + ".json";
    const std::string text = readFile(s.bundle.resourcesDir() + "/" + fileName);
    platform::InterfaceBuilder* builder = nullptr;
    // An interface part is attached to this application before building. Without one, the builder
    // from missingInterfaceBuilder is kept in State so it outlives the load.
    if (s.parts.interface) {
      s.parts.interface->attach(*this, s.bundle.resourcesDir());
      builder = &s.parts.interface->interfaceBuilder();
    } else {
      s.missingBuilder = missingInterfaceBuilder();
      builder = s.missingBuilder.get();
    }
    s.loaded = platform::loadInterfaceDescription(fileName, text, s.parts.classes, *this, *builder);
  } catch (const platform::InterfaceError& error) {
    log(std::string("interface description: ") + error.what());
    return 1;
  }
  // Every controller gets awakeFromNib before the delegate hears applicationDidFinishLaunching,
  // which is sent with no sender.
  for (const auto& controller : s.loaded.controllers) controller->awakeFromNib();
  if (s.loaded.applicationDelegate) s.loaded.applicationDelegate->applicationDidFinishLaunching(nullptr);
  // Returns only if the Qt loop quits; terminate and the session watch end the process without
  // coming back here.
  return QCoreApplication::exec();
}

void DesktopApplication::terminate(platform::Sender) {
  // Defaults are written before the immediate exit, because _Exit runs no destructors.
  state_->defaults->synchronize();
  endProcess(0);
}

platform::RunLoop& DesktopApplication::currentRunLoop() { return state_->runLoop; }
platform::UserDefaults& DesktopApplication::standardUserDefaults() { return *state_->defaults; }
platform::DistributedNotificationCenter& DesktopApplication::distributedCenter() { return *state_->center; }
platform::Workspace& DesktopApplication::sharedWorkspace() { return *state_->workspace; }
platform::Bundle& DesktopApplication::mainBundle() { return state_->bundleInfo; }
platform::ProcessInfo& DesktopApplication::processInfo() { return state_->processInfo; }
platform::LoginItems& DesktopApplication::loginItems() { return *state_->loginItems; }
platform::DispatchQueue& DesktopApplication::mainQueue() { return state_->mainQueue; }
platform::DispatchQueue& DesktopApplication::globalQueue() { return state_->globalQueue; }

platform::StatusBar& DesktopApplication::systemStatusBar() {
  State& s = *state_;
  if (s.parts.interface) return s.parts.interface->statusBar();
  // Created once and kept, so every call returns the same object.
  if (!s.missingStatusBar) s.missingStatusBar = missingStatusBar([this](const std::string& l) { log(l); });
  return *s.missingStatusBar;
}

platform::AudioHardware& DesktopApplication::audioHardware() {
  State& s = *state_;
  if (!s.audio) {
    // A factory that returns null falls through to the missing audio object as well.
    if (s.parts.audio) s.audio = s.parts.audio();
    if (!s.audio) s.audio = missingAudioHardware([this](const std::string& l) { log(l); });
  }
  return *s.audio;
}

platform::Keychain& DesktopApplication::keychain() {
  State& s = *state_;
  if (!s.keychain) {
    if (s.parts.keychain) s.keychain = s.parts.keychain();
    if (!s.keychain) s.keychain = missingKeychain([this](const std::string& l) { log(l); });
  }
  return *s.keychain;
}

void DesktopApplication::log(const std::string& line) { logLine(line); }

std::shared_ptr<platform::Alert> DesktopApplication::makeAlert() {
  if (state_->parts.interface) return state_->parts.interface->makeAlert();
  return missingAlert([this](const std::string& l) { log(l); });
}

std::shared_ptr<platform::Menu> DesktopApplication::makeMenu() {
  if (state_->parts.interface) return state_->parts.interface->makeMenu();
  return missingMenu();
}

platform::ImageRef DesktopApplication::imageNamed(const std::string& name) {
  if (state_->parts.interface) return state_->parts.interface->imageNamed(name);
  return nullptr;
}

std::shared_ptr<platform::Sound> DesktopApplication::soundNamed(const std::string& name) {
  State& s = *state_;
  // A name containing a slash is refused, so lookups stay inside the two sound folders. An empty
  // name has no file.
  if (name.empty() || name.find('/') != std::string::npos) return nullptr;
  // The program's own sounds folder is searched before system/sounds, and the first regular file
  // found wins.
  for (const std::string& dir : {s.bundle.resourcesDir() + "/sounds/", s.bundle.resourcesDir() + "/system/sounds/"}) {
    const std::string path = dir + name;
    if (!std::filesystem::is_regular_file(path)) continue;
    // When the file exists but no player was built in, this is logged on every call and null is
    // returned.
    if (!s.parts.sound) {
      log("this program was built without sound: " + name + " is not played");
      return nullptr;
    }
    return s.parts.sound(path);
  }
  return nullptr;
}

void DesktopApplication::beep() {
  if (state_->parts.beep) {
    state_->parts.beep();
  } else {
    log("this program was built without sound: no beep");
  }
}

void DesktopApplication::activateIgnoringOtherApps(bool ignoring) {
  if (state_->parts.interface) state_->parts.interface->activateIgnoringOtherApps(ignoring);
}

bool DesktopApplication::setActivationPolicy(std::int64_t policy) {
  if (state_->parts.interface) return state_->parts.interface->setActivationPolicy(policy);
  return true;  // a program without an interface shows nowhere whatever its policy
}

}  // namespace desktop
