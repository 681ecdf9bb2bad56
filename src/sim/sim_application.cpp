/*
 * Gives one simulated program its platform: each service is a small inner class that keeps a
 * reference to the application, traces what the program asks for, and forwards the request to the
 * machine or the scheduler. Timers, queued work, run-loop waits and sound endings all become
 * scheduler items owned by this program's process, so they run only on its thread while it holds
 * the baton. applicationMain loads the interface description, wakes its controllers and the
 * delegate, then serves the top-level frame.
 */
#include "sim/sim_application.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "sim/process.h"
#include "sim/sound_file.h"

namespace sim {
namespace {

constexpr Micros kGlobalQueueDelay = 10'000;  // background tasks run 0.010 s after they are queued

// Reads the whole file in binary so its bytes arrive unchanged; a file that cannot be opened is a
// MachineFailure.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw MachineFailure("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// True only when the path can be opened for reading.
bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace

class SimApplication::RunLoopImpl : public platform::RunLoop {
 public:
  explicit RunLoopImpl(SimApplication& app) : app_(app) {}

  platform::TimerRef scheduledRepeatingTimer(double intervalSeconds, platform::TimerHandler handler) override {
    Scheduler& scheduler = app_.machine().scheduler();
    // At least 1 µs, so nextFireAfter never divides by zero: 0.0000001 s rounds to 0 and becomes
    // 1.
    const Micros interval = std::max<Micros>(1, toMicros(intervalSeconds));
    auto timer = std::make_shared<SimTimer>(app_.process(), scheduler.now() + interval, interval, std::move(handler));
    // The first firing is one interval from now; the item's modes are 0 because eligibility reads
    // the timer's own modes, which are the default mode until addTimerForCommonModes widens them.
    scheduler.post(Item{scheduler.now() + interval, 0, &app_.process(), 0, timer, {}});
    return timer;
  }

  void addTimerForCommonModes(const platform::TimerRef& timer) override {
    // Only timers made here are SimTimer; any other timer is left as it is.
    if (auto* simTimer = dynamic_cast<SimTimer*>(timer.get())) simTimer->addModes(platform::kRunLoopCommonModes);
  }

  void runUntilDate(double secondsFromNow) override {
    WaitFrame frame;
    frame.mode = platform::kDefaultRunLoopMode;
    WaitFrame* target = &frame;
    // A negative wait is clamped to 0; the scheduled item marks the frame done, and serve returns
    // once that item has run.
    app_.schedule(std::max<Micros>(0, toMicros(secondsFromNow)), [target] { target->done = true; });
    app_.serve(frame);
  }

  void runOnce() override {
    WaitFrame frame;
    frame.mode = platform::kDefaultRunLoopMode;
    // Ends after one item of this program has run, however long the queue stays empty before that.
    frame.oneTurn = true;
    app_.serve(frame);
  }

 private:
  SimApplication& app_;
};

class SimApplication::CenterImpl : public platform::DistributedNotificationCenter {
 public:
  explicit CenterImpl(SimApplication& app) : app_(app) {}
  void addObserver(const std::string& name, const std::optional<std::string>& object,
                   std::function<void(const platform::Notification&)> handler) override {
    app_.machine().addObserver(app_, name, object, std::move(handler));
  }
  void postNotification(const std::string& name, const std::optional<std::string>& object) override {
    // A missing object is traced as an empty quoted string.
    app_.trace("post " + quoted(name) + " " + quoted(object.value_or("")));
    app_.machine().postNotification(name, object);
  }

 private:
  SimApplication& app_;
};

class SimApplication::WorkspaceImpl : public platform::Workspace {
 public:
  explicit WorkspaceImpl(SimApplication& app) : app_(app) {}
  std::vector<platform::RunningApplication> runningApplications() override {
    return app_.machine().runningApplications();
  }
  bool openURL(const std::string& url) override {
    app_.trace("open-url " + quoted(url));
    // Nothing is opened; any non-empty URL counts as success.
    return !url.empty();
  }
  void openApplicationAtURL(const std::string& path, const platform::OpenConfiguration&,
                            platform::OpenApplicationCompletion completion) override {
    app_.trace("launch " + quoted(path));
    // The open configuration is not used.
    app_.machine().openApplication(app_, path, std::move(completion));
  }

 private:
  SimApplication& app_;
};

class SimApplication::BundleImpl : public platform::Bundle {
 public:
  explicit BundleImpl(const ProgramBundle& bundle) : bundle_(bundle) {}
  std::optional<std::string> bundleIdentifier() override { return objectForInfoDictionaryKey("CFBundleIdentifier"); }
  std::string bundlePath() override { return bundle_.path; }
  std::optional<std::string> objectForInfoDictionaryKey(const std::string& key) override {
    auto found = bundle_.info.find(key);
    if (found == bundle_.info.end()) return std::nullopt;
    // A missing key gives none rather than an empty string.
    return found->second;
  }
  std::map<std::string, std::string> infoDictionary() override { return bundle_.info; }

 private:
  const ProgramBundle& bundle_;
};

class SimApplication::ProcessInfoImpl : public platform::ProcessInfo {
 public:
  std::string operatingSystemVersionString() override { return "Version 14.6.1 (Build 23G93)"; }
};

class SimApplication::StatusBarImpl : public platform::StatusBar {
 public:
  explicit StatusBarImpl(SimApplication& app) : app_(app) {}
  std::shared_ptr<platform::StatusItem> statusItemWithLength(double length) override {
    // Every call makes a new item and hands it to the application; the length is only traced.
    auto item = std::make_shared<SimStatusItem>(app_);
    app_.setStatusItem(item);
    app_.trace("ui statusItem length " + decimal3(length));
    return item;
  }

 private:
  SimApplication& app_;
};

class SimApplication::LoginItemsImpl : public platform::LoginItems {
 public:
  explicit LoginItemsImpl(SimApplication& app) : app_(app) {}
  bool setEnabled(const std::string& bundleIdentifier, bool enabled) override {
    return app_.machine().setLoginItemEnabled(app_, bundleIdentifier, enabled);
  }

 private:
  SimApplication& app_;
};

class SimApplication::QueueImpl : public platform::DispatchQueue {
 public:
  QueueImpl(SimApplication& app, Micros delay) : app_(app), delay_(delay) {}
  // Both queues post to this program's own process, so background work also runs on the program's
  // thread, and only its delay differs from main-queue work.
  void async(std::function<void()> work) override { app_.schedule(delay_, std::move(work)); }

 private:
  SimApplication& app_;
  Micros delay_;
};

class SimSound : public platform::Sound {
 public:
  SimSound(SimApplication& app, std::string name, Micros duration)
      : app_(app), name_(std::move(name)), duration_(duration), playing_(std::make_shared<bool>(false)) {}
  bool play() override {
    // A second play while the sound is still playing fails without a trace.
    if (*playing_) return false;
    app_.trace("sound " + quoted(name_));
    *playing_ = true;
    // The end of the sound is an event of the program, so a wait for it never spins.
    app_.schedule(duration_, [playing = playing_] { *playing = false; });
    return true;
  }
  bool isPlaying() const override { return *playing_; }

 private:
  SimApplication& app_;
  std::string name_;
  Micros duration_;
  // The flag is shared with the end-of-sound item, so that item stays valid even if the sound is
  // destroyed first.
  std::shared_ptr<bool> playing_;
};

SimApplication::SimApplication(ProgramHost& machine, Process& process, const ProgramBundle& bundle)
    : machine_(machine),
      process_(process),
      bundle_(bundle),
      defaults_(machine.defaults(), bundle.bundleIdentifier(), [this](const std::string& e) { trace("defaults " + e); }),
      audio_(machine.audioDevice(), [this](const std::string& e) { trace("audio " + e); }),
      keychain_(machine.keychain(), [this](const std::string& e) { trace("keychain " + e); }),
      runLoop_(std::make_unique<RunLoopImpl>(*this)),
      center_(std::make_unique<CenterImpl>(*this)),
      workspace_(std::make_unique<WorkspaceImpl>(*this)),
      mainBundle_(std::make_unique<BundleImpl>(bundle)),
      processInfo_(std::make_unique<ProcessInfoImpl>()),
      statusBar_(std::make_unique<StatusBarImpl>(*this)),
      loginItems_(std::make_unique<LoginItemsImpl>(*this)),
      mainQueue_(std::make_unique<QueueImpl>(*this, 0)),
      globalQueue_(std::make_unique<QueueImpl>(*this, kGlobalQueueDelay)) {}

SimApplication::~SimApplication() = default;

int SimApplication::applicationMain(int, char**) {
  auto nib = bundle_.info.find("NSMainNibFile");
  if (nib == bundle_.info.end()) throw MachineFailure("the bundle names no interface description (NSMainNibFile)");
  // The NSMainNibFile value plus ".json" names the file in the bundle's resources directory:
  // "Main" reads resourcesDir + "/Main.json".
  const std::string fileName = nib->second + ".json";
  const std::string text = readFile(bundle_.resourcesDir + "/" + fileName);
  SimInterfaceBuilder builder(*this);
  interface_ = platform::loadInterfaceDescription(fileName, text, bundle_.classes, *this, builder);
  // Every controller is woken before the delegate hears that launching has finished.
  for (const auto& controller : interface_.controllers) controller->awakeFromNib();
  if (interface_.applicationDelegate) interface_.applicationDelegate->applicationDidFinishLaunching(nullptr);
  WaitFrame top;
  // oneTurn stays false, so serve keeps going until the frame is done or a ProcessEnded unwinds
  // the thread.
  top.topLevel = true;
  serve(top);
  return 0;
}

void SimApplication::terminate(platform::Sender) {
  machine_.traceEvent("system", "exit " + process_.name());
  // exitCurrent throws ProcessEnded, so terminate never returns to its caller.
  machine_.scheduler().exitCurrent(process_);
}

platform::RunLoop& SimApplication::currentRunLoop() { return *runLoop_; }
platform::DistributedNotificationCenter& SimApplication::distributedCenter() { return *center_; }
platform::Workspace& SimApplication::sharedWorkspace() { return *workspace_; }
platform::Bundle& SimApplication::mainBundle() { return *mainBundle_; }
platform::ProcessInfo& SimApplication::processInfo() { return *processInfo_; }
platform::StatusBar& SimApplication::systemStatusBar() { return *statusBar_; }
platform::LoginItems& SimApplication::loginItems() { return *loginItems_; }
platform::DispatchQueue& SimApplication::mainQueue() { return *mainQueue_; }
platform::DispatchQueue& SimApplication::globalQueue() { return *globalQueue_; }

void SimApplication::log(const std::string& line) { trace("log " + quoted(line)); }

std::shared_ptr<platform::Alert> SimApplication::makeAlert() { return std::make_shared<SimAlert>(*this); }

std::shared_ptr<platform::Menu> SimApplication::makeMenu() {
  auto menu = std::make_shared<SimMenu>("");
  menu->owner = this;
  return menu;
}

platform::ImageRef SimApplication::imageNamed(const std::string& name) {
  const std::string dir = bundle_.resourcesDir + "/images/";
  // An empty name finds nothing; otherwise a file under images/ counts if it matches the name
  // exactly or with ".png" added.
  if (!name.empty() && (fileExists(dir + name) || fileExists(dir + name + ".png")))
    return std::make_shared<SimImage>(name);
  return nullptr;
}

std::shared_ptr<platform::Sound> SimApplication::soundNamed(const std::string& name) {
  // The bundle's sounds are searched before the machine's system sounds, and the first directory
  // holding the file decides: an unreadable duration there gives none without trying the other.
  for (const std::string& dir : {bundle_.resourcesDir + "/sounds/", machine_.resourcesDir() + "/system/sounds/"}) {
    if (name.empty() || !fileExists(dir + name)) continue;
    const auto seconds = soundFileDurationSeconds(dir + name);
    if (!seconds) return nullptr;
    // Whole milliseconds, so that traces read the same on every machine.
    const Micros duration = static_cast<Micros>(std::llround(*seconds * 1000.0)) * 1000;
    return std::make_shared<SimSound>(*this, name, duration);
  }
  return nullptr;
}

void SimApplication::beep() { trace("beep"); }

void SimApplication::activateIgnoringOtherApps(bool) { trace("activate"); }

bool SimApplication::setActivationPolicy(std::int64_t policy) {
  // Any policy is accepted and traced.
  trace("policy " + std::to_string(policy));
  return true;
}

void SimApplication::trace(const std::string& event) { machine_.traceEvent(process_.name(), event); }

void SimApplication::serve(WaitFrame& frame) { machine_.scheduler().serve(process_, frame); }

// The item is due delay after the current virtual time and is owned by this program, so only its
// thread runs it.
void SimApplication::schedule(Micros delay, std::function<void()> work, platform::ModeSet modes) {
  Scheduler& scheduler = machine_.scheduler();
  scheduler.post(Item{scheduler.now() + delay, 0, &process_, modes, nullptr, std::move(work)});
}

void SimApplication::setOpenMenu(SimMenu* menu) {
  openMenu_ = menu;
  // process_.menuOpen mirrors openMenu_ and changes together with it here.
  process_.menuOpen = menu != nullptr;
}

}  // namespace sim
