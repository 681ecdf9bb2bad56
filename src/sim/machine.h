// The simulated Mac: one clock, one queue, the programs it runs, the state of
// its devices and stores, and the scripted user's hands.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/controller.h"
#include "platform/services.h"
#include "sim/audio_device.h"
#include "sim/defaults_store.h"
#include "sim/keychain_store.h"
#include "sim/program_host.h"
#include "sim/scheduler.h"
#include "sim/trace.h"

namespace sim {

class Process;
class SimApplication;
class SimMenu;

struct MachineOptions {
  std::string resourcesDir = CALMORA_RESOURCES_DIR;
  // The two programs' code; a program left empty fails to launch.
  ProgramImage mainProgram;
  ProgramImage helperProgram;
  bool keepTrace = true;
  Trace::Sink traceSink;
};

enum class Appearance { light, dark };

class Machine : public ProgramHost {
 public:
  static constexpr const char* kMainBundleId = "com.quorvel.Calmora-Simple";
  static constexpr const char* kHelperBundleId = "com.quorvel.Lumbrest";
  static constexpr const char* kPasswordIdentifier = "com.quorvel.Calmora-pro";

  explicit Machine(MachineOptions options = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Time: run everything due up to now + duration / at now.
  void advance(Micros duration);
  void settle();
  Micros now() const { return scheduler_.now(); }

  Trace& trace() { return trace_; }
  void traceEvent(const std::string& process, const std::string& event) override { trace_.add(now(), process, event); }
  Scheduler& scheduler() override { return scheduler_; }
  const std::string& resourcesDir() const override { return options_.resourcesDir; }

  // Machine state.
  AudioDeviceState& audioDevice() override { return audio_; }
  KeychainState& keychain() override { return keychain_; }
  DefaultsStore& defaults() override { return defaults_; }
  DefaultsDomain& mainDefaults() { return defaults_.domains[kMainBundleId]; }
  void setAppearance(Appearance appearance);
  Appearance appearance() const { return appearance_; }
  void setLoginItemsFail(bool fail) { loginItemsFail_ = fail; }
  // A bundle that is missing from its place cannot be opened through the workspace.
  void setBundleMissing(const std::string& processName, bool missing);
  const std::set<std::string>& loginItems() const { return loginItems_; }
  bool pointerOnStatusItem() const override { return pointerOnStatusItem_; }
  void setKeychainPassword(const platform::Bytes& bytes);
  void removeKeychainPassword();

  // Programs.
  const ProgramBundle& bundle(const std::string& processName) const;
  Process* running(const std::string& processName) const;
  void launch(const std::string& processName);
  void kill(const std::string& processName);
  void restart();
  std::vector<platform::RunningApplication> runningApplications() const override;

  // What programs ask of the machine (called on the program's thread).
  bool setLoginItemEnabled(SimApplication& caller, const std::string& bundleIdentifier, bool enabled) override;
  void openApplication(SimApplication& caller, const std::string& path,
                       platform::OpenApplicationCompletion completion) override;
  void addObserver(SimApplication& observer, const std::string& name, const std::optional<std::string>& object,
                   std::function<void(const platform::Notification&)> handler) override;
  void postNotification(const std::string& name, const std::optional<std::string>& object) override;

  // The scripted user.
  void hover(bool on);
  void type(const std::string& outlet, const std::string& text);
  void click(const std::string& name);
  void escape();
  void answer(const std::string& title);
  void close(const std::string& name);
  void send(const std::string& action, std::optional<std::int64_t> tag, std::optional<std::string> object);
  void post(const std::string& name, const std::string& object);

  // Called once by the next user or process command, after it has checked
  // that it can act and before it does (the runner traces the script line).
  void setBeforeAct(std::function<void()> hook) { beforeAct_ = std::move(hook); }

  // The program waiting in a modal alert, if any (the run ends there).
  std::optional<std::string> programInAlert() const;

 private:
  void act();
  void installBundles();
  Process& start(const ProgramBundle& bundle);
  void ended(Process& process);
  void checkFailure() const;
  std::vector<Process*> processes() const;
  platform::Object* findObject(const std::string& name, SimApplication** owner) const;
  void requireReachable(const platform::Object& object, SimApplication& owner) const;
  SimMenu* openStatusMenu() const;
  // A click aimed at `target` while a menu is open closes that menu and does
  // nothing else when `target` lies outside it; true when it did.
  bool clickOnlyClosesMenu(const platform::Object& target);

  MachineOptions options_;
  Trace trace_;
  Scheduler scheduler_;
  AudioDeviceState audio_;
  KeychainState keychain_;
  DefaultsStore defaults_;
  Appearance appearance_ = Appearance::light;
  bool loginItemsFail_ = false;
  std::set<std::string> missingBundles_;  // by process name
  std::set<std::string> loginItems_;
  bool pointerOnStatusItem_ = false;
  std::int64_t nextPid_ = 400;

  std::vector<ProgramBundle> bundles_;
  std::vector<platform::RunningApplication> otherApplications_;
  std::map<std::string, std::unique_ptr<Process>> processes_;  // by process name, while running
  std::vector<std::unique_ptr<Process>> ended_;

  struct Observer {
    SimApplication* app;
    std::string name;
    std::optional<std::string> object;
    std::function<void(const platform::Notification&)> handler;
  };
  std::vector<Observer> observers_;
  std::function<void()> beforeAct_;
};

}  // namespace sim
