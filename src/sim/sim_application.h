// The platform as one program on the simulated machine sees it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/interface_description.h"
#include "sim/audio_device.h"
#include "sim/defaults_store.h"
#include "sim/keychain_store.h"
#include "sim/program_host.h"
#include "sim/scheduler.h"
#include "sim/sim_ui.h"

namespace sim {

class Process;

// Carries the simulated services a program reaches through platform::Application. It also holds
// the interface state (open menu, running alerts, status item) that the sim_ui objects read and
// change through their owner pointer.
class SimApplication : public platform::Application {
 public:
  // The machine, process and bundle are kept as references, so all three must outlive this object.
  SimApplication(ProgramHost& machine, Process& process, const ProgramBundle& bundle);
  ~SimApplication() override;

  // platform::Application
  int applicationMain(int argc, char** argv) override;
  [[noreturn]] void terminate(platform::Sender sender) override;
  platform::RunLoop& currentRunLoop() override;
  // Defaults, audio and keychain are held by value, so the returned references live exactly as
  // long as this application.
  platform::UserDefaults& standardUserDefaults() override { return defaults_; }
  platform::DistributedNotificationCenter& distributedCenter() override;
  platform::Workspace& sharedWorkspace() override;
  platform::Bundle& mainBundle() override;
  platform::ProcessInfo& processInfo() override;
  platform::StatusBar& systemStatusBar() override;
  platform::AudioHardware& audioHardware() override { return audio_; }
  platform::Keychain& keychain() override { return keychain_; }
  platform::LoginItems& loginItems() override;
  platform::DispatchQueue& mainQueue() override;
  platform::DispatchQueue& globalQueue() override;
  void log(const std::string& line) override;
  std::shared_ptr<platform::Alert> makeAlert() override;
  std::shared_ptr<platform::Menu> makeMenu() override;
  platform::ImageRef imageNamed(const std::string& name) override;
  std::shared_ptr<platform::Sound> soundNamed(const std::string& name) override;
  void beep() override;
  void activateIgnoringOtherApps(bool ignoring) override;
  bool setActivationPolicy(std::int64_t policy) override;

  // What the machine and the interface objects use.
  ProgramHost& machine() { return machine_; }
  Process& process() { return process_; }
  const ProgramBundle& bundle() const { return bundle_; }
  // The sim_ui objects report each change here as one line, such as "menu-open" followed by the
  // menu's name.
  void trace(const std::string& event);
  // Runs the loop until the frame is done.
  void serve(WaitFrame& frame);
  // Queues work for this program's thread after `delay`, eligible in `modes`.
  void schedule(Micros delay, std::function<void()> work,
                platform::ModeSet modes = platform::kRunLoopCommonModes);

  const platform::LoadedInterface& interface() const { return interface_; }
  // SimAlert::runModal uses this as a stack, pushing on entry and popping on exit, so the back is
  // the innermost modal alert.
  std::vector<SimAlert*>& runningAlerts() { return runningAlerts_; }
  SimStatusItem* statusItem() const { return statusItem_.get(); }
  void setStatusItem(std::shared_ptr<SimStatusItem> item) { statusItem_ = std::move(item); }
  // At most one menu is open: SimMenu::open cancels the one held here before registering itself,
  // and cancelTracking clears it only if it still points at that menu.
  SimMenu* openMenu() const { return openMenu_; }
  void setOpenMenu(SimMenu* menu);

 private:
  // These are only declared here. Because they are held through unique_ptr, the out-of-line
  // destructor must be defined where they are complete.
  class RunLoopImpl;
  class CenterImpl;
  class WorkspaceImpl;
  class BundleImpl;
  class ProcessInfoImpl;
  class StatusBarImpl;
  class LoginItemsImpl;
  class QueueImpl;

  ProgramHost& machine_;
  Process& process_;
  const ProgramBundle& bundle_;
  SimUserDefaults defaults_;
  SimAudioHardware audio_;
  SimKeychain keychain_;
  std::unique_ptr<RunLoopImpl> runLoop_;
  std::unique_ptr<CenterImpl> center_;
  std::unique_ptr<WorkspaceImpl> workspace_;
  std::unique_ptr<BundleImpl> mainBundle_;
  std::unique_ptr<ProcessInfoImpl> processInfo_;
  std::unique_ptr<StatusBarImpl> statusBar_;
  std::unique_ptr<LoginItemsImpl> loginItems_;
  std::unique_ptr<QueueImpl> mainQueue_;
  std::unique_ptr<QueueImpl> globalQueue_;

  platform::LoadedInterface interface_;
  // Non-owning; each entry is an alert whose runModal has not yet returned.
  std::vector<SimAlert*> runningAlerts_;
  std::shared_ptr<SimStatusItem> statusItem_;
  SimMenu* openMenu_ = nullptr;
};

}  // namespace sim
