// The simulated machine as a running program reaches it. SimApplication talks
// to this interface only, so the machine and the programs' platform object
// depend on each other through it and not on each other's files.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/controller.h"
#include "platform/services.h"
#include "sim/audio_device.h"
#include "sim/defaults_store.h"
#include "sim/keychain_store.h"
#include "sim/scheduler.h"

namespace sim {

class SimApplication;

// A script asked for something the machine or a person cannot do now.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Our own machinery failed (a bad interface description, a program that threw).
class MachineFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A program's code as the machine runs it: its controller classes (for the
// interface description) and its entry (main()). The machine does not know the
// programs; whoever builds it (the scenario runner's tool, the tests) hands
// them over.
struct ProgramImage {
  platform::ControllerClasses classes;
  std::function<int(platform::Application&, int, char**)> entry;
};

// An installed application: where its bundle lies and how to run it.
struct ProgramBundle {
  std::string processName;  // "main" or "helper" in the trace
  std::string path;
  std::map<std::string, std::string> info;
  std::string resourcesDir;
  platform::ControllerClasses classes;
  std::function<int(platform::Application&, int, char**)> entry;

  std::string bundleIdentifier() const;
};

class ProgramHost {
 public:
  virtual ~ProgramHost() = default;

  virtual Scheduler& scheduler() = 0;
  virtual void traceEvent(const std::string& process, const std::string& event) = 0;
  virtual const std::string& resourcesDir() const = 0;
  virtual AudioDeviceState& audioDevice() = 0;
  virtual KeychainState& keychain() = 0;
  virtual DefaultsStore& defaults() = 0;
  virtual bool pointerOnStatusItem() const = 0;

  // What programs ask of the machine (called on the program's thread).
  virtual std::vector<platform::RunningApplication> runningApplications() const = 0;
  virtual bool setLoginItemEnabled(SimApplication& caller, const std::string& bundleIdentifier, bool enabled) = 0;
  virtual void openApplication(SimApplication& caller, const std::string& path,
                               platform::OpenApplicationCompletion completion) = 0;
  virtual void addObserver(SimApplication& observer, const std::string& name, const std::optional<std::string>& object,
                           std::function<void(const platform::Notification&)> handler) = 0;
  virtual void postNotification(const std::string& name, const std::optional<std::string>& object) = 0;
};

}  // namespace sim
