// What a program reaches of the platform: one object per running program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/keychain.h"
#include "platform/object.h"
#include "platform/run_loop.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace platform {

// Activation policies.
constexpr std::int64_t kActivationPolicyRegular = 0;
constexpr std::int64_t kActivationPolicyAccessory = 1;

// A program's Application may have no interface at all (Lumbrest's has none):
// the interface calls then log a clear line and give inert objects (an alert
// answers as if cancelled, images are missing), never crash.
// Every call is made on the main thread.
class Application {
 public:
  virtual ~Application() = default;

  // NSApplicationMain: loads the program's interface description, sends
  // awakeFromNib and applicationDidFinishLaunching:, then runs the main run
  // loop until the program ends.
  virtual int applicationMain(int argc, char** argv) = 0;
  // Ends the program at once; never returns.
  [[noreturn]] virtual void terminate(Sender sender) = 0;

  virtual RunLoop& currentRunLoop() = 0;
  virtual UserDefaults& standardUserDefaults() = 0;
  virtual DistributedNotificationCenter& distributedCenter() = 0;
  virtual Workspace& sharedWorkspace() = 0;
  virtual Bundle& mainBundle() = 0;
  virtual ProcessInfo& processInfo() = 0;
  virtual StatusBar& systemStatusBar() = 0;
  virtual AudioHardware& audioHardware() = 0;
  virtual Keychain& keychain() = 0;
  virtual LoginItems& loginItems() = 0;
  virtual DispatchQueue& mainQueue() = 0;
  virtual DispatchQueue& globalQueue() = 0;

  // NSLog, after formatting.
  virtual void log(const std::string& line) = 0;
  virtual std::shared_ptr<Alert> makeAlert() = 0;
  // A new, empty menu (not named by the interface description).
  virtual std::shared_ptr<Menu> makeMenu() = 0;
  virtual ImageRef imageNamed(const std::string& name) = 0;
  virtual std::shared_ptr<Sound> soundNamed(const std::string& name) = 0;
  virtual void beep() = 0;
  virtual void activateIgnoringOtherApps(bool ignoring) = 0;
  virtual bool setActivationPolicy(std::int64_t policy) = 0;
};

}  // namespace platform
